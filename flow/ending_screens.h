#pragma once
#include "shell/game.h"

namespace skyrend {

// The victory screen: entered once, then one still picture per step.
void enterVictory(Game& g);
void victoryStep(Game& g);

// The game-over screen: entered once, then the planes going down, one
// iteration per step, then one still picture per step.
void enterGameOver(Game& g);
void gameOverStep(Game& g);

}  // namespace skyrend
