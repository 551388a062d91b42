#pragma once
// The pause screen over play: no frame of play runs and the game's clock
// stands still; the last frame stays on screen, dimmed, with how to go on.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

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

// An overlay takes the picture, captions and buttons of the screen it comes
// over, hiding the buttons, and puts them back when it leaves.
void coverScreen(Game& g, CoveredScreen& covered);
void uncoverScreen(Game& g, CoveredScreen& covered);

// A key of a screen's own went down since that screen last looked; `held`
// remembers each key's state there.
bool newlyPressed(Game& g, std::array<bool, 256>& held, int key);
// Whether any of `keys` went down; reads every one of them, so that none
// keeps a stale state.
bool anyNewlyPressed(Game& g, std::array<bool, 256>& held, std::initializer_list<int> keys);

// Shades part of the canvas with a colour through `scratch`: one
// canvas-sized surface for every colour, filled over just the part shaded
// (a surface kept per colour would hold on to a canvas each). The screen
// gives `scratch` back when it closes.
void shadeRect(Game& g, Surface& scratch, int x, int y, int w, int h, Pixel colour, int alpha);
// How the options and online screens begin their picture: the screen below
// greyed and darkened, a darker panel and a soft red light at `lightY`.
void dimUnderPanel(Game& g, const Surface& under, Surface& scratch, int x, int y, int w, int h,
                   int lightY);

void enterPause(Game& g);
void pauseStep(Game& g);
// Play goes on from the frozen frame.
void leavePause(Game& g);

}  // namespace skyrend
