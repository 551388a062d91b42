#pragma once
#include "shell/game.h"

namespace skyrend {

// The stage's bonus pickup: draw, move, bounce, spin, and the take tests.
void bonusStep(Game& g);

}  // namespace skyrend
