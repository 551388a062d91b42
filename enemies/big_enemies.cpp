// Placeholder: filled in when this part of the game is built.
#include "enemies/big_enemies.h"

namespace skyrend {

void kj1Step(Game&) {}
void zsjStep(Game&) {}
void f22Step(Game&) {}

}  // namespace skyrend
