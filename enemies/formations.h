/*
 * Steppers for the small-enemy rule sets, each run over ranges of Asteroids slots.
 */
#pragma once
#include "shell/game.h"

namespace skyrend {

void formationAStep(Game& g);
void escortPairStep(Game& g);
void formationBStep(Game& g);

}  // namespace skyrend
