#pragma once
// Reading and writing the game state by the names the game uses, for the
// runner's `set` and its JSON dump.
#include <ostream>
#include <string>

#include "shell/game.h"

namespace skyrend {

// Sets the variable to the value (a number, or text for String variables).
// Returns false with a reason when the name or the value does not fit.
bool setVariable(GameState& s, const std::string& name, const std::string& value, std::string& why);

const char* screenName(Screen s);

// One JSON object: step, tick, screen, every scalar under its name, the
// last-shot times, and the tables over their full bounds.
void writeStateJson(std::ostream& out, const Game& g, long step, std::uint32_t tick);

// The shortest text that reads back as `v` (at most 47 characters, written
// at `buf`; returns its end), as std::to_chars writes it. The second one is
// for standard libraries without a floating-point to_chars (the browser
// build's).
char* shortestFloatText(float v, char* buf);
char* shortestFloatByPrintf(float v, char* buf);

}  // namespace skyrend
