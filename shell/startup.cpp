#include "shell/startup.h"

#include <string>

#include "services/data_path.h"
#include "services/effects.h"
#include "shell/sound_ops.h"

namespace skyrend {

const PictureSlot kPictureSlotTable[kPictureSlots] = {
    {1, "PIC\\START1.JPG", 800, 600},   {2, "PIC\\YUNA.BMP", 256, 256},
    {3, "PIC\\GAMEKEY.GIF", 380, 380},  {4, "PIC\\SHOOT.GIF", 32, 96},
    {5, "PIC\\EXP256.BMP", 2000, 100},  {6, "PIC\\F16.BMP", 116, 116},
    {7, "PIC\\F22SMALL.BMP", 128, 128}, {8, "PIC\\A10.BMP", 116, 116},
    {9, "PIC\\NMAP4.jpg", 2048, 600},   {10, "PIC\\NMAP5.JPG", 2048, 600},
    {11, "PIC\\NMAP3.JPG", 2048, 600},  {12, "PIC\\NMAP2.JPG", 2048, 600},
    {13, "PIC\\NMAP1.JPG", 2048, 600},  {14, "PIC\\GAMEOVER.GIF", 324, 94},
    {15, "PIC\\BOSS1.GIF", 256, 512},   {16, "PIC\\BOSS2.GIF", 256, 512},
    {17, "PIC\\BOSS3.GIF", 256, 512},   {18, "PIC\\BOSS4.GIF", 256, 512},
    {19, "PIC\\BOSS5.GIF", 256, 512},   {20, "PIC\\AV8B.BMP", 128, 128},
    {21, "PIC\\F117.BMP", 128, 128},    {22, "PIC\\FEITING.BMP", 128, 128},
    {23, "PIC\\HANGMU.BMP", 256, 256},  {24, "PIC\\YUNSHU.BMP", 128, 128},
    {25, "PIC\\E2USA.BMP", 116, 116},   {26, "PIC\\DAODAN3.BMP", 26, 26},
    {27, "PIC\\DAODAN2.BMP", 67, 67},   {28, "PIC\\NEWSTAGE.GIF", 324, 94},
    {29, "PIC\\KKKOVER.GIF", 800, 600},
};

namespace {

// The pictures drawn with a key colour, and that key: indexed once here, so
// every keyed draw of them skips their key-coloured margins.
constexpr struct {
  int slot;
  ColorRef key;
} kKeyedPictures[] = {
    {2, kKeyGreen},    {3, kKeyWhite},  {4, kKeyGreen},  {5, kKeyWhite},  {6, kKeyGreen},
    {7, kKeyGreen},    {8, kKeyGreen},  {14, kKeyWhite}, {15, kKeyGreen}, {16, kKeyGreen},
    {17, kKeyGreen},   {18, kKeyGreen}, {19, kKeyGreen}, {20, kKeyGreen}, {21, kKeyGreen},
    {22, kKeyGreen},   {23, kKeyGreen}, {24, kKeyGreen}, {25, kKeyGreen}, {26, kKeyGreen},
    {27, kKeyMagenta}, {28, kKeyWhite},
};

constexpr std::int32_t kExclusiveFullScreen = 1 + 16 + 64;  // full screen, exclusive, mode X
constexpr std::int32_t kNormalCooperation = 8;

Surface loadChecked(Game& g, const std::string& file, int minW, int minH) {
  Surface s = g.platform.pictures.load(file);
  if (s.w < minW || s.h < minH) {
    throw PictureError(file + ": picture is " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                       ", the game reads " + std::to_string(minW) + "x" + std::to_string(minH));
  }
  return s;
}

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

void setButton(ButtonControl& b, int x, int y, const Surface& face) {
  b.x = x;
  b.y = y;
  b.w = 150;
  b.h = 50;
  b.face = &face;
  b.visible = true;
}

}  // namespace

void indexKeyedPictures(Game& g) {
  for (const auto& k : kKeyedPictures) indexKeyedRuns(g.pics.PIC[k.slot], k.key);
}

void placeFirstFormation(Game& g) {
  CreateNewAsteroid(g, 1000, 80, 38);
  CreateNewAsteroid(g, 1000, 170, 38);
  CreateNewAsteroid(g, 1000, 260, 38);
  CreateNewAsteroid(g, 1500, 200, 38);
  for (Single y : {270.0f, 340.0f, 410.0f}) {
    const Single x = 1500 + 200 * g.Rnd();
    CreateNewAsteroid(g, x, y, 38);
  }
}

namespace {}  // namespace

void createForm1(Game& g) {
  Pictures& p = g.pics;
  p.MYPLANE = loadChecked(g, "SHEETS\\MYPLANE.bmp", 128, 270);
  p.MYPLANEF = loadChecked(g, "SHEETS\\MYPLANEF.bmp", 150, 114);
  p.MYPLANEW = loadChecked(g, "SHEETS\\MYPLANEW.bmp", 256, 234);
  p.PICFR1 = loadChecked(g, "SHEETS\\PICFR1.bmp", 26, 32);
  p.KJ1 = loadChecked(g, "SHEETS\\KJ1.bmp", 165, 198);
  p.ZSJ1 = loadChecked(g, "SHEETS\\ZSJ1.bmp", 256, 84);
  p.ZSJ2 = loadChecked(g, "SHEETS\\ZSJ2.bmp", 256, 124);
  p.ZSJ3 = loadChecked(g, "SHEETS\\ZSJ3.bmp", 256, 84);
  p.ZSJ4 = loadChecked(g, "SHEETS\\ZSJ4.bmp", 256, 84);
  p.LOGO = loadChecked(g, "SHEETS\\LOGO.bmp", 324, 94);
  p.CM1Face = loadChecked(g, "SHEETS\\CM1.bmp", 150, 50);
  p.CM2Face = loadChecked(g, "SHEETS\\CM2.bmp", 150, 50);
  p.CM3Face = loadChecked(g, "SHEETS\\CM3.bmp", 150, 50);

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

void Form1Load(Game& g) {
  g.rnd.reseed(g.seed);
  g.tickerEnabled = false;
  g.form.CM1.visible = g.form.CM2.visible = g.form.CM3.visible = false;
  for (const PictureSlot& s : kPictureSlotTable) {
    g.pics.PIC[s.slot] = loadChecked(g, s.file, s.minW, s.minH);
  }
  indexKeyedPictures(g);
  fxMosaic(g.BACK, 240, 200, 324, 94, g.pics.LOGO, 0, 0, 324, 94, 0, 0);
  g.MusicFile = "SOUND\\STARTGAME.MID";
  mciSend(g, "play " + g.MusicFile);
  g.platform.display.SetCooperativeLevel("Form1", kExclusiveFullScreen);
  g.platform.display.SetDisplayMode(kCanvasW, kCanvasH, 32, 0, 0);
  g.form.backX = 0;
  g.form.backY = 0;
  g.form.LABEL1.visible = g.form.Label3.visible = g.form.Label4.visible = false;
  g.form.LABEL1.points = 12;
  g.form.Label3.points = 12;
  g.form.Label4.points = 10;
  g.form.Label4.caption = "Skyrend第3代  C++20 · SDL2";
  g.form.CM1.x = 600;
  g.form.CM1.y = 400;
  g.form.CM2.x = 600;
  g.form.CM2.y = 460;
  g.form.CM3.x = 600;
  g.form.CM3.y = 520;
  setStartValues(g);
  placeFirstFormation(g);
  seedFlakAndMissiles(g, 400, 420, 70);
  g.tickerEnabled = true;
  g.TitleMode = 0;
  g.TitleStartTick = g.tickCount();
}

void seedFlakAndMissiles(Game& g, double missileSpanX, double missileSpanY, double missileBaseY) {
  for (int i = 1; i <= 5; ++i) {
    const Single rx = g.Rnd();
    g.FlakX[i] = randomWhole(rx, 156, g.KJX);
    const Single ry = g.Rnd();
    g.FlakY[i] = randomWhole(ry, 150, static_cast<double>(g.KJY) - 25);
  }
  for (int i = 1; i <= 10; ++i) {
    const Single rx = g.Rnd();
    g.MissileX[i] = randomWhole(rx, missileSpanX, 800);
    const Single ry = g.Rnd();
    g.MissileY[i] = randomWhole(ry, missileSpanY, missileBaseY);
  }
}

void Endit(Game& g) {
  if (g.ended) return;
  g.platform.display.RestoreDisplayMode();
  g.platform.display.SetCooperativeLevel("BACK", kNormalCooperation);
  mciSend(g, "close all");
  g.ended = true;
}

}  // namespace skyrend
