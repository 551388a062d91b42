// Placeholder: filled in when this part of the game is built.
#include "play/players.h"

namespace skyrend {

void playersStep(Game&) {}

}  // namespace skyrend
