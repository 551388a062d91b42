#pragma once
// Replays: a played game saved as its seed, its starting clock, the settings
// it was played with and, per step, the held keys, the button clicks, the
// clicks and key presses the options screen took, a close request and the
// clock's value. Played back on the same build it reproduces the game
// exactly, with its own settings, whatever the player's are now.
//
// The file is text:
//   skyrend-replay 1 VERSION   VERSION: the game that recorded it (older files have none)
//   seed 123
//   tick-base 1000000
//   online                     two sides played it (none: one machine)
//   setting NAME = VALUE       the settings' lines, as settings.ini has them (none: defaults)
//   STEP TICK KEYS EVENTS      one line per step from 0, in order:
//                              KEYS "-" or codes "37,17"; EVENTS "-" or a list of
//                              CM1 CM2 CM3 close at:X:Y (a click on no button)
//                              key:SCANCODE (a key pressed for a binding), e.g. "CM1,close"
//   end STEPS                  the number of step lines
// A file that stops before its end line was cut short (a crash, a kill): its
// whole step lines still play, and a last line without its newline is a step
// that never finished being written.
#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/headless/headless_platform.h"
#include "services/platform.h"
#include "services/settings.h"

namespace skyrend {

// The version of this game, as replays and --version name it.
extern const char* const kGameVersion;

struct ReplayStep {
  std::uint32_t tick = 0;
  std::vector<int> keys;                    // held during the step
  std::vector<Button> clicks;               // delivered at the step's processing of events
  std::vector<std::pair<int, int>> points;  // clicks on no button the step took
  std::vector<int> keyPresses;              // physical keys the step took
  bool close = false;                       // a request to close the window
};

struct Replay {
  std::string version;  // empty: recorded before replays named their version
  std::uint64_t seed = 0;
  std::uint32_t tickBase = 0;
  Settings settings;
  bool online = false;  // the game waits for both players where an online game does
  std::vector<ReplayStep> steps;
  bool cutShort = false;  // no end line: the recording did not finish
};

struct ReplayError : std::runtime_error {
  ReplayError(int line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason), line(line) {}
  int line;
};

// A replay file that cannot be read or is malformed: the message names the
// file (and the line).
struct ReplayFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a whole replay; anything malformed, or a header that is missing,
// throws ReplayError.
Replay readReplay(std::istream& in);

// Reads the replay in `file` and says on stderr, a line each, what the
// player should know before it plays: that it was cut short, or recorded by
// another version of the game. Throws ReplayFileError.
Replay openReplay(const std::string& file);

// Writes a replay as it is recorded, one step at a time, so that a game cut
// short still leaves every finished step behind. Every write is checked:
// failed() tells whether any went wrong, and error() why.
class ReplayWriter {
 public:
  ReplayWriter(std::ostream& out, std::uint64_t seed, std::uint32_t tickBase,
               const Settings& settings, bool online = false);
  void step(const ReplayStep& s);
  void finish();  // the end line; nothing may follow

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  void check();

  std::ostream& out_;
  long steps_ = 0;
  bool finished_ = false;
  std::string error_;
};

// Puts a recorded step into the headless services: the clock's value, the
// held keys, the clicks, the key presses and a close request.
void applyReplayStep(const ReplayStep& s, VirtualClock& clock, ScriptedKeys& keys,
                     ScriptedEvents& events);

// The step as the headless services hold it now (clicks queued since
// `clicksBefore`). What the game takes during the step (points, key
// presses) is added as it is taken.
ReplayStep captureReplayStep(const VirtualClock& clock, const ScriptedKeys& keys,
                             const ScriptedEvents& events, std::size_t clicksBefore);

}  // namespace skyrend
