#pragma once
#include "shell/game.h"

namespace skyrend {

// The play loop: frame after frame until the program ends. Never returns.
[[noreturn]] void GAMELOOP(Game& g);

// One frame of the loop, ended by its pacing point (tests run frames one by
// one through the runner; the loop is only this, repeated).
void runFrame(Game& g);

}  // namespace skyrend
