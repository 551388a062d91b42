// Placeholder: filled in when the ending screens are built.
#include "flow/ending_screens.h"

#include "shell/startup.h"

namespace skyrend {

void victoryScreen(Game& g) {
  g.screen = Screen::Victory;
  for (;;) {
    pacingPoint(g);
    if (g.keyHeld(vk::Escape)) Endit(g);
  }
}

void gameOverScreen(Game& g) {
  g.screen = Screen::GameOver;
  for (;;) {
    pacingPoint(g);
    if (g.keyHeld(vk::Escape)) Endit(g);
  }
}

}  // namespace skyrend
