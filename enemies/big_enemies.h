#pragma once
#include "shell/game.h"

namespace skyrend {

// The KJ1 plane with its five flak shells.
void kj1Step(Game& g);
// The ZSJ helicopter.
void zsjStep(Game& g);
// The F22 slot (a jet, or a ship in stage 3) with its three flak shells.
void f22Step(Game& g);

}  // namespace skyrend
