// Placeholder: filled in when this part of the game is built.
#include "enemies/boss.h"

namespace skyrend {

void salvoStep(Game&) {}
void smallMissileStep(Game&) {}
void bossStep(Game&) {}

}  // namespace skyrend
