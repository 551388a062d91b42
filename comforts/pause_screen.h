#pragma once
// The pause screen over play: no frame of play runs and the game's clock
// stands still; the last frame stays on screen, dimmed, with how to go on.
#include "shell/game.h"

namespace skyrend {

// Reads the pause and options keys at the start of every step, so that a
// key already held when play begins (a pad's Start that began the game)
// does not count as a press.
void readComfortKeys(Game& g);

// In play: the pause key went down, or the platform asks for a pause (the
// window lost focus, a pad in use was unplugged). Uses the press up.
bool pauseAsked(Game& g);
// On the title and the pause screen: the options key went down.
bool optionsAsked(Game& g);

// The game's clock stops at freeze and goes on at thaw as if no time had
// passed between them.
void freezeClock(Game& g);
void thawClock(Game& g);

void enterPause(Game& g);
void pauseStep(Game& g);
// Play goes on from the frozen frame.
void leavePause(Game& g);

}  // namespace skyrend
