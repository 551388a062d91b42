#pragma once
#include "shell/game.h"

namespace skyrend {

// One tick of the title screen. The tick that starts a game asks for the
// play screen, whose first frame the driver runs within the same step.
void TimerTick(Game& g);

// The Click handlers of the three title buttons.
void CM1Click(Game& g);
void CM2Click(Game& g);
void CM3Click(Game& g);

}  // namespace skyrend
