#pragma once
#include "shell/game.h"

namespace skyrend {

// Raises Stage and sets the next stage up; at Stage 6 or 7 it asks for the
// victory or the game-over screen instead, and the frame that called it
// ends there.
void MYDEFAULT(Game& g);

// The stage-clear fly-off under the new-stage banner.
void flyOffStep(Game& g);

}  // namespace skyrend
