// The explosion strip, the cloud and the bonus badges.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {

// angle and reach place a puff from the centre as a fraction of the radius, size scales it by the
// radius, heat sets its starting colour, and life is the t after which it is no longer drawn.
struct Puff {
  double angle, reach, size, heat, life;
};

// Fire cools from white through yellow and orange to red, then to smoke.
Rgb fireColour(double heat) {
  // Each band blends between its two end colours; heat 0.65 gives mix(0xFF9A20, 0xFFE890, 0.4).
  if (heat > 0.8) return mix(0xFFE890, 0xFFFDF0, (heat - 0.8) / 0.2);
  if (heat > 0.55) return mix(0xFF9A20, 0xFFE890, (heat - 0.55) / 0.25);
  if (heat > 0.3) return mix(0xC83A10, 0xFF9A20, (heat - 0.3) / 0.25);
  if (heat > 0.12) return mix(0x4A3A32, 0xC83A10, (heat - 0.12) / 0.18);
  return mix(0x5E5A58, 0x4A3A32, heat / 0.12);
}

void explosionFrame(cairo_t* cr, const std::vector<Puff>& puffs, int k) {
  // t runs 0..1 over frames 0..19; grow eases out, so the radius climbs fast early from 8 toward
  // 44.
  const double t = k / 19.0;
  const double grow = 1 - std::pow(1 - t, 2.2);
  const double radius = 8 + 36 * grow;
  // Sparks and debris fly out during the first frames.
  if (k >= 1 && k <= 8) {
    // Reseeded with the same value each frame, the ten sparks keep their directions and only fly
    // farther: yellow through frame 4, dark after.
    Rng rng(5150);
    for (int i = 0; i < 10; ++i) {
      const double a = rng.range(0, 2 * M_PI), d = rng.range(0.8, 1.25) * (14 + k * 5.2);
      setColour(cr, k < 5 ? 0xFFE070 : 0x5A4A40);
      cairo_set_line_width(cr, 2.0);
      cairo_move_to(cr, 50 + std::cos(a) * d * 0.8, 50 + std::sin(a) * d * 0.8);
      cairo_line_to(cr, 50 + std::cos(a) * d, 50 + std::sin(a) * d);
      cairo_stroke(cr);
    }
  }
  for (const Puff& p : puffs) {
    if (t > p.life) continue;  // the cloud breaks up and fades
    // Heat falls with time: p.heat 1.0 at t = 0.5 gives 1.0 - 0.575 + 0.2 = 0.625, orange-yellow.
    const double heat = std::clamp(p.heat - t * 1.15 + 0.2, 0.0, 1.0);
    const double x = 50 + std::cos(p.angle) * p.reach * radius;
    // Outer puffs drift up more, by up to 6 * reach at the end.
    const double y = 50 + std::sin(p.angle) * p.reach * radius - t * 6 * p.reach;
    // After t = 0.7 puffs shrink, to 76% of their size at t = 1.
    const double r = p.size * radius * (t > 0.7 ? 1 - (t - 0.7) * 0.8 : 1);
    const Rgb c = fireColour(heat);
    radialFill(cr, x, y, r * 0.1, r, {{0, shade(c, 1.25)}, {0.7, c}, {1, shade(c, 0.7)}}, -r * 0.3,
               -r * 0.3);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

}  // namespace

Image drawExplosionStrip() {
  Rng rng(1906);
  std::vector<Puff> puffs;
  for (int i = 0; i < 26; ++i) {
    // Puff 0 sits at the centre.
    const double reach = i == 0 ? 0 : rng.range(0.15, 0.75);
    Puff p{rng.range(0, 2 * M_PI), reach, rng.range(0.28, 0.42), 0, 0};
    p.heat = 1.05 - reach * 0.6 + rng.range(-0.1, 0.1);          // hotter at the heart
    // Life is set by creation index before sorting; the first three outlive every frame since t
    // never exceeds 1.
    p.life = i < 3 ? 1.1 : rng.range(0.72, 1.0) - reach * 0.15;  // a last wisp lingers
    puffs.push_back(p);
  }
  // Draw the outer puffs first so the hot heart sits on top.
  std::sort(puffs.begin(), puffs.end(),
            [](const Puff& a, const Puff& b) { return a.reach > b.reach; });
  Canvas cv(2000, 100);
  for (int k = 0; k < 20; ++k) {
    cairo_save(cv.cr());
    // The 98-pixel clip inside each 100-pixel frame leaves a 1-pixel key margin, so puffs never
    // bleed into a neighbour.
    cairo_rectangle(cv.cr(), 100 * k + 1, 1, 98, 98);
    cairo_clip(cv.cr());
    cairo_translate(cv.cr(), 100 * k, 0);
    explosionFrame(cv.cr(), puffs, k);
    cairo_restore(cv.cr());
  }
  return keyedImage(cv, kWhite);
}

Image drawCloud() {
  Canvas cv(256, 256);
  cairo_t* cr = cv.cr();
  Rng rng(7);
  struct Ball {
    double x, y, r;
  };
  std::vector<Ball> balls;
  // A flat base and a heaped top, inside the cell with room to spare.
  for (int i = 0; i < 9; ++i)
    balls.push_back({40 + i * 22 + rng.range(-4, 4), 160 + rng.range(-6, 6), rng.range(24, 32)});
  for (int i = 0; i < 6; ++i)
    balls.push_back({62 + i * 27 + rng.range(-6, 6), 120 + rng.range(-10, 6), rng.range(30, 40)});
  for (int i = 0; i < 3; ++i)
    balls.push_back({90 + i * 38 + rng.range(-6, 6), 84 + rng.range(-8, 8), rng.range(28, 38)});
  // Shadowed underside first, then the lit tops.
  for (const Ball& b : balls) {
    // The shadow layer sits 4 units lower and the lit balls are drawn at 0.96 radius, so a grey
    // rim shows along the underside.
    cairo_arc(cr, b.x, b.y + 4, b.r, 0, 2 * M_PI);
    setColour(cr, 0xA8B4C4);
    cairo_fill(cr);
  }
  for (const Ball& b : balls) {
    radialFill(cr, b.x, b.y, b.r * 0.1, b.r * 1.05, {{0, 0xFFFFFE}, {0.6, 0xF0F4F8}, {1, 0xC4CED8}},
               -b.r * 0.35, -b.r * 0.45);
    cairo_arc(cr, b.x, b.y, b.r * 0.96, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  return keyedImage(cv, kGreen);
}

namespace {

void badge(cairo_t* cr, double cx, double cy, Rgb colour) {
  // A gold rim, then a coloured disc 3 units smaller with its core shifted toward the upper left.
  ellipse(cr, cx, cy, 14.5, 14.5);
  linearFill(cr, cx - 14, cy - 14, cx + 14, cy + 14,
             {{0, 0xFFF0A0}, {0.5, 0xD8A020}, {1, 0x805010}});
  cairo_fill(cr);
  ellipse(cr, cx, cy, 11.5, 11.5);
  radialFill(cr, cx, cy, 1, 12, {{0, shade(colour, 1.5)}, {0.7, colour}, {1, shade(colour, 0.6)}},
             -4, -4);
  cairo_fill(cr);
}

}  // namespace

Image drawBonusBadges() {
  // Three 32-pixel badges stacked, centred at y = 16, 48 and 80.
  Canvas cv(32, 96);
  cairo_t* cr = cv.cr();
  // Speed: a double chevron.
  badge(cr, 16, 16, 0x1E6AD0);
  for (double dx : {-4.5, 2.5}) {
    polygon(cr, {{16 + dx - 2, 9},
                 {16 + dx + 5, 16},
                 {16 + dx - 2, 23},
                 {16 + dx - 5, 23},
                 {16 + dx + 2, 16},
                 {16 + dx - 5, 9}});
    setColour(cr, 0xFFFFFE);
    cairo_fill(cr);
  }
  // Faster shots: a lightning bolt.
  badge(cr, 16, 48, 0xE07010);
  polygon(cr, {{19, 38}, {11, 50}, {16, 50}, {13, 59}, {22, 46}, {17, 46}});
  setColour(cr, 0xFFFFFE);
  fillStroke(cr, 0x703008, 0.8);
  // Extra lives: a heart.
  badge(cr, 16, 80, 0xC81830);
  cairo_new_path(cr);
  cairo_move_to(cr, 16, 88);
  cairo_curve_to(cr, 6, 81, 9, 72, 16, 76);
  cairo_curve_to(cr, 23, 72, 26, 81, 16, 88);
  cairo_close_path(cr);
  setColour(cr, 0xFFFFFE);
  fillStroke(cr, 0x600810, 0.8);
  return keyedImage(cv, kGreen);
}

}  // namespace skyrend::assets
