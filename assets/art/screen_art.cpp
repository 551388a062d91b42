// Title picture, key help, banners, the defeat background, the logo and the
// title buttons.
#include <cmath>

#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {

constexpr Rgb kButtonPlate = 0x3A0A06;

// Soft layered cloud bank along y, lit from above.
void cloudBank(cairo_t* cr, Rng& rng, double y, double size, Rgb lit, Rgb dark, double alpha) {
  for (double x = -40; x < 860; x += size * rng.range(0.35, 0.6)) {
    const double r = size * rng.range(0.6, 1.1);
    const double cy = y + rng.range(-size * 0.3, size * 0.3);
    radialFill(cr, x, cy, r * 0.1, r,
               {{0, lit, alpha},
                {0.55, mix(lit, dark, 0.35), alpha},
                {0.85, dark, alpha * 0.7},
                {1, dark, 0.0}},
               0, -r * 0.5);
    cairo_arc(cr, x, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// A jet seen from below against the sky, nose along +x, with its trail.
void jetSilhouette(cairo_t* cr, double x, double y, double scale, double angle, Rgb colour) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, scale, scale);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, -30, 5 * s);
    cairo_line_to(cr, -260, 4 * s);
    cairo_line_to(cr, -260, 6 * s);
    cairo_close_path(cr);
    linearFill(cr, -30, 0, -260, 0, {{0, 0xFFFFFF, 0.8}, {1, 0xFFFFFF, 0.0}});
    cairo_fill(cr);
  }
  mirroredPolygon(cr, {{40, 0},
                       {20, 4},
                       {4, 6},
                       {-10, 30},
                       {-18, 30},
                       {-14, 6},
                       {-26, 5},
                       {-36, 16},
                       {-42, 16},
                       {-40, 4}});
  setColour(cr, colour);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Letters with a metallic face, a dark rim and a drop shadow.
void heroText(cairo_t* cr, const char* text, double x, double y, double size, Rgb top, Rgb bottom,
              Rgb rim) {
  setFont(cr, kLatinFont, size, true);
  cairo_save(cr);
  textPath(cr, text, x + size * 0.05, y + size * 0.06, Align::Centre);
  setColour(cr, 0x000000, 0.5);
  cairo_fill(cr);
  cairo_restore(cr);
  textPath(cr, text, x, y, Align::Centre);
  setColour(cr, rim);
  cairo_set_line_width(cr, size * 0.09);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  linearFill(cr, 0, y - size * 0.75, 0, y,
             {{0, shade(top, 1.3)}, {0.48, top}, {0.52, bottom}, {1, shade(bottom, 1.25)}});
  cairo_fill(cr);
}

void plainText(cairo_t* cr, const char* text, const char* family, double size, bool bold, double x,
               double y, Align align, Rgb colour) {
  setFont(cr, family, size, bold);
  textPath(cr, text, x, y, align);
  setColour(cr, colour);
  cairo_fill(cr);
}

// A banner plate filling most of a 324×94 picture, white around it.
void plate(cairo_t* cr, Rgb top, Rgb bottom, Rgb rim) {
  roundedRect(cr, 6, 6, 312, 82, 16);
  linearFill(cr, 0, 6, 0, 88, {{0, top}, {1, bottom}});
  cairo_fill_preserve(cr);
  setColour(cr, rim);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  roundedRect(cr, 13, 13, 298, 68, 11);
  setColour(cr, shade(rim, 0.7), 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

Image banner(const char* big, const char* small, Rgb top, Rgb bottom) {
  Canvas cv(324, 94);
  cairo_t* cr = cv.cr();
  plate(cr, top, bottom, 0xE8B040);
  heroText(cr, big, 162, 56, 38, 0xFFE890, 0xE09020, 0x2A1404);
  plainText(cr, small, kCjkFont, 15, false, 162, 77, Align::Centre, 0xF4F0E8);
  return keyedImage(cv, kWhite);
}

// A keyboard key with its legend.
void keycap(cairo_t* cr, double x, double y, double w, double h, const char* legend) {
  roundedRect(cr, x, y + 2, w, h, 4);
  setColour(cr, 0x0A0C10);
  cairo_fill(cr);
  roundedRect(cr, x, y, w, h, 4);
  linearFill(cr, 0, y, 0, y + h, {{0, 0xF4F4F0}, {1, 0xB8BCC4}});
  fillStroke(cr, 0x30343C, 1.0);
  plainText(cr, legend, kCjkFont, h * 0.5, true, x + w / 2, y + h * 0.68, Align::Centre, 0x202428);
}

void arrowKey(cairo_t* cr, double x, double y, double s, double angle) {
  keycap(cr, x, y, s, s, "");
  cairo_save(cr);
  cairo_translate(cr, x + s / 2, y + s / 2);
  cairo_rotate(cr, angle);
  polygon(cr, {{0, -s * 0.28}, {s * 0.24, s * 0.12}, {-s * 0.24, s * 0.12}});
  setColour(cr, 0x202428);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

Image drawTitle() {
  Canvas cv(800, 600);
  cairo_t* cr = cv.cr();
  // Dusk sky: deep blue above, a warm glow along the horizon.
  cairo_rectangle(cr, 0, 0, 800, 600);
  linearFill(cr, 0, 0, 0, 600,
             {{0, 0x14234A}, {0.35, 0x2C4C80}, {0.62, 0x8A6A8A}, {0.78, 0xD88A5A}, {1, 0xE8B070}});
  cairo_fill(cr);
  radialFill(cr, 560, 470, 10, 300, {{0, 0xFFE8B0, 0.9}, {0.2, 0xFFC070, 0.5}, {1, 0xFF9040, 0.0}});
  cairo_rectangle(cr, 0, 0, 800, 600);
  cairo_fill(cr);
  Rng rng(1);
  for (int i = 0; i < 60; ++i) {  // the first stars
    const double x = rng.range(0, 800), y = rng.range(0, 170);
    cairo_arc(cr, x, y, rng.range(0.6, 1.4), 0, 2 * M_PI);
    setColour(cr, 0xFFFFFF, rng.range(0.3, 0.8));
    cairo_fill(cr);
  }
  cloudBank(cr, rng, 400, 46, 0xF0C8A8, 0x7A5A78, 0.55);
  cloudBank(cr, rng, 470, 60, 0xF8D0A8, 0x6A4A68, 0.8);
  cloudBank(cr, rng, 560, 80, 0xE8B898, 0x4A3450, 0.95);
  // Two jets climbing away with their trails.
  jetSilhouette(cr, 250, 330, 1.2, -0.32, 0x1A1E2A);
  jetSilhouette(cr, 330, 390, 0.9, -0.30, 0x1A1E2A);
  jetSilhouette(cr, 700, 240, 0.55, -0.2, 0x2A2A3A);
  // The name.
  heroText(cr, "SKYREND", 400, 170, 112, 0xE8F0FF, 0x6A88B8, 0x0A1020);
  cairo_rectangle(cr, 210, 196, 380, 2);
  setColour(cr, 0xFFD080, 0.9);
  cairo_fill(cr);
  plainText(cr, "第3代   AIR  COMBAT", kCjkFont, 26, false, 400, 232, Align::Centre, 0xFFE8C0);
  return flatImage(cv, 0x000000);
}

namespace {

// Every word of the key help, in one language or in two.
struct KeyHelpWords {
  const char* title;
  const char* player1;
  const char* player2;
  const char* move;
  const char* fire;
  const char* starts;
  const char* fullGame;
  const char* oneLife;
  const char* quit;
  const char* pause;
  const char* options;
  const char* online;
  const char* pad;
  const char* padPlay;
  const char* padMenu;
};

const KeyHelpWords kBothLanguages = {
    "操作说明  CONTROLS",
    "玩家一  PLAYER 1",
    "玩家二  PLAYER 2",
    "移动 MOVE",
    "开火 FIRE",
    "开始 START",
    "完整游戏 FULL GAME：100 / 200 命 LIVES",
    "一命挑战 ONE-LIFE CHALLENGE：中弹即结束",
    "退出 QUIT",
    "暂停 PAUSE",
    "选项 OPTIONS",
    "联机 ONLINE（手柄 LB）",
    "手柄 PAD",
    "十字键/摇杆 移动 MOVE   A/X/RT 开火 FIRE",
    "Start 单人一命/暂停  B 双人一命  Back 说明  Y 选项  按住 Back 退出",
};

const KeyHelpWords kEnglish = {
    "CONTROLS",
    "PLAYER 1",
    "PLAYER 2",
    "MOVE",
    "FIRE",
    "START",
    "Full game: 100 / 200 lives",
    "One-life challenge: the first hit ends it",
    "QUIT",
    "PAUSE",
    "OPTIONS",
    "ONLINE (pad LB)",
    "PAD",
    "D-pad / stick: move   A / X / RT: fire",
    "Start/B: one-life, 1/2 players  Back: help  Y: options",
};

// One player's block: four movement keys, the fire key and their words.
void playerKeys(cairo_t* cr, double top, const char* heading, Rgb headingColour,
                const char* const keys[4], const char* fireKey, double fireW,
                const KeyHelpWords& words) {
  const double k = 26;
  plainText(cr, heading, kCjkFont, 16, true, 30, top, Align::Left, headingColour);
  const double row1 = top + 8, row2 = row1 + k + 3;
  const double at[4][2] = {
      {30 + k + 2, row1}, {30, row2}, {30 + k + 2, row2}, {30 + 2 * k + 4, row2}};
  const double turns[4] = {0, -M_PI / 2, M_PI, M_PI / 2};
  for (int i = 0; i < 4; ++i) {
    if (keys)
      keycap(cr, at[i][0], at[i][1], k, k, keys[i]);
    else
      arrowKey(cr, at[i][0], at[i][1], k, turns[i]);
  }
  plainText(cr, words.move, kCjkFont, 14, false, 124, row2 + 17, Align::Left, 0xF0F0F0);
  keycap(cr, 262 - fireW / 2, row1 + 10, fireW, 28, fireKey);
  plainText(cr, words.fire, kCjkFont, 14, false, 262, row2 + k + 1, Align::Centre, 0xF0F0F0);
}

// A small title button, as the menu shows them, beside the words for what
// it starts.
void buttonChip(cairo_t* cr, double x, double y) {
  roundedRect(cr, x, y, 44, 20, 4);
  linearFill(cr, 0, y, 0, y + 20, {{0, 0xE8402C}, {1, 0x8A140C}});
  fillStroke(cr, 0xFFB050, 1.5);
}

void divider(cairo_t* cr, double y) {
  cairo_rectangle(cr, 30, y, 320, 1.5);
  setColour(cr, 0xE8B040, 0.7);
  cairo_fill(cr);
}

Image keyHelp(const KeyHelpWords& words) {
  Canvas cv(380, 380);
  cairo_t* cr = cv.cr();
  roundedRect(cr, 6, 6, 368, 368, 20);
  linearFill(cr, 0, 6, 0, 374, {{0, 0x203458}, {1, 0x0C1428}});
  cairo_fill_preserve(cr);
  setColour(cr, 0xE8B040);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  plainText(cr, words.title, kCjkFont, 22, true, 190, 40, Align::Centre, 0xFFE090);
  divider(cr, 50);

  // Player 1: arrows to move, Ctrl to fire; player 2: W A S D and J.
  playerKeys(cr, 68, words.player1, 0x9ACBFF, nullptr, "Ctrl", 52, words);
  const char* const wasd[4] = {"W", "A", "S", "D"};
  playerKeys(cr, 152, words.player2, 0xF0C878, wasd, "J", 30, words);

  // What each way of starting gives: the keys keep no lives at all, which a
  // player must know before pressing them.
  divider(cr, 224);
  plainText(cr, words.starts, kCjkFont, 13, true, 30, 241, Align::Left, 0x9ACBFF);
  buttonChip(cr, 30, 246);
  plainText(cr, words.fullGame, kCjkFont, 12, false, 84, 261, Align::Left, 0xF0F0F0);
  keycap(cr, 30, 270, 20, 20, "1");
  keycap(cr, 54, 270, 20, 20, "2");
  plainText(cr, words.oneLife, kCjkFont, 12, false, 84, 285, Align::Left, 0xFFD070);

  // The comfort keys in two columns of two.
  divider(cr, 297);
  keycap(cr, 30, 302, 34, 20, "Esc");
  plainText(cr, words.quit, kCjkFont, 12, false, 70, 317, Align::Left, 0xF0F0F0);
  keycap(cr, 180, 302, 20, 20, "P");
  plainText(cr, words.pause, kCjkFont, 12, false, 206, 317, Align::Left, 0xF0F0F0);
  keycap(cr, 44, 325, 20, 20, "O");
  plainText(cr, words.options, kCjkFont, 12, false, 70, 340, Align::Left, 0xF0F0F0);
  keycap(cr, 180, 325, 20, 20, "N");
  plainText(cr, words.online, kCjkFont, 12, false, 206, 340, Align::Left, 0xF0F0F0);

  // A pad drives its player the same way: the first pad player 1's.
  plainText(cr, words.pad, kCjkFont, 12, true, 30, 356, Align::Left, 0x9ACBFF);
  plainText(cr, words.padPlay, kCjkFont, 11, false, 90, 356, Align::Left, 0xF0F0F0);
  plainText(cr, words.padMenu, kCjkFont, 11, false, 30, 368, Align::Left, 0xF0F0F0);
  return keyedImage(cv, kWhite);
}

}  // namespace

Image drawKeyHelp() { return keyHelp(kBothLanguages); }
Image drawEnglishKeyHelp() { return keyHelp(kEnglish); }

Image drawNewStageBanner() { return banner("NEXT STAGE", "进入下一关", 0x2A4C88, 0x0E1A38); }

namespace {

// Closes both the victory and the game-over screen, so it says neither; its
// last line says how to go on from there.
Image endBanner(const char* small, const char* goOn) {
  Canvas cv(324, 94);
  cairo_t* cr = cv.cr();
  plate(cr, 0x7A1A1A, 0x2A0608, 0xE8B040);
  heroText(cr, "THE END", 162, small ? 42 : 48, 30, 0xFFE890, 0xE09020, 0x2A1404);
  if (small) plainText(cr, small, kCjkFont, 12, false, 162, 58, Align::Centre, 0xF4F0E8);
  plainText(cr, goOn, kCjkFont, 11.5, true, 162, 76, Align::Centre, 0xFFE090);
  return keyedImage(cv, kWhite);
}

}  // namespace

Image drawEndBanner() { return endBanner("游戏结束", "Enter 再玩一次 play again · Esc 退出 quit"); }
Image drawEnglishEndBanner() {
  return endBanner(nullptr, "Enter or click: play again · Esc: quit");
}

Image drawDefeatBackground() {
  Canvas cv(800, 600);
  cairo_t* cr = cv.cr();
  cairo_rectangle(cr, 0, 0, 800, 600);
  linearFill(cr, 0, 0, 0, 600,
             {{0, 0x0E0606}, {0.45, 0x3A1410}, {0.75, 0x8A2E14}, {0.86, 0xC8501A}, {1, 0x301008}});
  cairo_fill(cr);
  Rng rng(66);
  // Smoke columns leaning with the wind.
  for (int i = 0; i < 7; ++i) {
    const double x0 = rng.range(40, 760);
    for (int p = 0; p < 40; ++p) {
      const double t = p / 39.0;
      const double x = x0 + t * 120 + rng.range(-10, 10), y = 500 - t * 460, r = 18 + t * 50;
      radialFill(cr, x, y, 0, r, {{0, 0x1A1412, 0.3 - t * 0.18}, {1, 0x1A1412, 0.0}});
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  // A broken skyline of ruins and burning wrecks on the ground.
  cairo_move_to(cr, 0, 600);
  double x = 0;
  while (x < 800) {
    const double w = rng.range(20, 60), h = rng.range(470, 540);
    cairo_line_to(cr, x, h);
    cairo_line_to(cr, x + w * rng.range(0.3, 0.7), h - rng.range(0, 20));
    cairo_line_to(cr, x + w, h + rng.range(0, 20));
    x += w;
  }
  cairo_line_to(cr, 800, 600);
  cairo_close_path(cr);
  setColour(cr, 0x120A08);
  cairo_fill(cr);
  for (int i = 0; i < 9; ++i) {
    const double fx = rng.range(20, 780), fy = rng.range(520, 580), r = rng.range(14, 30);
    radialFill(cr, fx, fy, 0, r * 2.5, {{0, 0xFF8020, 0.5}, {1, 0xFF4010, 0.0}});
    cairo_arc(cr, fx, fy, r * 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, fx - r * 0.6, fy);
    cairo_curve_to(cr, fx - r * 0.5, fy - r, fx - r * 0.1, fy - r * 1.4, fx, fy - r * 1.8);
    cairo_curve_to(cr, fx + r * 0.2, fy - r, fx + r * 0.6, fy - r * 0.8, fx + r * 0.6, fy);
    cairo_close_path(cr);
    linearFill(cr, 0, fy, 0, fy - r * 1.8, {{0, 0xFFF0A0}, {0.4, 0xFFA030}, {1, 0xC02808}});
    cairo_fill(cr);
  }
  // A wrecked wing sticking out of the ground.
  polygon(cr, {{520, 560}, {600, 470}, {616, 476}, {560, 566}});
  setColour(cr, 0x2A2624);
  fillStroke(cr, 0x0A0808, 1.5);
  return flatImage(cv, 0x000000);
}

Image drawLogo() {
  Canvas cv(324, 94);
  cairo_t* cr = cv.cr();
  plainText(cr, "SKYREND", kLatinFont, 48, true, 162, 50, Align::Centre, 0x000000);
  cairo_rectangle(cr, 40, 59, 244, 1.5);
  setColour(cr, 0x000000);
  cairo_fill(cr);
  plainText(cr, "第3代  ·  空中决战  AIR COMBAT", kCjkFont, 15, false, 162, 82, Align::Centre,
            0x000000);
  return flatImage(cv, kWhite);
}

// The English line stands on a dark plate of one colour, white and tall
// enough (capitals 11 px and more) to read at a glance even when the window
// is scaled down; the Chinese line keeps the red face above it.
Image drawButtonFace(int which) {
  const char* chinese[3] = {"单人游戏", "双人游戏", "游戏说明"};
  const char* english[3] = {"SINGLE GAME", "DOUBLE GAME", "GAME HELP"};
  Canvas cv(150, 50);
  cairo_t* cr = cv.cr();
  cairo_rectangle(cr, 0, 0, 150, 50);
  linearFill(cr, 0, 0, 0, 50, {{0, 0xFFB050}, {1, 0xD86A10}});
  cairo_fill(cr);
  roundedRect(cr, 4, 4, 142, 42, 6);
  linearFill(cr, 0, 4, 0, 46, {{0, 0xE8402C}, {0.5, 0xC02418}, {1, 0x8A140C}});
  cairo_fill(cr);
  roundedRect(cr, 6, 6, 138, 12, 5);
  setColour(cr, 0xFFFFFF, 0.16);
  cairo_fill(cr);
  plainText(cr, chinese[which - 1], kCjkFont, 15, true, 75, 20, Align::Centre, 0xFFFFFF);
  cairo_rectangle(cr, 8, 25, 134, 19);
  setColour(cr, kButtonPlate);
  cairo_fill(cr);
  plainText(cr, english[which - 1], kLatinFont, 16, true, 75, 40.5, Align::Centre, 0xFFFFFF);
  return flatImage(cv, 0x000000);
}

}  // namespace skyrend::assets
