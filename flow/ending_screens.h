#pragma once
#include "shell/game.h"

namespace skyrend {

// On both still pictures Esc or a close request ends the program, and
// Enter or 1, a click or a tap, or a pad's Start begins a new game from the
// title; online, once both players have asked, the picture saying who
// waits until then.

// The victory screen: entered once, then one still picture per step.
void enterVictory(Game& g);
void victoryStep(Game& g);

// The game-over screen: entered once, then the planes going down, one
// iteration per step, then one still picture per step.
void enterGameOver(Game& g);
void gameOverStep(Game& g);

}  // namespace skyrend
