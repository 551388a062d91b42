#pragma once
#include "shell/game.h"

namespace skyrend {

[[noreturn]] void victoryScreen(Game& g);
[[noreturn]] void gameOverScreen(Game& g);

}  // namespace skyrend
