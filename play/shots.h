#pragma once
#include "shell/game.h"

namespace skyrend {

// Draws the shots in slots 1 to MaxShots and tests them against the four
// big enemies' boxes.
void shotDrawAndBoxHitPass(Game& g);
// Ages and moves the shots in slots 1 to SlotLimit.
void shotMovePass(Game& g);
// Ages the shots again and lets them destroy formation enemies.
void shotCircleHitPass(Game& g);

}  // namespace skyrend
