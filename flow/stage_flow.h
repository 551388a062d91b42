#pragma once
#include "shell/game.h"

namespace skyrend {

// Raises Stage and sets the next stage up; at Stage 6 or 7 it runs the
// victory or game-over screen instead and never returns.
void MYDEFAULT(Game& g);

// The stage-clear fly-off under the new-stage banner.
void flyOffStep(Game& g);

}  // namespace skyrend
