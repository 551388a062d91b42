// Placeholder: filled in when this part of the game is built.
#include "enemies/formations.h"

namespace skyrend {

void formationAStep(Game&) {}
void escortPairStep(Game&) {}
void formationBStep(Game&) {}

}  // namespace skyrend
