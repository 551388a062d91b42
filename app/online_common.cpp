/*
 * Provides helpers that both online front ends use: a player name, a session number, a millisecond
 * clock, opening the link, a blocking handshake loop, and turning a finished rollback session into
 * an exit code and a message. greetPartner polls the handshake, readies as soon as it is greeted,
 * and returns a started Greeting only on Started. Every other way out of it returns a default
 * Greeting with started false. All messages go to stderr through sayOnline.
 */
#include "app/online_common.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "online/handshake.h"

namespace skyrend {

namespace {
using Steady = std::chrono::steady_clock;
// How long a side waits for its partner to come.
constexpr std::chrono::seconds kWaitForPartner{60};
}  // namespace

std::string playerName(bool hosting) {
  const char* user = std::getenv("USER");
  // An empty USER is treated like an unset one.
  return user != nullptr && *user != '\0' ? user : hosting ? "host" : "joiner";
}

std::uint32_t newSessionNumber() {
  std::random_device entropy;
  // Setting the low bit keeps the number from being 0, so every session number is odd.
  return entropy() | 1u;
}

std::uint32_t monotonicMs() {
  // Truncated to 32 bits, so the value wraps after 2^32 ms, about 49.7 days, and only differences
  // between readings are meaningful.
  return std::uint32_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch())
          .count());
}

void sayOnline(const std::string& text) { std::fprintf(stderr, "skyrend: %s\n", text.c_str()); }

bool openLink(Transport& transport, const Options& options) {
  std::string error;
  // A host port in the options means hosting; otherwise the side joins.
  const bool opened = options.hostPort ? transport.host(*options.hostPort, error)
                                       : transport.join(options.joinHost, options.joinPort, error);
  if (!opened) sayOnline(error);
  return opened;
}

Greeting greetPartner(Transport& transport, const Options& options, const std::string& version,
                      const std::function<bool()>& keepWaiting) {
  online::HandshakeSettings settings;
  settings.hosting = options.hostPort.has_value();
  settings.version = version;
  settings.name = playerName(settings.hosting);
  settings.session = newSessionNumber();
  settings.seed = options.seed.value_or(0);
  settings.inputDelay = options.netDelay;
  settings.tickBase = options.tickBase;
  online::Handshake handshake(transport, settings);
  using Stage = online::Handshake::Stage;
  // The deadline is fixed once, so the time spent in keepWaiting also counts against it.
  const Steady::time_point until = Steady::now() + kWaitForPartner;
  while (Steady::now() < until) {
    handshake.poll();
    switch (handshake.stage()) {
      case Stage::Greeted:
        // Called again in every round that still finds the stage Greeted.
        handshake.ready();
        break;
      case Stage::Started:
        return {true,
                settings.hosting,
                handshake.seed(),
                handshake.inputDelay(),
                handshake.session(),
                handshake.tickBase()};
      case Stage::Refused:
        sayOnline(handshake.refusal());
        return {};
      case Stage::Lost:
        sayOnline("the partner left before the game began");
        return {};
      case Stage::Waiting:
        break;
    }
    // Stopping early leaves the handshake before giving up.
    if (!keepWaiting()) {
      handshake.leave();
      return {};
    }
  }
  sayOnline("no partner came within " + std::to_string(kWaitForPartner.count()) + " s");
  return {};
}

online::SessionSettings sessionSettings(const Options& options, const Greeting& greeting,
                                        int timeoutSeconds) {
  online::SessionSettings s;
  // The host is player 0 and the joiner is player 1.
  s.localPlayer = greeting.hosting ? 0 : 1;
  s.inputDelay = greeting.inputDelay;
  // A command-line timeout overrides the settings: otherwise 10 seconds becomes 10000 ms.
  s.goneMs = options.netTimeoutMs.value_or(std::uint32_t(timeoutSeconds) * 1000);
  s.session = greeting.session;
  return s;
}

SessionEnd sessionEnd(const online::RollbackSession& session) {
  switch (session.state()) {
    case online::SessionState::Desynced:
      return {kExitDesync,
              "the two games differ after step " + std::to_string(session.desyncStep() - 1)};
    case online::SessionState::PartnerLeft:
      return {kExitLost, "the partner left the game"};
    case online::SessionState::Left:
      return {0, ""};
    case online::SessionState::Gone:
    // Gone and a session still Running both fall through to the silence message.
    case online::SessionState::Running:
      break;
  }
  return {kExitLost, "the partner has been silent for " +
                         std::to_string(session.settings().goneMs / 1000) + " s: the game ends"};
}

int reportSessionEnd(const online::RollbackSession& session) {
  const SessionEnd end = sessionEnd(session);
  // A session this side left has an empty message, so nothing is printed and the code is 0.
  if (!end.message.empty()) sayOnline(end.message);
  return end.code;
}

}  // namespace skyrend
