#pragma once
// Replays: a played game saved as its seed, its starting clock and, per step,
// the held keys, the button clicks, a close request and the clock's value.
// Played back on the same build it reproduces the game exactly.
//
// The file is text:
//   skyrend-replay 1
//   seed 123
//   tick-base 1000000
//   STEP TICK KEYS EVENTS      one line per step from 0, in order:
//                              KEYS "-" or codes "37,17", EVENTS "-" or "CM1,close"
//   end STEPS                  the number of step lines (a file without it is truncated)
#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/headless/headless_platform.h"
#include "services/platform.h"

namespace skyrend {

struct ReplayStep {
  std::uint32_t tick = 0;
  std::vector<int> keys;       // held during the step
  std::vector<Button> clicks;  // delivered at the step's processing of events
  bool close = false;          // a request to close the window
};

struct Replay {
  std::uint64_t seed = 0;
  std::uint32_t tickBase = 0;
  std::vector<ReplayStep> steps;
};

struct ReplayError : std::runtime_error {
  ReplayError(int line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason), line(line) {}
  int line;
};

// Reads a whole replay; anything malformed or missing throws ReplayError.
Replay readReplay(std::istream& in);

// Writes a replay as it is recorded, one step at a time, so that a game cut
// short still leaves every finished step behind.
class ReplayWriter {
 public:
  ReplayWriter(std::ostream& out, std::uint64_t seed, std::uint32_t tickBase);
  void step(const ReplayStep& s);
  void finish();  // the end line; nothing may follow

 private:
  std::ostream& out_;
  long steps_ = 0;
  bool finished_ = false;
};

// Puts a recorded step into the headless services: the clock's value, the
// held keys, the clicks and a close request.
void applyReplayStep(const ReplayStep& s, VirtualClock& clock, ScriptedKeys& keys,
                     ScriptedEvents& events);

// The step as the headless services hold it now (clicks queued since
// `clicksBefore`).
ReplayStep captureReplayStep(const VirtualClock& clock, const ScriptedKeys& keys,
                             const ScriptedEvents& events, std::size_t clicksBefore);

}  // namespace skyrend
