#pragma once
#include "shell/game.h"

namespace skyrend {

// The play screen begins: each player's last-shot time starts again.
void enterPlay(Game& g);

// The play loop, one frame per call: the fixed list of the frame's steps,
// which is also the drawing order. A frame that ends the program or enters
// an ending screen stops where that happened.
void GAMELOOP(Game& g);

}  // namespace skyrend
