#pragma once
#include "shell/game.h"

namespace skyrend {

// One animation step of the shared explosion.
void BOOMPIC(Game& g);
// The steppers: player, formation enemy, KJ1, ZSJ, F22 slot, boss.
void BOOMEN(Game& g);
void BOOMEN1(Game& g);
void BOOMEN2(Game& g);
void BOOMEN3(Game& g);
void BOOMEN4(Game& g);
void BOOMEN5(Game& g);

}  // namespace skyrend
