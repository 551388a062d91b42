// Built only by the layers test, which expects it to fail: the program sees
// the game's folders through what it links, but not the tests beside them.
#include "app/headless_runner.h"
#include "tests/game/pilot.h"
