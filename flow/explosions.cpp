// Placeholder: filled in when this part of the game is built.
#include "flow/explosions.h"

namespace skyrend {

void BOOMPIC(Game&) {}
void BOOMEN(Game&) {}
void BOOMEN1(Game&) {}
void BOOMEN2(Game&) {}
void BOOMEN3(Game&) {}
void BOOMEN4(Game&) {}
void BOOMEN5(Game&) {}

}  // namespace skyrend
namespace skyrend {
void hitPlayer(Game&, int) {}
}  // namespace skyrend
