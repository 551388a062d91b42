// The scrolling stage map with the two status labels, and the cloud.
#include "play/scenery.h"

#include <charconv>
#include <string>
#include <string_view>

#include "shell/drawing.h"
#include "shell/stages.h"

namespace skyrend {

namespace {

constexpr int kMapW = 2048;
constexpr int kMapH = 600;
constexpr double kMapSpeed = 0.05;    // px/ms, leftwards
constexpr double kCloudSpeed = 0.12;  // px/ms, leftwards
constexpr int kCloudCell = 256;

// The map of the stage being played; a stage without one draws none.
const Surface* currentMap(Game& g) {
  const std::optional<Pic> map = stageRow(g.Stage).map;
  return map ? &g.pics[*map] : nullptr;
}

// The status line's words by the captions setting; '#' stands for the
// number. Both languages need a wider stage label.
struct StatusWords {
  std::string_view stage, lives;
  int stageW;
};
constexpr StatusWords kStatusWords[] = {
    {"第  #  关", "飞机生命： #", 100},
    {"Stage #", "Lives: #", 100},
    {"第 # 关  Stage #", "飞机生命 Lives： #", 150},
};

// Rebuilt in the caption's own storage, which is kept from frame to frame, so
// play allocates nothing for its labels.
void setCaption(std::string& caption, std::string_view pattern, int number) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  caption.clear();
  for (const char c : pattern) {
    if (c == '#')
      caption.append(digits, end);
    else
      caption.push_back(c);
  }
}

}  // namespace

void SCROLLMAP(Game& g) {
  if (const Surface* map = currentMap(g)) {
    // Two copies side by side: with MapX in -2048..0 they cover the canvas,
    // so it never needs clearing.
    fxBitBlt(g.BACK, CLng(g.MapX), CLng(g.MapY), kMapW, kMapH, *map, 0, 0, SRCCOPY);
    fxBitBlt(g.BACK, CLng(g.MapX + kMapW), CLng(g.MapY), kMapW, kMapH, *map, 0, 0, SRCCOPY);
  }
  g.MapX = static_cast<Single>(g.MapX - g.FrameMs * kMapSpeed);
  // Set back to 0, not moved on by 2048: the map jumps by what lay beyond.
  if (g.MapX < -kMapW) g.MapX = 0;
  const StatusWords& words = kStatusWords[int(g.comforts->settings().captions)];
  setCaption(g.form.LABEL1.caption, words.stage, g.Stage);
  setCaption(g.form.Label3.caption, words.lives, g.Lives);
  g.form.LABEL1.w = words.stageW;
}

void cloudOverlay(Game& g) {
  const Surface& cloud = g.pics[Pic::Cloud];
  switch (stageRow(g.Stage).cloud) {
    case CloudLook::Translucent:
      fxAlphaBlend(g.BACK, CLng(g.CloudX), CLng(g.CloudY), kCloudCell, kCloudCell, cloud, 0, 0,
                   kCloudCell, kCloudCell, 210, kKeyGreen, 0);
      break;
    case CloudLook::Keyed:
      drawKeyedRotate(g.BACK, CLng(g.CloudX), CLng(g.CloudY), cloud, 0, 0, kCloudCell, kCloudCell,
                      0, kKeyGreen);
      break;
    case CloudLook::Hidden:
      break;
  }
  // The cloud drifts and wraps in every stage, seen or not, so each wrap
  // draws a new height.
  g.CloudX = static_cast<Single>(g.CloudX - g.FrameMs * kCloudSpeed);
  if (g.CloudX < -450) {
    g.CloudX = 930;
    const Single r = g.Rnd();
    g.CloudY = static_cast<Single>(Int(r * 200.0 + 70));
  }
}

}  // namespace skyrend
