#pragma once
// A side of an online game in the window: the greeting over a plain
// picture, then the game played ahead by rollback, its picture and sound
// those of the steps played, with "waiting for partner" over the picture
// while the partner is silent. The local keyboard or first pad flies the
// local plane with player 1's keys and bindings.
#include <string>

#include "app/options.h"
#include "services/comforts.h"
#include "services/platform.h"
#include "services/sdl/sdl_platform.h"

namespace skyrend {

struct WindowParts {
  Keys& keys;
  Events& events;
  SdlPacer& pacer;
  Sound& sound;
  Display& display;
  PictureFiles& pictures;
  Comforts& comforts;
};

// Exit codes as headless: 0 done (Esc or the window closed on either
// side), 1 the network could not be opened, 3 the partner was lost or
// refused, 4 the two games differ.
int runOnlineInWindow(const Options& options, WindowParts parts, const std::string& version);

}  // namespace skyrend
