// Placeholder: filled in when this part of the game is built.
#include "play/bonus.h"

namespace skyrend {

void bonusStep(Game&) {}

}  // namespace skyrend
