// The title screen: the logo alone for 3000 ms, then the menu with its
// spotlight, the key help, and the six-tick pixelated start into play.
#include "shell/title.h"

#include "services/effects.h"
#include "shell/sound_files.h"
#include "shell/sound_ops.h"
#include "shell/stages.h"
#include "shell/startup.h"

namespace skyrend {

namespace {

constexpr Long kMenuDelayMs = 3000;

void onClick(Game& g, Button b) {
  switch (b) {
    case Button::CM1:
      CM1Click(g);
      break;
    case Button::CM2:
      CM2Click(g);
      break;
    case Button::CM3:
      CM3Click(g);
      break;
  }
}

void setButtonsVisible(Game& g, bool visible) {
  g.form.CM1.visible = visible;
  g.form.CM2.visible = visible;
  g.form.CM3.visible = visible;
}

void drawTitlePicture(Game& g) {
  fxMosaic(g.BACK, 0, 0, kCanvasW, kCanvasH, g.pics[Pic::Title], 0, 0, kCanvasW, kCanvasH,
           CLng(g.StartCount), 0);
}

void drawSpotlight(Game& g) {
  fxLight(g.BACK, CLng(g.LightX), CLng(g.LightY), fxRGB(255, 0, 0), 100, 180, 30, 1);
}

// The spot turns on the first point past a bound, so it may stand a step
// outside 100..650 and 100..450 for one tick.
void moveSpotlight(Game& g) {
  g.LightX = g.LightX + g.LightStepX;
  g.LightY = g.LightY + static_cast<Single>(g.LightStepY);
  if (g.LightX < 100 || g.LightX > 650) g.LightStepX = -g.LightStepX;
  if (g.LightY < 100 || g.LightY > 450) g.LightStepY = -g.LightStepY;
}

// The hue-shifted title covers the whole canvas, hiding the mosaic and the
// spotlight drawn before it. The help is in both languages unless the
// player asked for English alone.
void drawKeyHelp(Game& g) {
  fxHue(g.BACK, 0, 0, kCanvasW, kCanvasH, g.pics[Pic::Title], 0, 0, kCanvasW, kCanvasH, -0.65, 0);
  const bool english = g.comforts->settings().captions == Captions::English;
  const Surface& help = english ? g.pics.KeyHelpEnglish : g.pics[Pic::KeyHelp];
  fxAlphaBlend(g.BACK, 100, 150, 380, 380, help, 0, 0, 380, 380, 180, kKeyWhite, 0);
}

void requestStart(Game& g, Integer players) {
  g.TitleMode = 1;
  g.Players = players;
  g.MaxShots = players == 2 ? 6 : 3;
}

// The keys 1 and 2 only choose the mode: a game started by a key keeps its
// Lives and the title music, unlike one started by a button.
void readTitleKeys(Game& g) {
  if (g.keyHeld(vk::Escape)) {
    Endit(g);
    return;
  }
  if (g.keyHeld(vk::Key1)) requestStart(g, 1);
  if (g.keyHeld(vk::Key2)) requestStart(g, 2);
  if (g.keyHeld(vk::Key3)) g.TitleMode = 2;
}

void buttonStart(Game& g, Integer lives, Integer players) {
  g.Lives = lives;
  g.MusicFile = stageRow(1).music;
  switchMusic(g, g.MusicFile);
  playCue(g, sounds::kStartCue);
  requestStart(g, players);
}

void startGame(Game& g) {
  g.form.backX = 0;
  g.form.backY = 20;  // the labels stand in the strip above the canvas
  g.form.LABEL1.visible = true;
  g.form.Label3.visible = true;
  g.form.Label4.visible = true;
  g.ThisTick = g.tickCount();
  g.LastTick = g.ThisTick;  // so that the first frame sees FrameMs 0
  setButtonsVisible(g, false);
  g.BACK.fill(rgbPixel(0, 0, 0));
  playCue(g, sounds::kHandOverCue);
  // Play begins within this tick, and no title tick may follow it.
  g.tickerEnabled = false;
  g.screens.switchTo(Screen::Play);
}

}  // namespace

void TimerTick(Game& g) {
  // Nothing after a close request is handled: the program has ended.
  g.platform.events.processPending(
      g.form,
      [&g](Button b) {
        if (!g.ended) onClick(g, b);
      },
      [&g] { Endit(g); });
  if (g.ended) return;
  if (ticksBetween(g.tickCount(), g.TitleStartTick) > kMenuDelayMs) {
    setButtonsVisible(g, true);
    g.MenuShown = 1;
  }
  if (g.MenuShown != 1) return;
  drawTitlePicture(g);
  drawSpotlight(g);
  moveSpotlight(g);
  if (g.TitleMode == 2) drawKeyHelp(g);
  refreshBack(g);
  readTitleKeys(g);
  if (g.ended) return;
  if (g.TitleMode == 1) {
    g.StartCount = g.StartCount + 1;
    if (g.StartCount > 6) startGame(g);
  }
}

void CM1Click(Game& g) { buttonStart(g, 100, 1); }
void CM2Click(Game& g) { buttonStart(g, 200, 2); }
void CM3Click(Game& g) { g.TitleMode = 2; }

}  // namespace skyrend
