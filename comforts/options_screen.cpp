#include "comforts/options_screen.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "comforts/pause_screen.h"
#include "services/effects.h"
#include "shell/startup.h"

namespace skyrend {

namespace {

// A row for every setting, then "back".
const std::span<const SettingInfo> kSettingRows = allSettings();
const int kBackRow = int(kSettingRows.size());
const int kRows = kBackRow + 1;

constexpr int kPanelX = 110, kPanelY = 70, kPanelW = 580, kPanelH = 510;
constexpr int kRowTop = 118, kRowH = 23;
constexpr int kNameX = 140, kValueX = 450;
constexpr int kBarW = 120;

bool isKind(int row, SettingKind kind) {
  return row < kBackRow && kSettingRows[std::size_t(row)].kind == kind;
}

const SettingInfo& settingOf(int row) { return kSettingRows[std::size_t(row)]; }

// Keys the screen is worked with: either player's flying keys move and
// change, fire or Enter chooses, Backspace or O goes back. A pad drives the
// same keys.
struct Presses {
  bool up = false, down = false, left = false, right = false, choose = false, back = false;
};

bool pressed(Game& g, int key) { return newlyPressed(g, g.options.held, key); }

bool anyPressed(Game& g, std::initializer_list<int> keys) {
  return anyNewlyPressed(g, g.options.held, keys);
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

// Left or right on a row: a percentage moves by its step, a choice goes
// round its values (two: it flips).
void adjust(Settings& s, int row, int direction) {
  const SettingInfo& info = settingOf(row);
  const int value = info.get(s);
  if (info.kind == SettingKind::Percent) {
    info.set(s, std::clamp(value + direction * info.step, info.min, info.max));
  } else if (info.kind == SettingKind::Choice) {
    const int n = info.choiceCount;
    int at = 0;
    while (at < n && info.choices[std::size_t(at)].value != value) ++at;
    info.set(s, info.choices[std::size_t(((at % n) + direction + n) % n)].value);
  }
}

// A key already held by another control changes places with the old one,
// so no key ever does two things.
void bind(Settings& s, int row, int key) {
  const int mine = settingOf(row).get(s);
  for (int r = 0; r < kBackRow; ++r) {
    if (r != row && isKind(r, SettingKind::Key) && settingOf(r).get(s) == key)
      settingOf(r).set(s, mine);
  }
  settingOf(row).set(s, key);
}

void shadeRect(Game& g, int x, int y, int w, int h, Pixel colour, int alpha) {
  skyrend::shadeRect(g, g.options.shade, x, y, w, h, colour, alpha);
}

// A caption of one line at its point size.
LabelControl caption(int x, int y, int w, int points, std::uint32_t colour, std::string text) {
  return overlayCaption(x, y, w, points * 2 + 6, points, colour, std::move(text));
}

std::string valueText(Game& g, int row) {
  const SettingInfo& info = settingOf(row);
  const int value = info.get(g.comforts->settings());
  switch (info.kind) {
    case SettingKind::Percent:
      return std::to_string(value) + "%";
    case SettingKind::Choice:
      for (const SettingChoice& c : info.choiceList()) {
        if (c.value == value) return words(g, c.shown, c.shownEnglish);
      }
      return "";
    case SettingKind::Key:
      break;
  }
  if (row == g.options.row && g.options.binding)
    return words(g, "请按键…  Press a key", "Press a key");
  return g.comforts->keyName(value);
}

std::string rowName(Game& g, int row) {
  if (row == kBackRow) return words(g, "返回  Back", "Back");
  return words(g, settingOf(row).rowName, settingOf(row).rowNameEnglish);
}

// The volume's bar; grey while the sound is muted.
void drawBar(Game& g, int row, int y) {
  const Settings& s = g.comforts->settings();
  const SettingInfo& info = settingOf(row);
  const int filled = kBarW * (info.get(s) - info.min) / (info.max - info.min);
  shadeRect(g, kValueX + 60, y + 5, kBarW, 10, rgbPixel(255, 255, 255), 60);
  shadeRect(g, kValueX + 60, y + 5, filled, 10,
            s.mute ? rgbPixel(128, 128, 128) : rgbPixel(255, 200, 0), 220);
}

// Said when the settings file cannot be read: the player's changes will not
// outlive this run, and the file is left as it is. The file's name alone
// fits the panel; the whole path was said on stderr at the start.
void addUnwritableNotice(Game& g) {
  const std::filesystem::path file = g.comforts->unwritableSettings();
  if (file.empty()) return;
  g.form.overlay.push_back(
      caption(kPanelX + 10, g.form.backY + kPanelY + 14, kPanelW - 20, 10, 0xFF9040,
              words(g, "设置只保存到本次退出  Settings kept for this run only (",
                    "Settings kept for this run only (") +
                  file.filename().string() + " cannot be read)"));
}

// The picture the panel is drawn over: the screen below as it looks without
// captions of its own (a pause's frame undimmed).
const Surface& backdrop(const Game& g) {
  return g.screens.below() == Screen::Paused ? g.pause.frozen : g.options.covered.picture;
}

void draw(Game& g) {
  dimUnderPanel(g, backdrop(g), g.options.shade, kPanelX, kPanelY, kPanelW, kPanelH, 40);
  const int top = g.form.backY;
  auto& labels = g.form.overlay;
  labels.clear();
  labels.push_back(caption(300, top + 22, 300, 24, 0xFFFF00, words(g, "选项  OPTIONS", "OPTIONS")));
  addUnwritableNotice(g);
  for (int row = 0; row < kRows; ++row) {
    const int y = kRowTop + row * kRowH;
    const bool chosen = row == g.options.row;
    if (chosen)
      shadeRect(g, kPanelX + 10, y - 3, kPanelW - 20, kRowH - 2, rgbPixel(200, 0, 0), 120);
    if (isKind(row, SettingKind::Percent)) drawBar(g, row, y);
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

void closeOptions(Game& g) { g.screens.pop(); }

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
  if (isKind(row, SettingKind::Percent) && x >= kValueX) {
    (x < kValueX + 60 + kBarW / 2 ? p.left : p.right) = true;
  } else {
    p.choose = true;
  }
}

void choose(Game& g, int row) {
  if (row == kBackRow) {
    closeOptions(g);
  } else if (isKind(row, SettingKind::Key)) {
    g.options.binding = true;
  } else {
    Settings s = g.comforts->settings();
    adjust(s, row, 1);
    g.comforts->change(s);
  }
}

}  // namespace

// The screen below waits as it is, its clock stopped, and comes back exactly
// as it was: its picture, captions and buttons.
void enterOptions(Game& g) {
  g.options.row = 0;
  g.options.binding = false;
  latchHeld(g);
  g.platform.events.takeKeyPress();
  freezeClock(g);
  coverScreen(g, g.options.covered);
  draw(g);
}

void leaveOptions(Game& g) {
  g.options.shade = Surface();
  thawClock(g);
  uncoverScreen(g, g.options.covered);
}

void optionsStep(Game& g) {
  if (endOnEscOrClose(g)) return;
  Presses p = readPresses(g);
  const int key = g.platform.events.takeKeyPress();
  if (g.options.binding) {
    // Waiting for the chosen row's key: a click anywhere gives up waiting,
    // as Backspace does, and chooses no other row, so a key can only ever
    // land on a key's row.
    int x = 0, y = 0;
    if (p.back || g.platform.events.takeClick(x, y)) {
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
  clickedRow(g, p);
  if (p.up) g.options.row = (g.options.row + kRows - 1) % kRows;
  if (p.down) g.options.row = (g.options.row + 1) % kRows;
  if ((p.left || p.right) && g.options.row != kBackRow) {
    Settings s = g.comforts->settings();
    adjust(s, g.options.row, p.right ? 1 : -1);
    g.comforts->change(s);
  }
  if (p.choose) choose(g, g.options.row);
  if (p.back) closeOptions(g);
  if (!leavingScreen(g)) draw(g);
}

}  // namespace skyrend
