/*
 * Carries the online screen's lobby through hosting or joining, the handshake and the ready,
 * reporting each stage in a LobbyStatus that the screen reads. host and join open a fresh
 * transport and start a handshake through greet. poll and ready advance that handshake, and
 * followHandshake maps its stage onto the status. Any failure drops the handshake and the
 * transport and leaves the stage Failed with a message. Once begin is called, the online game
 * takes greeting() and transport(); reset closes the link and returns the lobby to a fresh status.
 */
#include "app/net_lobby.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "app/options.h"

namespace skyrend {

using Stage = LobbyStatus::Stage;

NetLobby::NetLobby(NetLobbySettings settings, TransportMaker makeTransport, MsClock now,
                   std::function<std::vector<std::string>()> addresses)
    : settings_(std::move(settings)),
      makeTransport_(std::move(makeTransport)),
      now_(std::move(now)),
      addresses_(std::move(addresses)) {}

void NetLobby::greet(bool hosting, std::uint64_t seed) {
  online::HandshakeSettings h;
  h.hosting = hosting;
  h.version = settings_.version;
  h.name = playerName(hosting);
  // Every greeting gets a fresh session number.
  h.session = newSessionNumber();
  h.seed = seed;
  h.tickBase = settings_.tickBase;
  handshake_.emplace(*transport_, h);
  status_.stage = Stage::Waiting;
  status_.hosting = hosting;
}

void NetLobby::host() {
  // Starting with reset disconnects any earlier link and clears the old status.
  reset();
  transport_ = makeTransport_();
  std::string error;
  if (!transport_->host(settings_.port, error)) return fail(error);
  status_.port = transport_->localPort();
  status_.addresses = addresses_();
  // Only the host offers its seed; the joiner greets with 0 and learns the seed through the
  // handshake.
  greet(true, settings_.seed);
}

void NetLobby::join(const std::string& address) {
  reset();
  status_.calling = address;
  Options where;
  try {
    parseJoin(address, where);
  } catch (const UsageError&) {
    // An address that cannot be parsed fails before any transport is made.
    return fail("“" + address + "” is no address: HOST or HOST:PORT");
  }
  transport_ = makeTransport_();
  std::string error;
  if (!transport_->join(where.joinHost, where.joinPort, error)) return fail(error);
  // The time of the call starts the answer timeout that poll checks.
  calledAt_ = now_();
  greet(false, 0);
}

void NetLobby::ready(int inputDelay) {
  if (handshake_) handshake_->ready(inputDelay);
  followHandshake();
}

void NetLobby::leave() {
  if (handshake_) handshake_->leave();
  reset();
}

void NetLobby::reset() {
  handshake_.reset();
  // Unlike fail, reset disconnects the transport before dropping it.
  if (transport_) transport_->disconnect();
  transport_.reset();
  status_ = LobbyStatus{};
  begun_ = false;
}

void NetLobby::fail(const std::string& message) {
  handshake_.reset();
  transport_.reset();
  status_.stage = Stage::Failed;
  status_.message = message;
}

void NetLobby::poll() {
  if (!handshake_) return;
  handshake_->poll();
  followHandshake();
  // The elapsed time is the difference taken in 32 bits, so it survives the millisecond clock
  // wrapping: a call at 4294967000 seen at 704 gives 1000. The timeout applies only to a joiner
  // still waiting and unconnected.
  if (status_.stage == Stage::Waiting && !status_.hosting && !transport_->connected() &&
      std::int32_t(now_() - calledAt_) >= std::int32_t(settings_.answerMs))
    fail("no answer from " + status_.calling);
}

void NetLobby::followHandshake() {
  if (!handshake_) return;
  using HS = online::Handshake::Stage;
  switch (handshake_->stage()) {
    // While Waiting, the partner's name and the ping are left as they were.
    case HS::Waiting:
      status_.stage = Stage::Waiting;
      return;
    case HS::Greeted:
      // A greeted lobby shows Ready once this side's ready has been sent.
      status_.stage = handshake_->readySent() ? Stage::Ready : Stage::Greeted;
      break;
    case HS::Started:
      status_.stage = Stage::Starting;
      break;
    case HS::Refused:
      return fail(handshake_->refusal());
    case HS::Lost:
      // The partner's name is the one saved by an earlier call, if any.
      return fail(status_.partnerName.empty()
                      ? "the partner left before the game began"
                      : status_.partnerName + " left before the game began");
  }
  status_.partnerName = handshake_->partnerName();
  // A round trip of 0 or less leaves the last ping and suggested delay in place.
  if (const double trip = transport_->roundTripMs(); trip > 0) {
    // Rounded to the nearest millisecond: 23.5 becomes 24.
    status_.pingMs = int(trip + 0.5);
    status_.suggestedDelay = online::suggestedDelay(trip);
  }
}

Greeting NetLobby::greeting() const {
  Greeting g;
  // A default Greeting, with started false, comes back until the handshake has Started.
  if (!handshake_ || handshake_->stage() != online::Handshake::Stage::Started) return g;
  g.started = true;
  g.hosting = status_.hosting;
  g.seed = handshake_->seed();
  g.inputDelay = handshake_->inputDelay();
  g.session = handshake_->session();
  g.tickBase = handshake_->tickBase();
  return g;
}

std::vector<std::string> localAddresses() {
  std::vector<std::string> found;
  ifaddrs* all = nullptr;
  // If the interfaces cannot be listed, no addresses are given.
  if (::getifaddrs(&all) != 0) return found;
  for (const ifaddrs* a = all; a != nullptr; a = a->ifa_next) {
    // Only entries that have an IPv4 address are kept.
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    if ((a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) found.push_back(text);
  }
  ::freeifaddrs(all);
  return found;
}

}  // namespace skyrend
