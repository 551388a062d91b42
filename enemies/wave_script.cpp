// Placeholder: filled in when this part of the game is built.
#include "enemies/wave_script.h"

namespace skyrend {

void waveScript(Game&) {}

}  // namespace skyrend
