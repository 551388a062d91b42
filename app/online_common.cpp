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

std::string playerName(bool hosting) {
  const char* user = std::getenv("USER");
  return user != nullptr && *user != '\0' ? user : hosting ? "host" : "joiner";
}
}  // namespace

std::uint32_t monotonicMs() {
  return std::uint32_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch())
          .count());
}

void sayOnline(const std::string& text) { std::fprintf(stderr, "skyrend: %s\n", text.c_str()); }

bool openLink(Transport& transport, const Options& options) {
  std::string error;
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
  std::random_device entropy;
  settings.session = entropy() | 1u;  // never 0, the number of no session
  settings.seed = options.seed.value_or(0);
  settings.inputDelay = options.netDelay;
  online::Handshake handshake(transport, settings);
  using Stage = online::Handshake::Stage;
  const Steady::time_point until = Steady::now() + kWaitForPartner;
  while (Steady::now() < until) {
    handshake.poll();
    switch (handshake.stage()) {
      case Stage::Greeted:
        handshake.ready();
        break;
      case Stage::Started:
        return {true, handshake.seed(), handshake.inputDelay(), handshake.session()};
      case Stage::Refused:
        sayOnline(handshake.refusal());
        return {};
      case Stage::Lost:
        sayOnline("the partner left before the game began");
        return {};
      case Stage::Waiting:
        break;
    }
    if (!keepWaiting()) {
      handshake.leave();
      return {};
    }
  }
  sayOnline("no partner came within " + std::to_string(kWaitForPartner.count()) + " s");
  return {};
}

online::SessionSettings sessionSettings(const Options& options, const Greeting& greeting) {
  online::SessionSettings s;
  s.localPlayer = options.hostPort ? 0 : 1;
  s.inputDelay = greeting.inputDelay;
  s.goneMs = options.netTimeoutMs;
  s.session = greeting.session;
  return s;
}

int reportSessionEnd(const online::RollbackSession& session) {
  switch (session.state()) {
    case online::SessionState::Desynced:
      sayOnline("the two games differ after step " + std::to_string(session.desyncStep() - 1));
      return kExitDesync;
    case online::SessionState::PartnerLeft:
      sayOnline("the partner left the game");
      return kExitLost;
    case online::SessionState::Left:
      return 0;
    case online::SessionState::Gone:
    case online::SessionState::Running:
      break;
  }
  sayOnline("the partner has been silent for " + std::to_string(session.settings().goneMs / 1000) +
            " s: the game ends");
  return kExitLost;
}

}  // namespace skyrend
