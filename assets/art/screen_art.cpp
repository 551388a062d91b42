// Title picture, key help, banners, the defeat background, the logo and the
// title buttons.
#include <cmath>

#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {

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

Image drawKeyHelp() {
  Canvas cv(380, 380);
  cairo_t* cr = cv.cr();
  roundedRect(cr, 6, 6, 368, 368, 20);
  linearFill(cr, 0, 6, 0, 374, {{0, 0x203458}, {1, 0x0C1428}});
  cairo_fill_preserve(cr);
  setColour(cr, 0xE8B040);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  plainText(cr, "操作说明  CONTROLS", kCjkFont, 24, true, 190, 46, Align::Centre, 0xFFE090);
  cairo_rectangle(cr, 30, 58, 320, 1.5);
  setColour(cr, 0xE8B040, 0.7);
  cairo_fill(cr);

  // Player 1: arrows to move, Ctrl to fire.
  plainText(cr, "玩家一  PLAYER 1", kCjkFont, 17, true, 30, 88, Align::Left, 0x9ACBFF);
  const double k = 30;
  arrowKey(cr, 30 + k + 2, 98, k, 0);
  arrowKey(cr, 30, 98 + k + 4, k, -M_PI / 2);
  arrowKey(cr, 30 + k + 2, 98 + k + 4, k, M_PI);
  arrowKey(cr, 30 + 2 * k + 4, 98 + k + 4, k, M_PI / 2);
  plainText(cr, "移动 MOVE", kCjkFont, 15, false, 135, 140, Align::Left, 0xF0F0F0);
  keycap(cr, 236, 116, 52, 30, "Ctrl");
  plainText(cr, "开火 FIRE", kCjkFont, 15, false, 262, 166, Align::Centre, 0xF0F0F0);

  // Player 2: W A S D to move, J to fire.
  plainText(cr, "玩家二  PLAYER 2", kCjkFont, 17, true, 30, 200, Align::Left, 0xF0C878);
  keycap(cr, 30 + k + 2, 210, k, k, "W");
  keycap(cr, 30, 210 + k + 4, k, k, "A");
  keycap(cr, 30 + k + 2, 210 + k + 4, k, k, "S");
  keycap(cr, 30 + 2 * k + 4, 210 + k + 4, k, k, "D");
  plainText(cr, "移动 MOVE", kCjkFont, 15, false, 135, 252, Align::Left, 0xF0F0F0);
  keycap(cr, 247, 228, 30, 30, "J");
  plainText(cr, "开火 FIRE", kCjkFont, 15, false, 262, 278, Align::Centre, 0xF0F0F0);

  cairo_rectangle(cr, 30, 292, 320, 1.5);
  setColour(cr, 0xE8B040, 0.7);
  cairo_fill(cr);
  keycap(cr, 30, 298, 36, 24, "Esc");
  plainText(cr, "退出 QUIT", kCjkFont, 12, false, 72, 316, Align::Left, 0xF0F0F0);
  keycap(cr, 144, 298, 24, 24, "P");
  plainText(cr, "暂停 PAUSE", kCjkFont, 12, false, 174, 316, Align::Left, 0xF0F0F0);
  keycap(cr, 254, 298, 24, 24, "O");
  plainText(cr, "选项 OPTIONS", kCjkFont, 12, false, 284, 316, Align::Left, 0xF0F0F0);

  // A pad drives its player the same way: the first pad player 1's.
  plainText(cr, "手柄 PAD", kCjkFont, 13, true, 30, 342, Align::Left, 0x9ACBFF);
  plainText(cr, "十字键/摇杆 移动 MOVE   A/X/RT 开火 FIRE", kCjkFont, 11, false, 100, 342,
            Align::Left, 0xF0F0F0);
  plainText(cr, "Start 单人/暂停  B 双人  Back 说明  Y 选项  按住 Back 退出", kCjkFont, 11,
            false, 30, 362, Align::Left, 0xF0F0F0);
  return keyedImage(cv, kWhite);
}

Image drawNewStageBanner() { return banner("NEXT STAGE", "进入下一关", 0x2A4C88, 0x0E1A38); }

// Closes both the victory and the game-over screen, so it says neither.
Image drawEndBanner() { return banner("THE END", "游戏结束", 0x7A1A1A, 0x2A0608); }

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
  roundedRect(cr, 6, 6, 138, 18, 5);
  setColour(cr, 0xFFFFFF, 0.16);
  cairo_fill(cr);
  plainText(cr, chinese[which - 1], kCjkFont, 17, true, 75, 24, Align::Centre, 0xFFFFFF);
  plainText(cr, english[which - 1], kLatinFont, 11.5, true, 75, 40, Align::Centre, 0x000000);
  return flatImage(cv, 0x000000);
}

}  // namespace skyrend::assets
