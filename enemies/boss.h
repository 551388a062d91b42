#pragma once
#include "shell/game.h"

namespace skyrend {

// The large-missile salvo of the boss phase.
void salvoStep(Game& g);
// The small-missile stream, in the Progress ranges where it runs.
void smallMissileStep(Game& g);
// The boss.
void bossStep(Game& g);

}  // namespace skyrend
