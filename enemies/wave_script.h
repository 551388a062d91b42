#pragma once
#include "shell/game.h"

namespace skyrend {

// The stage's script: the event whose trigger value Progress holds.
void waveScript(Game& g);

// True for the Progress values at which the script fires an event.
bool isWaveTrigger(Integer progress);

// Progress + 1 for an enemy destroyed, rammed or gone, or a big enemy's
// death explosion ended. Every raise goes through here: a raise that finds
// Progress waiting at a trigger value does nothing, so two raises in one
// frame cannot carry Progress past the trigger and leave the stage without
// its next phase. Only the event itself moves Progress on from a trigger.
void raiseProgress(Game& g);

}  // namespace skyrend
