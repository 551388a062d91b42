#pragma once
// A side of an online game in the window: the greeting over a plain
// picture, then the game played ahead by rollback, its picture and sound
// those of the steps played, with "waiting for partner" over the picture
// while the partner is silent. The local keyboard or first pad flies the
// local plane with player 1's keys and bindings.
#include <string>

#include "app/online_common.h"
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

struct OnlineEnd {
  int code = 0;               // as the exit codes above
  bool windowClosed = false;  // by this side's player
  std::string message;        // why it ended, when the partner was lost or differed
};

// Plays an online game that has begun on `transport`, in the window, which
// it leaves up. The partner's silence ends it after the settings' timeout
// unless the command line gives another.
OnlineEnd playOnlineInWindow(Transport& transport, const Greeting& greeting, const Options& options,
                             const WindowParts& parts);

// Says over a dark window why an online game ended, for a few seconds or
// until Esc or Enter.
void showSessionEnd(const WindowParts& parts, const std::string& message);

}  // namespace skyrend
