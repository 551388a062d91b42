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
//   end STEPS                  the number of step lines
// A file that stops before its end line was cut short (a crash, a kill): its
// whole step lines still play, and a last line without its newline is a step
// that never finished being written.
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
  bool cutShort = false;  // no end line: the recording did not finish
};

struct ReplayError : std::runtime_error {
  ReplayError(int line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason), line(line) {}
  int line;
};

// Reads a whole replay; anything malformed, or a header that is missing,
// throws ReplayError.
Replay readReplay(std::istream& in);

// The one line said on stderr before a cut-short replay plays.
std::string cutShortNotice(const Replay& r);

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
