#include "flow/ending_screens.h"

#include <string>
#include <utility>

#include "shell/drawing.h"
#include "shell/sound_files.h"
#include "shell/sound_ops.h"
#include "shell/startup.h"

namespace skyrend {

namespace {

constexpr int kFallIterations = 500;
constexpr Single kGround = 550;
constexpr Single kDriftEndX = 400;
constexpr double kDriftSpeed = 0.02;  // px per ms of the last frame of play

// Nothing is ever drawn on the window itself (only the canvas, the labels and
// the buttons are shown on it), so clearing it leaves nothing to do; the
// canvas is moved up to cover the whole window, labels included.
void fillWindowWithBack(Game& g) {
  g.form.backX = 0;
  g.form.backY = 0;
}

// The closing banner, the same on both still screens, in English alone with
// the English captions.
void drawClosingBanner(Game& g) {
  const bool english = g.comforts->settings().captions == Captions::English;
  const Surface& banner = english ? g.pics.EndBannerEnglish : g.pics[Pic::EndBanner];
  fxAlphaBlend(g.BACK, 400, 400, 324, 94, banner, 0, 0, 324, 94, 160, kKeyWhite, 0);
}

// One falling plane, marked by a burst in its middle: a pixel down per
// iteration, and right by a fixed amount while it is left of 400. Returns
// true when it has reached the ground, which ends the animation before this
// iteration is shown.
bool fallStep(Game& g, Single& x, Single& y, int column, int spriteRow) {
  drawMasked(g.BACK, CLng(x), CLng(y), 128, 78, g.pics.MYPLANEW, column, 156, column, spriteRow);
  drawKeyedRotate(g.BACK, CLng(x + 64), CLng(y + 39), g.pics[Pic::Explosion], 200, 0, 100, 100, 0,
                  kKeyWhite);
  y = y + 1;
  if (x < kDriftEndX) x = static_cast<Single>(x + g.FrameMs * kDriftSpeed);
  if (y >= kGround) {
    y = kGround;
    return true;
  }
  return false;
}

// Not timed: each iteration moves the planes by the same amount, however
// long it takes. Ends after 500 iterations, when a plane lands, or on Esc;
// returns false then, before anything of the iteration is shown, and the
// still screen begins in the same step.
bool fallIteration(Game& g) {
  if (g.fallIteration >= kFallIterations) return false;
  if (g.keyHeld(vk::Escape)) return false;
  const Single rnd = g.Rnd();
  const int r = static_cast<int>(Int(rnd * 11.0));
  // Both planes flicker between the two designs together.
  const int column = r > 5 ? 0 : 128;
  fxBitBlt(g.BACK, 0, 0, kCanvasW, kCanvasH, g.pics[Pic::DefeatBackground], 0, 0, SRCCOPY);
  if (fallStep(g, g.P1X, g.P1Y, column, 0)) return false;
  if (g.Players == 2 && fallStep(g, g.P2X, g.P2Y, column, 78)) return false;
  refreshBack(g);
  ++g.fallIteration;
  // Window events are seen here too, so that the window can be closed while
  // the planes fall.
  g.platform.events.processPending(
      g.form, [](Button) {}, [&g] { Endit(g); });
  return true;
}

bool againKeysHeld(Game& g) { return g.keyHeld(vk::Enter) || g.keyHeld(vk::Key1); }

// Enter or 1 pressed (a pad's Start holds 1, as on the title; the pause key
// stays idle here), or a click or a tap anywhere.
bool playAgainAsked(Game& g) {
  const bool held = againKeysHeld(g);
  const bool pressed = held && !g.againKeyHeld;
  g.againKeyHeld = held;
  int x = 0, y = 0;
  const bool clicked = g.platform.events.takeClick(x, y);
  return pressed || clicked;
}

bool player2Pressed(Game& g) {
  const bool held = g.keyHeld(vk::Player2Again);
  const bool was = std::exchange(g.player2AgainHeld, held);
  return held && !was;
}

// Under the banner, while one player waits for the other.
void showWhoWaits(Game& g) {
  g.form.overlay.clear();
  if (g.againAsked[0] == g.againAsked[1]) return;
  const std::string text = g.againAsked[0]
                               ? words(g, "玩家 1 想再玩一局  Player 1 wants to play again",
                                       "Player 1 wants to play again")
                               : words(g, "玩家 2 想再玩一局  Player 2 wants to play again",
                                       "Player 2 wants to play again");
  g.form.overlay.push_back(overlayCaption(400, 500, 360, 24, 13, 0xFFFF00, text));
}

// Online a new game begins once both players have asked: the host with the
// usual keys or a click, the joiner with its own. An ask stands until the
// other's comes.
bool bothAskedAgain(Game& g) {
  if (playAgainAsked(g)) g.againAsked[0] = true;
  if (player2Pressed(g)) g.againAsked[1] = true;
  showWhoWaits(g);
  return g.againAsked[0] && g.againAsked[1];
}

// Esc or a close request still ends the program; the ways of playing again
// give a new game from the title, within the same step.
void answerStillScreen(Game& g) {
  if (endOnEscOrClose(g)) return;
  if (g.online ? bothAskedAgain(g) : playAgainAsked(g)) g.screens.switchTo(Screen::Title);
}

// Keys already held as the screen begins are no press.
void latchAgainKeys(Game& g) {
  g.againKeyHeld = againKeysHeld(g);
  g.player2AgainHeld = g.keyHeld(vk::Player2Again);
  g.againAsked = {};
}

}  // namespace

void enterVictory(Game& g) {
  // MusicFile keeps naming the last stage's track.
  switchMusic(g, sounds::kVictoryMusic);
  fillWindowWithBack(g);
  latchAgainKeys(g);
}

void victoryStep(Game& g) {
  fxSaturation(g.BACK, 0, 0, kCanvasW, kCanvasH, g.pics[Pic::Title], 0, 0, kCanvasW, kCanvasH, 100,
               0);
  drawClosingBanner(g);
  refreshBack(g);
  answerStillScreen(g);
}

void enterGameOver(Game& g) {
  switchMusic(g, sounds::kGameOverMusic);
  playCue(g, sounds::kGameEndCue);
  // The planes fall where play left the canvas, under the status line.
  g.fallIteration = 0;
  g.planesFalling = true;
  latchAgainKeys(g);
}

void gameOverStep(Game& g) {
  if (g.planesFalling) {
    if (fallIteration(g)) return;
    g.planesFalling = false;
  }
  fillWindowWithBack(g);
  fxHue(g.BACK, 0, 0, kCanvasW, kCanvasH, g.pics[Pic::Title], 0, 0, kCanvasW, kCanvasH, -0.5, 0);
  drawClosingBanner(g);
  refreshBack(g);
  answerStillScreen(g);
}

}  // namespace skyrend
