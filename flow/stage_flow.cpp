// Placeholder: filled in when this part of the game is built.
#include "flow/stage_flow.h"

namespace skyrend {

void MYDEFAULT(Game&) {}
void flyOffStep(Game&) {}

}  // namespace skyrend
