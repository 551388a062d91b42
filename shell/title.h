#pragma once
#include "shell/game.h"

namespace skyrend {

// One tick of the title screen.
void TimerTick(Game& g);

// The Click handlers of the three title buttons.
void CM1Click(Game& g);
void CM2Click(Game& g);
void CM3Click(Game& g);

}  // namespace skyrend
