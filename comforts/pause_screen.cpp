/*
 * Runs the pause screen and the helpers that overlays share. readComfortKeys turns held keys into
 * one-step presses, which pauseAsked, optionsAsked and pauseStep use up through std::exchange.
 * enterPause freezes the clock, keeps the last frame in g.pause.frozen and pauses all sound;
 * leavePause restores that frame, thaws the clock and resumes sound. freezeClock and thawClock
 * count nested stops in g.pause.stops, so only the outermost pair adds to behindMs. coverScreen
 * and uncoverScreen save and restore the canvas, captions and button visibility, while shadeRect
 * and dimUnderPanel paint through one reused scratch surface.
 */
#include "comforts/pause_screen.h"

#include <algorithm>
#include <utility>

#include "services/effects.h"
#include "shell/sound_ops.h"
#include "shell/startup.h"

namespace skyrend {

namespace {

// Online the options are this side's alone: the partner's game stays paused.
const char* optionsLine(const Game& g) {
  if (g.online)
    return words(g, "O / 手柄 Y：本机选项  Options (yours alone)",
                 "O / pad Y: Options (yours alone)");
  return words(g, "O / 手柄 Y：选项  Options", "O / pad Y: Options");
}

// Online both see one pause, and the one that began it.
LabelControl whoPaused(const Game& g, int top) {
  // Any value of g.pause.by other than 2 is shown as player 1.
  const std::string text = g.pause.by == 2
                               ? words(g, "玩家 2 暂停  Player 2 paused", "Player 2 paused")
                               : words(g, "玩家 1 暂停  Player 1 paused", "Player 1 paused");
  return overlayCaption(250, top + 160, 400, 30, 16, 0xFFFFFF, text);
}

// The frozen frame, greyed and darkened, with a darker band and a soft red
// light behind the captions, as the title lights its menu.
void drawPausePicture(Game& g) {
  // The greyed copy is taken from the frozen frame, not from BACK, so drawing the picture again
  // never darkens it twice.
  fxSaturation(g.BACK, 0, 0, kCanvasW, kCanvasH, g.pause.frozen, 0, 0, kCanvasW, kCanvasH, -70, 0);
  const Surface shade(kCanvasW, kCanvasH, rgbPixel(0, 0, 24));
  fxAlphaBlend(g.BACK, 0, 0, kCanvasW, kCanvasH, shade, 0, 0, kCanvasW, kCanvasH, 110, kKeyGreen,
               0);
  // The same shade surface gives the band from y 190 to 420, using only its top 230 rows.
  fxAlphaBlend(g.BACK, 0, 190, kCanvasW, 230, shade, 0, 0, kCanvasW, 230, 140, kKeyGreen, 0);
  fxLight(g.BACK, 400, 250, fxRGB(255, 0, 0), 260, 70, 40, 1);
  const int top = g.form.backY;
  g.form.overlay = {
      overlayCaption(250, top + 205, 400, 60, 36, 0xFFFF00, words(g, "暂停  PAUSED", "PAUSED")),
      overlayCaption(
          200, top + 290, 460, 24, 13, 0xFFFFFF,
          words(g, "P / Pause / 手柄 Start：继续  Resume", "P / Pause / pad Start: Resume")),
      overlayCaption(200, top + 320, 460, 24, 13, 0xFFFFFF, optionsLine(g)),
      overlayCaption(200, top + 350, 460, 24, 13, 0xFFFFFF,
                     words(g, "Esc / 按住手柄 Back 一秒：退出  Quit (hold Back 1 s)",
                           "Esc / hold pad Back 1 s: Quit")),
  };
  if (g.online) g.form.overlay.push_back(whoPaused(g, top));
}

}  // namespace

void readComfortKeys(Game& g) {
  const bool player1 = g.keyHeld(vk::P) || g.keyHeld(vk::Pause);
  const bool held = player1 || g.keyHeld(vk::Player2Pause);
  // A press lasts one step: with the key held over two steps, the first sets pressed and keyHeld,
  // and the second finds keyHeld already set and leaves pressed false.
  g.pause.pressed = held && !g.pause.keyHeld;
  // With both pause keys held, player 1 is credited.
  if (g.pause.pressed) g.pause.by = player1 ? 1 : 2;
  g.pause.keyHeld = held;
  const bool options = g.keyHeld(vk::O);
  g.pause.optionsPressed = options && !g.pause.optionsKeyHeld;
  g.pause.optionsKeyHeld = options;
}

bool pauseAsked(Game& g) {
  // AutoPause answers for as long as it is held and leaves any pending key press untouched for a
  // later step.
  if (g.keyHeld(vk::AutoPause)) return true;
  return std::exchange(g.pause.pressed, false);
}

bool optionsAsked(Game& g) { return std::exchange(g.pause.optionsPressed, false); }

// Nested stops (the options over a pause) hold the one clock stopped by
// the first.
void freezeClock(Game& g) {
  // The post-increment tests the old count, so only the first of nested stops records when the
  // clock stopped.
  if (g.pause.stops++ == 0) g.pause.since = g.platform.clock.GetTickCount();
}

void thawClock(Game& g) {
  // A thaw with no matching freeze is ignored, so the count never goes below zero.
  if (g.pause.stops == 0) return;
  // Example: stopped at tick 1000 and thawed at 4000, so behindMs grows by 3000.
  if (--g.pause.stops == 0) g.pause.behindMs += g.platform.clock.GetTickCount() - g.pause.since;
}

void coverScreen(Game& g, CoveredScreen& covered) {
  covered.picture = g.BACK;
  covered.overlay = g.form.overlay;
  covered.buttonsShown = g.form.CM1.visible;
  // Only CM1's visibility is saved, and all three buttons are later restored to it.
  g.form.CM1.visible = g.form.CM2.visible = g.form.CM3.visible = false;
}

void uncoverScreen(Game& g, CoveredScreen& covered) {
  g.BACK = covered.picture;
  covered.picture = Surface();
  g.form.overlay = covered.overlay;
  g.form.CM1.visible = g.form.CM2.visible = g.form.CM3.visible = covered.buttonsShown;
}

bool newlyPressed(Game& g, std::array<bool, 256>& held, int key) {
  const bool down = g.keyHeld(key);
  // Stores the key's state now and hands back its state at the last look.
  const bool was = std::exchange(held[std::size_t(key)], down);
  return down && !was;
}

bool anyNewlyPressed(Game& g, std::array<bool, 256>& held, std::initializer_list<int> keys) {
  bool any = false;
  // The call comes before `|| any` so every key is read even after one has matched.
  for (const int k : keys) any = newlyPressed(g, held, k) || any;
  return any;
}

void shadeRect(Game& g, Surface& scratch, int x, int y, int w, int h, Pixel colour, int alpha) {
  // The canvas-sized scratch surface is made on first use and kept until the screen clears it.
  if (scratch.empty()) scratch = Surface(kCanvasW, kCanvasH);
  const int filledW = std::clamp(w, 0, kCanvasW), filledH = std::clamp(h, 0, kCanvasH);
  for (int row = 0; row < filledH; ++row) std::fill_n(scratch.row(row), filledW, colour);
  fxAlphaBlend(g.BACK, x, y, w, h, scratch, 0, 0, w, h, alpha, kKeyGreen, 0);
}

void dimUnderPanel(Game& g, const Surface& under, Surface& scratch, int x, int y, int w, int h,
                   int lightY) {
  fxSaturation(g.BACK, 0, 0, kCanvasW, kCanvasH, under, 0, 0, kCanvasW, kCanvasH, -70, 0);
  shadeRect(g, scratch, 0, 0, kCanvasW, kCanvasH, rgbPixel(0, 0, 24), 120);
  shadeRect(g, scratch, x, y, w, h, rgbPixel(0, 0, 40), 170);
  fxLight(g.BACK, 400, lightY, fxRGB(255, 0, 0), 220, 80, 30, 1);
}

void enterPause(Game& g) {
  freezeClock(g);
  g.pause.frozen = g.BACK;
  mciSend(g, "pause all");
  drawPausePicture(g);
}

void pauseStep(Game& g) {
  if (endOnEscOrClose(g)) return;
  // The pause key resumes play and is used up here, so options are checked only when it was not
  // pressed.
  if (std::exchange(g.pause.pressed, false)) {
    g.screens.pop();
  } else if (optionsAsked(g)) {
    g.screens.push(Screen::Options);
  }
}

void leavePause(Game& g) {
  g.form.overlay.clear();
  // Putting back the frozen frame removes the dimmed pause picture before play draws again.
  g.BACK = g.pause.frozen;
  thawClock(g);
  mciSend(g, "resume all");
}

}  // namespace skyrend
