#pragma once
// What the headless and the window sides of an online game share: opening
// the link, the greeting, the session's settings and what an ending means.
#include <cstdint>
#include <functional>
#include <string>

#include "app/options.h"
#include "online/rollback_session.h"
#include "services/transport.h"

namespace skyrend {

constexpr int kExitNoNetwork = 1;
constexpr int kExitLost = 3;
constexpr int kExitDesync = 4;

// The milliseconds of the monotonic clock, as the session takes them.
std::uint32_t monotonicMs();
void sayOnline(const std::string& text);

// Hosts or joins as the options say; false, said on stderr, if it cannot.
bool openLink(Transport& transport, const Options& options);

struct Greeting {
  bool started = false;
  std::uint64_t seed = 0;
  int inputDelay = 2;
  std::uint32_t session = 0;
};

// Greets the partner until the game starts, a refusal or a loss (said on
// stderr), or until `keepWaiting`, called between polls, says to stop.
Greeting greetPartner(Transport& transport, const Options& options, const std::string& version,
                      const std::function<bool()>& keepWaiting);

online::SessionSettings sessionSettings(const Options& options, const Greeting& greeting);

// Says on stderr how the session ended and returns the exit code. The
// session counts states before a step, the runner's files after one.
int reportSessionEnd(const online::RollbackSession& session);

}  // namespace skyrend
