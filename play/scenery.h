#pragma once
#include "shell/game.h"

namespace skyrend {

// Draws the stage map (two copies side by side), scrolls it and writes the
// stage and lives captions.
void SCROLLMAP(Game& g);

// The cloud over the scene (by stage) and its drift.
void cloudOverlay(Game& g);

}  // namespace skyrend
