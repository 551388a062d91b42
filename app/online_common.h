#pragma once
// What the headless and the window sides of an online game share: opening
// the link, the greeting, the session's settings and what an ending means.
#include <cstdint>
#include <functional>
#include <string>

#include "app/options.h"
#include "online/rollback_session.h"
#include "services/settings.h"
#include "services/transport.h"

namespace skyrend {

constexpr int kExitNoNetwork = 1;
constexpr int kExitLost = 3;
constexpr int kExitDesync = 4;

// This player's name as the partner sees it: the login name.
std::string playerName(bool hosting);
// A new session's number: random, never 0 (the number of no session).
std::uint32_t newSessionNumber();

// The milliseconds of the monotonic clock, as the session takes them.
std::uint32_t monotonicMs();
void sayOnline(const std::string& text);

// Hosts or joins as the options say; false, said on stderr, if it cannot.
bool openLink(Transport& transport, const Options& options);

struct Greeting {
  bool started = false;
  bool hosting = false;  // this side hosts and flies plane 1
  std::uint64_t seed = 0;
  int inputDelay = 2;
  std::uint32_t session = 0;
  std::uint32_t tickBase = 0;  // the host's: both games read the same clock
};

// Greets the partner until the game starts, a refusal or a loss (said on
// stderr), or until `keepWaiting`, called between polls, says to stop.
Greeting greetPartner(Transport& transport, const Options& options, const std::string& version,
                      const std::function<bool()>& keepWaiting);

// `timeoutSeconds` is the settings' silence limit, when the command line
// gives none.
online::SessionSettings sessionSettings(const Options& options, const Greeting& greeting,
                                        int timeoutSeconds = OnlineSettings{}.timeoutSeconds);

struct SessionEnd {
  int code = 0;
  std::string message;  // empty when this side left
};
// How the session ended, as an exit code and a sentence. The session
// counts states before a step, the runner's files after one.
SessionEnd sessionEnd(const online::RollbackSession& session);
// Says on stderr how the session ended and returns the exit code.
int reportSessionEnd(const online::RollbackSession& session);

}  // namespace skyrend
