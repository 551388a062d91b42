// Placeholder: filled in when this part of the game is built.
#include "play/shots.h"

namespace skyrend {

void shotDrawAndBoxHitPass(Game&) {}
void shotMovePass(Game&) {}
void shotCircleHitPass(Game&) {}

}  // namespace skyrend
