#pragma once
#include "shell/game.h"

namespace skyrend {

// The stage's script: the event whose trigger value Progress holds.
void waveScript(Game& g);

}  // namespace skyrend
