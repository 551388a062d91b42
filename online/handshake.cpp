/*
 * Runs the exchange before the game over a transport. poll() reads datagrams from the peer
 * address, parses them and passes each to handle(), which moves the stage from Waiting to Greeted
 * and then to Started, or else to Refused or Lost. The joiner greets once connected, and the host
 * answers. Each side then calls ready(). Once the host has both Ready messages, it sends Start
 * with the seed, the tick base and the delay. send() stamps every message with the current session
 * number and sends it reliably.
 */
#include "online/handshake.h"

#include <algorithm>
#include <cmath>

namespace skyrend::online {

Handshake::Handshake(Transport& transport, HandshakeSettings settings)
    : transport_(transport), settings_(std::move(settings)) {
  if (!settings_.hosting) settings_.session = 0;  // the host's answer gives it
}

void Handshake::poll() {
  transport_.poll();
  if (transport_.connected()) wasConnected_ = true;
  // The joiner speaks first; the host answers its greeting.
  if (!settings_.hosting && transport_.connected() && !helloSent_) {
    send(Hello{settings_.version, settings_.name});
    helloSent_ = true;
  }
  Datagram datagram;
  while (transport_.receive(datagram)) {
    if (datagram.from != transport_.peerAddress()) continue;
    const std::optional<Packet> packet = readPacket(datagram.bytes);
    if (packet) handle(*packet);
  }
  if (wasConnected_ && !transport_.connected() &&
      (stage_ == Stage::Waiting || stage_ == Stage::Greeted))
    stage_ = Stage::Lost;
}

void Handshake::handle(const Packet& packet) {
  if (stage_ == Stage::Refused || stage_ == Stage::Lost || stage_ == Stage::Started) return;
  if (const auto* hello = std::get_if<Hello>(&packet.message)) {
    // A host answers only a Hello stamped 0, as the joiner's is before it learns the number. A
    // joiner takes only a stamped Hello, and from then on it adopts that number for every later
    // packet.
    if (settings_.hosting && packet.session == 0) {
      send(Hello{settings_.version, settings_.name});
      greeted(*hello);
    } else if (!settings_.hosting && packet.session != 0) {
      settings_.session = packet.session;
      greeted(*hello);
    }
    return;
  }
  // Anything else belongs to this session once it has a number.
  if (packet.session != settings_.session || stage_ != Stage::Greeted) return;
  if (const auto* ready = std::get_if<Ready>(&packet.message)) {
    partnerReady_ = true;
    partnerDelay_ = ready->inputDelay;
    startIfBothReady();
  } else if (const auto* start = std::get_if<Start>(&packet.message); start && !settings_.hosting) {
    settings_.seed = start->seed;
    settings_.tickBase = start->tickBase;
    settings_.inputDelay = std::min<int>(start->inputDelay, 6);
    stage_ = Stage::Started;
  } else if (std::holds_alternative<Bye>(packet.message)) {
    stage_ = Stage::Lost;
  }
}

void Handshake::greeted(const Hello& hello) {
  partnerName_ = hello.name;
  if (hello.version != settings_.version) {
    refusal_ = "the partner's game is version " + hello.version + ", this one is version " +
               settings_.version;
    stage_ = Stage::Refused;
    return;
  }
  stage_ = Stage::Greeted;
}

void Handshake::ready(int inputDelay) {
  if (stage_ != Stage::Greeted || readySent_) return;
  settings_.inputDelay = inputDelay;
  // Only the value sent is clamped. settings_ keeps the raw delay until startIfBothReady() clamps
  // it on the host, or Start replaces it on the joiner.
  send(Ready{std::uint8_t(std::clamp(settings_.inputDelay, 0, 6))});
  readySent_ = true;
  startIfBothReady();
}

// The host starts once both are ready, with the larger of the two delays
// asked for: the side with the worse link decides.
void Handshake::startIfBothReady() {
  if (!settings_.hosting || !readySent_ || !partnerReady_) return;
  // For example, if this side asked for 2 and the partner for 4, both play at 4.
  settings_.inputDelay = std::clamp(std::max(settings_.inputDelay, partnerDelay_), 0, 6);
  send(Start{settings_.seed, std::uint8_t(settings_.inputDelay), settings_.tickBase});
  stage_ = Stage::Started;
}

void Handshake::leave() {
  if (transport_.connected()) send(Bye{});
  stage_ = Stage::Lost;
}

void Handshake::send(const Message& message) {
  writePacket(Packet{settings_.session, message}, packet_);
  transport_.send(packet_, Delivery::Reliable);
}

int suggestedDelay(double roundTripMs) {
  // For example, a 100 ms round trip is 50 ms one way, which is 3 steps of about 16.7 ms, and ceil
  // gives 3. A 0 ms trip still gives 1, and 300 ms (9 steps) is capped at 6.
  const double oneWaySteps = roundTripMs / 2 / (1000.0 / 60.0);
  return std::clamp(int(std::ceil(oneWaySteps)), 1, 6);
}

}  // namespace skyrend::online
