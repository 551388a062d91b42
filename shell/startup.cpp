/*
 * Loads and size-checks every picture, lays out the window, and runs start-up in two halves around
 * the loading. beforeLoading reseeds the random stream, stops the ticker and hides the buttons.
 * afterLoading draws the logo, starts the title music, takes the display, moves the controls, sets
 * the start values, places the first formation and seeds the flak and missiles, and only then
 * turns the ticker back on. startAgain runs the same two halves without reloading any picture.
 * Endit and handOverTheWindow share the `ended` flag, so whichever runs first is the only one that
 * acts.
 */
#include "shell/startup.h"

#include <string>

#include "services/data_path.h"
#include "services/effects.h"
#include "shell/shared_rules.h"
#include "shell/sound_files.h"
#include "shell/sound_ops.h"

namespace skyrend {

namespace {

constexpr std::int32_t kExclusiveFullScreen = 1 + 16 + 64;  // full screen, exclusive, mode X
// Passed when Endit hands the display back.
constexpr std::int32_t kNormalCooperation = 8;

Surface loadChecked(Game& g, const PictureFile& f) {
  Surface s = g.platform.pictures.load(f.file);
  if (s.w < f.minW || s.h < f.minH) {
    throw PictureError(std::string(f.file) + ": picture is " + std::to_string(s.w) + "x" +
                       std::to_string(s.h) + ", the game reads " + std::to_string(f.minW) + "x" +
                       std::to_string(f.minH));
  }
  return s;
}

// Sheets go through the same size check as the numbered picture slots.
Surface loadSheet(Game& g, Sheet s) { return loadChecked(g, sheetFile(s)); }

// Every label starts hidden on the same 0x000080 back colour as the form; the title's startGame is
// what makes them visible.
void setLabel(LabelControl& l, int x, int y, int w, int h, std::uint32_t text, bool opaque) {
  l.x = x;
  l.y = y;
  l.w = w;
  l.h = h;
  l.textColor = text;
  l.opaque = opaque;
  l.backColor = 0x000080;
  l.visible = false;
}

// All buttons are 150x50. The face is kept by address, so the Surface must outlive the button;
// createForm1 points it into g.pics.
void setButton(ButtonControl& b, int x, int y, const Surface& face) {
  b.x = x;
  b.y = y;
  b.w = 150;
  b.h = 50;
  b.face = &face;
  b.visible = true;
}

}  // namespace

// The pictures drawn with a key colour are indexed once here, so every keyed
// draw of them skips their key-coloured margins.
void indexKeyedPictures(Game& g) {
  // Slots run from 1 to kPictureSlots inclusive; a slot whose key is kNoKey is left unindexed.
  for (int slot = 1; slot <= kPictureSlots; ++slot) {
    const PictureFile& f = pictureFile(Pic(slot));
    if (f.key != kNoKey) indexKeyedRuns(g.pics[Pic(slot)], f.key);
  }
  // The two English sheets are not numbered slots, so they are indexed here with their own keys.
  indexKeyedRuns(g.pics.KeyHelpEnglish, sheetFile(Sheet::KeyHelpEnglish).key);
  indexKeyedRuns(g.pics.EndBannerEnglish, sheetFile(Sheet::EndBannerEnglish).key);
}

void placeFirstFormation(Game& g, const std::array<Single, 3>& column) {
  for (const Single y : column) CreateNewAsteroid(g, 1000, y, 38);
  CreateNewAsteroid(g, 1500, 200, 38);
  // Each random x is drawn in the order y 270, 340, 410. After beforeLoading's reseed, the same
  // seed therefore gives the same x values on every start.
  for (const Single y : {270.0f, 340.0f, 410.0f}) {
    const Single x = 1500 + 200 * g.Rnd();
    CreateNewAsteroid(g, x, y, 38);
  }
}

void createForm1(Game& g) {
  Pictures& p = g.pics;
  p.MYPLANE = loadSheet(g, Sheet::MyPlane);
  p.MYPLANEF = loadSheet(g, Sheet::MyPlaneBoost);
  p.MYPLANEW = loadSheet(g, Sheet::MyPlaneFlyOff);
  p.PICFR1 = loadSheet(g, Sheet::Shots);
  p.KJ1 = loadSheet(g, Sheet::RadarPlane);
  p.ZSJ1 = loadSheet(g, Sheet::Squadron);
  p.ZSJ2 = loadSheet(g, Sheet::Gunship);
  p.ZSJ3 = loadSheet(g, Sheet::Scout);
  p.ZSJ4 = loadSheet(g, Sheet::HeavyHeli);
  p.LOGO = loadSheet(g, Sheet::Logo);
  p.CM1Face = loadSheet(g, Sheet::Button1);
  p.CM2Face = loadSheet(g, Sheet::Button2);
  p.CM3Face = loadSheet(g, Sheet::Button3);
  p.KeyHelpEnglish = loadSheet(g, Sheet::KeyHelpEnglish);
  p.EndBannerEnglish = loadSheet(g, Sheet::EndBannerEnglish);

  // This is the layout before start-up: the canvas 40 px down and the buttons in a column at x
  // 520. afterLoading later moves the canvas to 0,0 and the buttons to x 600.
  WindowLayout& f = g.form;
  f.backColor = 0x000080;
  f.backX = 0;
  f.backY = 40;
  setButton(f.CM1, 520, 40, p.CM1Face);
  setButton(f.CM2, 520, 88, p.CM2Face);
  setButton(f.CM3, 520, 136, p.CM3Face);
  setLabel(f.LABEL1, 48, 1, 100, 25, 0xFF0000, true);
  setLabel(f.Label3, 256, 1, 169, 25, 0xFFFF00, false);
  setLabel(f.Label4, 560, 1, 345, 25, 0xFFC0C0, false);
  g.BACK.fill(rgbPixel(0, 0, 0));
}

namespace {

void beforeLoading(Game& g) {
  g.rnd.reseed(g.seed);
  g.tickerEnabled = false;
  g.form.CM1.visible = g.form.CM2.visible = g.form.CM3.visible = false;
}

// What start-up does once the pictures are in: the logo, the title music,
// the display, the window's layout and the start values, then the ticker.
void afterLoading(Game& g) {
  // The whole 324x94 logo goes onto the back canvas at 240,200.
  fxMosaic(g.BACK, 240, 200, 324, 94, g.pics.LOGO, 0, 0, 324, 94, 0, 0);
  g.MusicFile = sounds::kTitleMusic;
  mciSend(g, "play " + g.MusicFile);
  // This is the first touch of the display; Form1Load reaches it only after every picture has
  // loaded.
  g.platform.display.SetCooperativeLevel("Form1", kExclusiveFullScreen);
  g.platform.display.SetDisplayMode(kCanvasW, kCanvasH, 32, 0, 0);
  g.form.backX = 0;
  g.form.backY = 0;
  g.form.LABEL1.visible = g.form.Label3.visible = g.form.Label4.visible = false;
  g.form.LABEL1.points = 12;
  g.form.Label3.points = 12;
  g.form.Label4.points = 10;
  g.form.Label4.caption = "Skyrend第3代  C++20 · SDL2";
  // The buttons are moved rather than re-created, in rows 60 px apart; they stay hidden until the
  // title's menu delay shows them.
  g.form.CM1.x = 600;
  g.form.CM1.y = 400;
  g.form.CM2.x = 600;
  g.form.CM2.y = 460;
  g.form.CM3.x = 600;
  g.form.CM3.y = 520;
  setStartValues(g);
  // Placement comes after the start values and consumes the reseeded random stream, so moving
  // these calls changes the positions for a given seed.
  placeFirstFormation(g, kStartColumn);
  // The missiles get x from 800 over a span of 400 and y from 70 over a span of 420.
  seedFlakAndMissiles(g, 400, 420, 70);
  // The ticker is enabled last, so no title tick sees a half-built start; TitleStartTick begins
  // the title's menu delay.
  g.tickerEnabled = true;
  g.TitleMode = 0;
  g.TitleStartTick = g.tickCount();
}

}  // namespace

void Form1Load(Game& g) {
  beforeLoading(g);
  // A PictureError thrown here leaves afterLoading unrun, so the display mode never changes.
  for (int slot = 1; slot <= kPictureSlots; ++slot) {
    g.pics[Pic(slot)] = loadChecked(g, pictureFile(Pic(slot)));
  }
  indexKeyedPictures(g);
  afterLoading(g);
}

void startAgain(Game& g) {
  // The ending's tune stops; start-up itself begins in silence.
  mciSend(g, "close all");
  // This assigns only the GameState part of Game, so pictures, form and platform survive; the
  // fields reset after it are cleared explicitly.
  static_cast<GameState&>(g) = GameState{};
  g.fallIteration = 0;
  g.planesFalling = false;
  g.P1LastShot = g.P2LastShot = 0;
  g.BACK.fill(rgbPixel(0, 0, 0));
  beforeLoading(g);
  afterLoading(g);
}

void seedFlakAndMissiles(Game& g, double missileSpanX, double missileSpanY, double missileBaseY) {
  for (int i = 1; i <= 5; ++i) reseedRadarFlak(g, i, 150, -25);
  for (int i = 1; i <= 10; ++i) reseedMissile(g, i, missileSpanX, missileSpanY, missileBaseY);
}

void Endit(Game& g) {
  // The guard makes repeat calls do nothing, so the display is restored once only.
  if (g.ended) return;
  g.platform.display.RestoreDisplayMode();
  g.platform.display.SetCooperativeLevel("BACK", kNormalCooperation);
  mciSend(g, "close all");
  g.ended = true;
}

void handOverTheWindow(Game& g) {
  // Unlike Endit, the display mode and cooperation level are left as they are.
  if (g.ended) return;
  mciSend(g, "close all");
  g.ended = true;
}

bool endOnEscOrClose(Game& g) {
  // Esc is tested before any event is processed, so on that tick pending events are skipped.
  // Clicks go to an empty handler and are dropped.
  if (g.keyHeld(vk::Escape)) {
    Endit(g);
    return true;
  }
  g.platform.events.processPending(
      g.form, [](Button) {}, [&g] { Endit(g); });
  // The result is also true when an earlier call had already ended the game.
  return g.ended;
}

}  // namespace skyrend
