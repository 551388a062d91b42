#include "comforts/options_screen.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "comforts/pause_screen.h"
#include "services/effects.h"
#include "shell/startup.h"

namespace skyrend {

namespace {

constexpr int kVolumeRows = 2;  // music, cues
constexpr int kMuteRow = 2;
constexpr int kWindowRow = 3;
constexpr int kScalingRow = 4;
constexpr int kMusicRow = 5;
constexpr int kCaptionsRow = 6;
constexpr int kFirstKeyRow = 7;
constexpr int kBackRow = kFirstKeyRow + 2 * kControls;
constexpr int kRows = kBackRow + 1;
constexpr int kVolumeStep = 5;

constexpr int kPanelX = 110, kPanelY = 70, kPanelW = 580, kPanelH = 510;
constexpr int kRowTop = 118, kRowH = 23;
constexpr int kNameX = 140, kValueX = 450;
constexpr int kBarW = 120;

// Each caption in the usual words and in English alone.
struct Words {
  const char* usual;
  const char* english;
};
const Words kRowNames[kFirstKeyRow] = {
    {"音乐音量  Music volume", "Music volume"},
    {"音效音量  Sound volume", "Sound volume"},
    {"静音  Mute", "Mute"},
    {"画面  Display", "Display"},
    {"缩放  Scaling", "Scaling"},
    {"音乐  Music", "Music"},
    {"文字  Captions", "Captions"},
};
const Words kControlNames[kControls] = {{"上  Up", "Up"},
                                        {"下  Down", "Down"},
                                        {"左  Left", "Left"},
                                        {"右  Right", "Right"},
                                        {"开火  Fire", "Fire"}};
const Words kPlayerNames[2] = {{"玩家一 P1  ", "P1  "}, {"玩家二 P2  ", "P2  "}};
// Each choice of language in its own words, so that a player who reads only
// one of them finds it.
const char* const kCaptionChoices[3] = {"中文", "English", "中文 + English"};

const char* say(Game& g, const Words& w) { return words(g, w.usual, w.english); }

// Keys the screen is worked with: either player's flying keys move and
// change, fire or Enter chooses, Backspace or O goes back. A pad drives the
// same keys.
struct Presses {
  bool up = false, down = false, left = false, right = false, choose = false, back = false;
};

bool pressed(Game& g, int key) {
  const bool held = g.keyHeld(key);
  const bool was = std::exchange(g.options.held[std::size_t(key)], held);
  return held && !was;
}

// Reads every one of the keys, so that none keeps a stale state, and says
// whether any of them was pressed.
bool anyPressed(Game& g, std::initializer_list<int> keys) {
  bool any = false;
  for (const int k : keys) any = pressed(g, k) || any;
  return any;
}

Presses readPresses(Game& g) {
  Presses p;
  p.up = anyPressed(g, {vk::Up, vk::W});
  p.down = anyPressed(g, {vk::Down, vk::S});
  p.left = anyPressed(g, {vk::Left, vk::A});
  p.right = anyPressed(g, {vk::Right, vk::D});
  p.choose = anyPressed(g, {vk::Enter, vk::Control, vk::J});
  const bool backKey = pressed(g, vk::Back);
  p.back = optionsAsked(g) || backKey;
  return p;
}

void latchHeld(Game& g) {
  for (int k : {vk::Up, vk::W, vk::Down, vk::S, vk::Left, vk::A, vk::Right, vk::D, vk::Enter,
                vk::Control, vk::J, vk::Back})
    g.options.held[std::size_t(k)] = g.keyHeld(k);
}

int& keyOf(Settings& s, int row) {
  const int i = row - kFirstKeyRow;
  return s.keys[std::size_t(i / kControls)][std::size_t(i % kControls)];
}

// Left or right on a row: volumes move by 5, the switches flip.
void adjust(Settings& s, int row, int direction) {
  if (row < kVolumeRows) {
    int& v = row == 0 ? s.musicVolume : s.cueVolume;
    v = std::clamp(v + direction * kVolumeStep, 0, 100);
  } else if (row == kMuteRow) {
    s.mute = !s.mute;
  } else if (row == kWindowRow) {
    s.fullScreen = !s.fullScreen;
  } else if (row == kScalingRow) {
    s.scaling = s.scaling == Scaling::Fit ? Scaling::Whole : Scaling::Fit;
  } else if (row == kMusicRow) {
    s.musicLoops = !s.musicLoops;
  } else if (row == kCaptionsRow) {
    s.captions = Captions((int(s.captions) + 3 + direction) % 3);
  }
}

// A key already held by another control changes places with the old one,
// so no key ever does two things.
void bind(Settings& s, int row, int key) {
  int& mine = keyOf(s, row);
  for (int r = kFirstKeyRow; r < kBackRow; ++r) {
    if (r != row && keyOf(s, r) == key) keyOf(s, r) = mine;
  }
  mine = key;
}

// One canvas-sized scratch surface for every colour, filled over just the
// part shaded: a surface kept per colour would hold on to a canvas each.
void shadeRect(Game& g, int x, int y, int w, int h, Pixel colour, int alpha) {
  Surface& shade = g.options.shade;
  if (shade.empty()) shade = Surface(kCanvasW, kCanvasH);
  const int filledW = std::clamp(w, 0, kCanvasW), filledH = std::clamp(h, 0, kCanvasH);
  for (int row = 0; row < filledH; ++row) std::fill_n(shade.row(row), filledW, colour);
  fxAlphaBlend(g.BACK, x, y, w, h, shade, 0, 0, w, h, alpha, kKeyGreen, 0);
}

// A caption of one line at its point size.
LabelControl caption(int x, int y, int w, int points, std::uint32_t colour, std::string text) {
  return overlayCaption(x, y, w, points * 2 + 6, points, colour, std::move(text));
}

std::string valueText(Game& g, int row) {
  const Settings& s = g.comforts->settings();
  switch (row) {
    case 0:
      return std::to_string(s.musicVolume) + "%";
    case 1:
      return std::to_string(s.cueVolume) + "%";
    case kMuteRow:
      return s.mute ? words(g, "开  On", "On") : words(g, "关  Off", "Off");
    case kWindowRow:
      return s.fullScreen ? words(g, "全屏  Full screen", "Full screen")
                          : words(g, "窗口  Window", "Window");
    case kScalingRow:
      return s.scaling == Scaling::Fit ? words(g, "适应屏幕  Fit", "Fit")
                                       : words(g, "整数倍  Whole multiples", "Whole multiples");
    case kMusicRow:
      return s.musicLoops ? words(g, "循环  Loop", "Loop") : words(g, "一次  Once", "Once");
    case kCaptionsRow:
      return kCaptionChoices[int(s.captions)];
    default:
      break;
  }
  if (row == g.options.row && g.options.binding)
    return words(g, "请按键…  Press a key", "Press a key");
  return g.comforts->keyName(keyOf(const_cast<Settings&>(s), row));
}

std::string rowName(Game& g, int row) {
  if (row < kFirstKeyRow) return say(g, kRowNames[row]);
  if (row == kBackRow) return words(g, "返回  Back", "Back");
  const int i = row - kFirstKeyRow;
  return std::string(say(g, kPlayerNames[i / kControls])) + say(g, kControlNames[i % kControls]);
}

void draw(Game& g) {
  const Surface& under = g.options.covered;
  fxSaturation(g.BACK, 0, 0, kCanvasW, kCanvasH, under, 0, 0, kCanvasW, kCanvasH, -70, 0);
  shadeRect(g, 0, 0, kCanvasW, kCanvasH, rgbPixel(0, 0, 24), 120);
  shadeRect(g, kPanelX, kPanelY, kPanelW, kPanelH, rgbPixel(0, 0, 40), 170);
  fxLight(g.BACK, 400, 40, fxRGB(255, 0, 0), 220, 80, 30, 1);
  const int top = g.form.backY;
  auto& labels = g.form.overlay;
  labels.clear();
  labels.push_back(caption(300, top + 22, 300, 24, 0xFFFF00, words(g, "选项  OPTIONS", "OPTIONS")));
  const Settings& s = g.comforts->settings();
  for (int row = 0; row < kRows; ++row) {
    const int y = kRowTop + row * kRowH;
    const bool chosen = row == g.options.row;
    if (chosen)
      shadeRect(g, kPanelX + 10, y - 3, kPanelW - 20, kRowH - 2, rgbPixel(200, 0, 0), 120);
    if (row < kVolumeRows) {
      const int v = row == 0 ? s.musicVolume : s.cueVolume;
      shadeRect(g, kValueX + 60, y + 5, kBarW, 10, rgbPixel(255, 255, 255), 60);
      shadeRect(g, kValueX + 60, y + 5, kBarW * v / 100, 10,
                s.mute ? rgbPixel(128, 128, 128) : rgbPixel(255, 200, 0), 220);
    }
    const std::uint32_t colour = chosen ? 0xFFFFFF : 0xC8C8E6;
    labels.push_back(caption(kNameX, top + y, 300, 11, colour, rowName(g, row)));
    if (row != kBackRow)
      labels.push_back(caption(kValueX, top + y, 230, 11, colour, valueText(g, row)));
  }
  labels.push_back(
      caption(kPanelX + 10, top + kPanelY + kPanelH - 42, kPanelW - 20, 10, 0xFFFF00,
              words(g, "↑↓ 选择 select   ←→ 调整 change   Enter / 开火 fire / 手柄 A：确定 choose",
                    "↑↓ select   ←→ change   Enter / fire / pad A: choose")));
  labels.push_back(caption(kPanelX + 10, top + kPanelY + kPanelH - 22, kPanelW - 20, 10, 0xFFFF00,
                           words(g, "Backspace / O / 手柄 B：返回 back        Esc：退出 quit",
                                 "Backspace / O / pad B: back        Esc: quit")));
}

void closeOptions(Game& g) { g.nextScreen = g.options.returnTo; }

// A click on a row chooses it and works it as Enter would; on a volume, the
// left half of the value turns it down and the right half up.
void clickedRow(Game& g, Presses& p) {
  int x = 0, y = 0;
  if (!g.platform.events.takeClick(x, y)) return;
  y -= g.form.backY;
  if (x < kPanelX || x >= kPanelX + kPanelW || y < kRowTop - 3) return;
  const int row = (y - kRowTop + 3) / kRowH;
  if (row >= kRows) return;
  g.options.row = row;
  if (row < kVolumeRows && x >= kValueX) {
    (x < kValueX + 60 + kBarW / 2 ? p.left : p.right) = true;
  } else {
    p.choose = true;
  }
}

void choose(Game& g, int row) {
  if (row == kBackRow) {
    closeOptions(g);
  } else if (row >= kFirstKeyRow) {
    g.options.binding = true;
  } else {
    Settings s = g.comforts->settings();
    adjust(s, row, 1);
    g.comforts->change(s);
  }
}

}  // namespace

void enterOptions(Game& g) {
  const Screen from = g.screen;
  g.screen = Screen::Options;
  g.options.row = 0;
  g.options.binding = false;
  latchHeld(g);
  g.comforts->takeKeyPress();
  if (from == Screen::Paused) {
    g.options.covered = g.pause.frozen;
  } else {
    // Over the title: its clock, picture and buttons wait as they are.
    freezeClock(g);
    g.options.covered = g.BACK;
    g.options.buttonsShown = g.form.CM1.visible;
    g.form.CM1.visible = g.form.CM2.visible = g.form.CM3.visible = false;
  }
  draw(g);
}

void leaveOptions(Game& g) {
  g.form.overlay.clear();
  g.options.shade = Surface();
  if (g.options.returnTo == Screen::Paused) return;
  thawClock(g);
  g.BACK = g.options.covered;
  g.form.CM1.visible = g.form.CM2.visible = g.form.CM3.visible = g.options.buttonsShown;
}

void optionsStep(Game& g) {
  if (endOnEscOrClose(g)) return;
  Presses p = readPresses(g);
  clickedRow(g, p);
  const int key = g.comforts->takeKeyPress();
  if (g.options.binding) {
    if (p.back) {
      g.options.binding = false;
    } else if (key) {
      Settings s = g.comforts->settings();
      bind(s, g.options.row, key);
      g.comforts->change(s);
      g.options.binding = false;
    }
    draw(g);
    return;
  }
  if (p.up) g.options.row = (g.options.row + kRows - 1) % kRows;
  if (p.down) g.options.row = (g.options.row + 1) % kRows;
  if ((p.left || p.right) && g.options.row < kFirstKeyRow) {
    Settings s = g.comforts->settings();
    adjust(s, g.options.row, p.right ? 1 : -1);
    g.comforts->change(s);
  }
  if (p.choose) choose(g, g.options.row);
  if (p.back) closeOptions(g);
  if (!leavingScreen(g)) draw(g);
}

}  // namespace skyrend
