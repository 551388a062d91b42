#pragma once
// The headless runner's script: lines of `STEP ACTION ARGS`, applied just
// before step STEP runs. `#` starts a comment.
//   hold KEY...      release KEY...     (esc 1 2 3 left right up down ctrl w a s d j, or a code;
//                                        p pause o enter backspace autopause for the comforts)
//   click CM1|CM2|CM3                   (delivered at the step's next processing of events)
//   click X Y                           (a left click on no button, at a point of the window
//                                        picture, as the options screen takes it)
//   keypress SCANCODE                   (a physical key pressed, as the options screen takes
//                                        it to bind a control)
//   close                               (a close request from the window manager, likewise)
//   set NAME VALUE                      (a scalar, FlakX[i], Bullets[i].X, ...)
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/platform.h"
#include "services/settings.h"

namespace skyrend {

struct ScriptAction {
  enum class Kind { Hold, Release, Click, Close, Set, Point, KeyPress };
  long step = 0;
  Kind kind = Kind::Hold;
  std::vector<int> keys;        // Hold, Release
  Button button = Button::CM1;  // Click
  int x = 0, y = 0;             // Point
  int scancode = 0;             // KeyPress
  std::string name, value;      // Set
  int line = 0;
};

struct ScriptError : std::runtime_error {
  ScriptError(int line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason), line(line) {}
  int line;
};

// Parses a whole script, sorted by step (lines of one step keep their order).
// A malformed line throws ScriptError with its number and the reason.
std::vector<ScriptAction> parseScript(std::istream& in);

// The virtual-key code of a script key name or decimal code, or -1.
int keyCodeFromName(const std::string& name);

}  // namespace skyrend
