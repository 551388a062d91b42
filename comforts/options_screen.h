#pragma once
// The options screen, over the title or the pause: volumes, mute, the
// window, scaling and each player's five keys. The screen it covers does
// not run while it is open and comes back exactly as it was.
#include "shell/game.h"

namespace skyrend {

void enterOptions(Game& g);
void optionsStep(Game& g);
// Puts back what the options covered (the title's picture and buttons).
void leaveOptions(Game& g);

}  // namespace skyrend
