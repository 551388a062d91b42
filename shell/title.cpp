// The title screen. Until the menu and the start of a game are built, a tick
// waits for the menu delay and lets Esc end the program.
#include "shell/title.h"

#include "shell/startup.h"

namespace skyrend {

namespace {
void onClick(Game& g, Button b) {
  switch (b) {
    case Button::CM1: CM1Click(g); break;
    case Button::CM2: CM2Click(g); break;
    case Button::CM3: CM3Click(g); break;
  }
}
}  // namespace

void TimerTick(Game& g) {
  g.platform.events.processPending(
      g.form, [&g](Button b) { onClick(g, b); }, [&g] { Endit(g); });
  if (ticksBetween(g.tickCount(), g.TitleStartTick) > 3000) {
    g.form.CM1.visible = g.form.CM2.visible = g.form.CM3.visible = true;
    g.MenuShown = 1;
  }
  if (g.MenuShown != 1) return;
  if (g.keyHeld(vk::Escape)) Endit(g);
}

void CM1Click(Game&) {}
void CM2Click(Game&) {}
void CM3Click(Game&) {}

}  // namespace skyrend
