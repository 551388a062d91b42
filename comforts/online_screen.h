#pragma once
// The online screen over the title: host a game or join one, see the
// partner and the ping, choose the input delay, and count down to the game
// together. The networking is the platform's lobby; Esc leaves at any point.
#include "shell/game.h"

namespace skyrend {

// On the title: the online key (N, a pad's shoulder) went down, where the
// platform can play online.
bool onlineAsked(Game& g);

void enterOnline(Game& g);
void onlineStep(Game& g);
// Puts back the title as the screen found it.
void leaveOnline(Game& g);

// The countdown once both players are ready.
constexpr int kCountdownMs = 3000;

}  // namespace skyrend
