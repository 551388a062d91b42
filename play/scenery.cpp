// Placeholder: filled in when this part of the game is built.
#include "play/scenery.h"

namespace skyrend {

void SCROLLMAP(Game&) {}
void cloudOverlay(Game&) {}

}  // namespace skyrend
