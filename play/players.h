#pragma once
#include "shell/game.h"

namespace skyrend {

// Player 1's and, in a two-player game, player 2's movement, light, sprite
// and fire.
void playersStep(Game& g);

}  // namespace skyrend
