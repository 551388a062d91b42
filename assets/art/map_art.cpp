// Stage maps seen from straight above, 2048×600. The game lays two copies
// side by side, so every map repeats exactly across its left and right
// edges: the terrain comes from noise that wraps every 2048 pixels, and every
// drawn feature is drawn again one map width to each side.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {

constexpr int kW = 2048;
constexpr int kH = 600;
constexpr double kCell = 128.0;  // base noise lattice: 16 cells across the map

// Whole waves per map width, or the left and right edges would not meet.
constexpr double wavesAcross(int waves) { return waves * 2 * M_PI / kW; }
// 18 whole waves across 2048 pixels, about 114 pixels per ripple.
constexpr double kRippleX = wavesAcross(18);  // dune ripples
constexpr double kSwellX = wavesAcross(16);   // long sea swell

// Height field covering the whole map. The non-const at indexes directly and is meant for filling
// in range. The const at wraps x around the map width and clamps y, so reads past any edge stay
// valid.
struct Field {
  std::vector<float> v = std::vector<float>(std::size_t(kW) * kH);
  float& at(int x, int y) { return v[std::size_t(y) * kW + x]; }
  float at(int x, int y) const {
    // The double modulo also wraps negatives: x = −1 gives 2047.
    x = (x % kW + kW) % kW;
    y = std::clamp(y, 0, kH - 1);
    return v[std::size_t(y) * kW + x];
  }
};

Field fbmField(std::uint64_t seed, double scale, int octaves, double gain = 0.5) {
  Field f;
  // The number of noise lattice cells across the map, which is also the noise period: scale 2
  // gives 2048 / 256 = 8, and scale 0.125 gives 128. The sample coordinate x / (kCell·scale) runs
  // from 0 up to exactly that period, so the field meets itself at the wrap.
  const int period = int(kW / (kCell * scale));
  Noise n(seed, period);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x)
      f.at(x, y) = float(n.fbm(x / (kCell * scale), y / (kCell * scale), octaves, gain));
  }
  return f;
}

// Light from the upper left; 1 is flat ground.
double hillshade(const Field& h, int x, int y, double relief) {
  // Central differences. Through the const at, edge pixels read their neighbours across the wrap
  // in x or repeat the edge row in y.
  const double dx = h.at(x + 1, y) - h.at(x - 1, y);
  const double dy = h.at(x, y + 1) - h.at(x, y - 1);
  // Slopes rising to the right or downward face away from the light and darken. relief sets how
  // strongly, and the result stays within 0.45–1.55.
  return std::clamp(1.0 - (dx + dy) * relief, 0.45, 1.55);
}

// Draws once and once more a map width to each side, so features that cross
// an edge come back in on the other.
void wrapped(cairo_t* cr, const std::function<void()>& draw) {
  // Each pass runs inside save/restore, so the translations do not add up and each call of draw
  // starts untranslated. draw must build and use up its own path.
  for (int dx : {-kW, 0, kW}) {
    cairo_save(cr);
    cairo_translate(cr, dx, 0);
    draw();
    cairo_restore(cr);
  }
}

void overlay(Image& img, const Canvas& layer) {
  // Flushes cairo's pending drawing before the pixels are read.
  cairo_surface_flush(layer.surface());
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const auto [c, a] = layer.pixel(x, y);
      // Fully transparent pixels are skipped. Other pixels blend the layer colour over the terrain
      // by alpha / 255, so translucent strokes tint the ground rather than replace it.
      if (a > 0) img.at(x, y) = mix(img.at(x, y), c, a / 255.0);
    }
  }
}

// A winding line that closes on itself across the wrap: y as a sum of sines
// whose periods divide the map width.
double windingY(double x, double base, double amp, int seed) {
  // t runs from 0 to 2π across the map, and with whole frequencies 2, 5 and 11 the line has the
  // same height at x = 0 and x = kW. The weights add up to 1.05, so y stays within 1.05·amp of
  // base. For example, base 380 and amp 70 give 306.5 to 453.5.
  const double t = x / kW * 2 * M_PI;
  return base + amp * (0.6 * std::sin(t * 2 + seed) + 0.3 * std::sin(t * 5 + seed * 1.7) +
                       0.15 * std::sin(t * 11 + seed * 2.3));
}

void windingPath(cairo_t* cr, double base, double amp, int seed) {
  cairo_new_path(cr);
  // Traces 257 points at 8-pixel steps, ending exactly at kW. cairo treats the first line_to on an
  // empty path as a move_to.
  for (int x = 0; x <= kW; x += 8) cairo_line_to(cr, x, windingY(x, base, amp, seed));
}

void road(cairo_t* cr, double base, double amp, int seed, Rgb colour, double width, bool dashed) {
  // Draws in layers on one preserved path: a darker casing 2 pixels wider at 0.8 alpha, the road
  // on top, then an optional dashed centre line. The dash is cleared afterwards so later strokes
  // are solid.
  wrapped(cr, [&] {
    windingPath(cr, base, amp, seed);
    setColour(cr, shade(colour, 0.6), 0.8);
    cairo_set_line_width(cr, width + 2);
    cairo_stroke_preserve(cr);
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    if (dashed) {
      cairo_set_dash(cr, std::array<double, 2>{10, 10}.data(), 2, 0);
      setColour(cr, 0xF0E8C0, 0.8);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    // Drops the path still kept after the solid strokes when no dashes were drawn.
    cairo_new_path(cr);
  });
}

// A cluster of roofs around (x, y).
void town(cairo_t* cr, Rng& rng, double x, double y, int houses, bool lit) {
  // Roofs are scattered within ±40 by ±26 pixels of the centre, and each is 7–14 by 6–11 pixels.
  for (int i = 0; i < houses; ++i) {
    const double hx = x + rng.range(-40, 40), hy = y + rng.range(-26, 26);
    const double w = rng.range(7, 14), h = rng.range(6, 11);
    wrapped(cr, [&] {
      // At night a house is a soft glow of radius 14 with a small bright window. By day it is a
      // shadow offset by 2 pixels, the roof, and a lighter upper half.
      if (lit) {
        radialFill(cr, hx, hy, 0, 14, {{0, 0xFFC060, 0.55}, {1, 0xFF9020, 0.0}});
        cairo_arc(cr, hx, hy, 14, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_rectangle(cr, hx - 1.5, hy - 1.5, 3, 3);
        setColour(cr, 0xFFF0B0);
        cairo_fill(cr);
      } else {
        cairo_rectangle(cr, hx + 2, hy + 2, w, h);
        setColour(cr, 0x000000, 0.3);
        cairo_fill(cr);
        cairo_rectangle(cr, hx, hy, w, h);
        setColour(cr, rng.uniform() < 0.6 ? 0xB04A36 : 0x8E8A84);
        cairo_fill(cr);
        cairo_rectangle(cr, hx, hy, w, h / 2);
        setColour(cr, 0xFFFFFF, 0.18);
        cairo_fill(cr);
      }
    });
  }
}

void trees(cairo_t* cr, Rng& rng, double x, double y, int count, double spread, Rgb colour) {
  for (int i = 0; i < count; ++i) {
    // The positions and radius are drawn before wrapped, so the three copies of each tree match.
    const double tx = x + rng.range(-spread, spread),
                 ty = y + rng.range(-spread * 0.6, spread * 0.6);
    const double r = rng.range(3, 6);
    wrapped(cr, [&] {
      cairo_arc(cr, tx + 2, ty + 2, r, 0, 2 * M_PI);
      setColour(cr, 0x000000, 0.3);
      cairo_fill(cr);
      radialFill(cr, tx, ty, 0.5, r, {{0, shade(colour, 1.4)}, {1, shade(colour, 0.7)}}, -r * 0.4,
                 -r * 0.4);
      cairo_arc(cr, tx, ty, r, 0, 2 * M_PI);
      cairo_fill(cr);
    });
  }
}

// Stage 1: farmland and villages meeting the sea along a winding coast.
Image coast() {
  const Field h = fbmField(11, 2.0, 5);
  const Field fine = fbmField(12, 0.25, 3);
  Noise fields(13, 32);
  Image img(kW, kH);
  const Rgb crops[5] = {0x6A9A40, 0x94B450, 0xC2B866, 0x4E8436, 0xA88E56};
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The coast follows the winding line, pushed up to 90 pixels either way by the height field,
      // so the shore is smooth at large scale and ragged up close.
      const double coastY = windingY(x, 380, 70, 3) + h.at(x, y) * 90;
      const double d = y - coastY;  // > 0 is sea
      const double s = hillshade(h, x, y, 12);
      Rgb c;
      // Bands by distance from the shore: sea beyond 14 pixels, deepening over the next 140; surf
      // from sand to shallow water over 0–14; 10 pixels of beach inland; then fields.
      if (d > 14) {
        const double depth = std::clamp((d - 14) / 140.0, 0.0, 1.0);
        c = mix(0x3AA8B8, 0x134A7A, depth);
        c = shade(c, 1.0 + fine.at(x, y) * 0.12);
      } else if (d > 0) {
        c = mix(0xE6D6A0, 0x8ACAC8, d / 14.0);
      } else if (d > -10) {
        c = 0xD8C890;
      } else {
        // Patchwork fields: staggered lots, each its own crop, with furrows.
        const int row = y / 46;
        // Lots are 64 wide and 46 tall, and each row is shifted by row·37 mod 64 pixels. In row 2
        // the shift is 10, so x = 54 falls in lot 1. lx runs from 0 to 32 across the map, matching
        // the field noise's period of 32.
        const double lx = std::floor((x + (row * 37) % 64) / 64.0);  // 32 lots per map width
        // Mid-range noise maps to the middle crop, and the clamp keeps extreme values on the first
        // or last crop.
        const int lot = int(std::floor(fields.at(lx, row) * 3.0 + 2.5));
        c = crops[std::clamp(lot, 0, 4)];
        // Integer division gives 3-pixel stripes that slant across rows, with every other stripe
        // slightly darker.
        if (((x + y / 3) / 3) % 2 == 0) c = shade(c, 0.94);
        if (h.at(x, y) > 0.22)
          c = mix(c, 0x2E5A2A, std::clamp((h.at(x, y) - 0.22) * 6, 0.0, 0.9));  // woods
        c = shade(c, s);
      }
      img.at(x, y) = c;
    }
  }
  Canvas layer(kW, kH);
  cairo_t* cr = layer.cr();
  // This road shares base 150, amp 60 and seed 1 with the town placement below, so the villages
  // sit along it.
  road(cr, 150, 60, 1, 0x9A9488, 5, true);
  road(cr, 260, 40, 4, 0xB0A490, 3, false);
  Rng rng(101);
  for (int i = 0; i < 7; ++i) {
    // Seven towns spaced a seventh of the map apart with up to 120 pixels of jitter, each with a
    // wood 140 pixels to its right.
    const double x = i * kW / 7.0 + rng.range(0, 120);
    town(cr, rng, x, windingY(x, 150, 60, 1) + rng.range(-30, 30), 16, false);
    trees(cr, rng, x + 140, rng.range(60, 280), 24, 40, 0x3A6A30);
  }
  // Fishing boats and their wakes off shore.
  for (int i = 0; i < 6; ++i) {
    // Boats are placed at y 500–585, near the bottom edge, and each wake spreads to the right of
    // its hull.
    const double x = rng.range(0, kW), y = rng.range(500, 585);
    wrapped(cr, [&] {
      cairo_move_to(cr, x + 6, y);
      cairo_line_to(cr, x + 46, y - 5);
      cairo_line_to(cr, x + 46, y + 5);
      cairo_close_path(cr);
      setColour(cr, 0xFFFFFF, 0.35);
      cairo_fill(cr);
      ellipse(cr, x, y, 7, 2.5);
      setColour(cr, 0xF0ECE0);
      cairo_fill(cr);
    });
  }
  overlay(img, layer);
  return img;
}

// Stage 2: dunes, rocky mesas, a dry river bed and an oasis.
Image desert() {
  const Field h = fbmField(21, 2.0, 5);
  const Field dune = fbmField(22, 0.5, 3);
  Image img(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const double v = h.at(x, y);
      // The ripple's x frequency is a whole number of waves per map width, so its x term repeats
      // across the wrap. The y and dune terms bend the crests.
      const double ripple = std::sin(x * kRippleX + y * 0.03 + dune.at(x, y) * 9);
      Rgb c = mix(0xE2C488, 0xC89A5C, 0.5 + dune.at(x, y));
      c = shade(c, 1.0 + ripple * 0.05);
      // Rock starts taking over at height 0.2 and covers fully at 0.4.
      if (v > 0.2) c = mix(c, 0x9A5A34, std::clamp((v - 0.2) * 5, 0.0, 1.0));  // mesas
      // The dry bed is the band within 16 pixels of a winding line that the height field wobbles,
      // fading toward its banks.
      const double bed = std::abs(y - windingY(x, 300, 120, 7) - h.at(x, y) * 40);
      if (bed < 16) c = mix(c, 0xB8A690, 1 - bed / 16);
      // Mesas get three times the relief, so their slopes read as cliffs.
      img.at(x, y) = shade(c, hillshade(h, x, y, v > 0.2 ? 36 : 12));
    }
  }
  Canvas layer(kW, kH);
  cairo_t* cr = layer.cr();
  road(cr, 520, 30, 2, 0x6A6258, 5, true);
  Rng rng(202);
  for (int i = 0; i < 3; ++i) {
    // Three oases near x 300, 980 and 1660, each within 60 pixels either way, with palms around
    // them and a hamlet beside.
    const double x = 300 + i * 680 + rng.range(-60, 60), y = rng.range(110, 460);
    wrapped(cr, [&] {
      ellipse(cr, x, y, 34, 20);
      radialFill(cr, x, y, 2, 34, {{0, 0x2E7A8A}, {0.7, 0x3E9AA0}, {1, 0x9AC8A0}});
      cairo_fill(cr);
    });
    trees(cr, rng, x, y, 22, 55, 0x4E7A2C);
    town(cr, rng, x + 70, y + 20, 8, false);
  }
  for (int i = 0; i < 40; ++i) {  // scattered boulders
    const double x = rng.range(0, kW), y = rng.range(0, kH), r = rng.range(2, 5);
    wrapped(cr, [&] {
      ellipse(cr, x + 1.5, y + 1.5, r, r * 0.8);
      setColour(cr, 0x000000, 0.3);
      cairo_fill(cr);
      ellipse(cr, x, y, r, r * 0.8);
      setColour(cr, 0x8A6A48);
      cairo_fill(cr);
    });
  }
  overlay(img, layer);
  return img;
}

// Stage 3: open sea with swell, whitecaps and a few small islands.
Image openSea() {
  const Field swell = fbmField(31, 1.0, 5);
  const Field chop = fbmField(32, 0.125, 3);
  Image img(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const double s = swell.at(x, y), c2 = chop.at(x, y);
      Rgb c = mix(0x0E3A6A, 0x1E6A9A, 0.5 + s * 0.9);
      // The shading combines fine chop with a swell sine of 16 whole waves across the map.
      c = shade(c, 1.0 + c2 * 0.18 + std::sin(x * kSwellX + y * 0.015 + s * 12) * 0.04);
      // Whitecaps reach their 0.6 cap at a chop value of 0.62.
      if (c2 > 0.5) c = mix(c, 0xD8ECF4, std::clamp((c2 - 0.5) * 5, 0.0, 0.6));  // whitecaps
      img.at(x, y) = c;
    }
  }
  Canvas layer(kW, kH);
  cairo_t* cr = layer.cr();
  Rng rng(303);
  for (int i = 0; i < 3; ++i) {
    // Islands near x 350, 1040 and 1730. Each is drawn from large to small: a translucent shallows
    // ring, a sand beach, and a slightly offset vegetated core.
    const double x = 350 + i * 690 + rng.range(-80, 80), y = rng.range(90, 500),
                 r = rng.range(28, 46);
    wrapped(cr, [&] {
      ellipse(cr, x, y, r * 1.6, r * 1.25);
      setColour(cr, 0x48B8C0, 0.6);
      cairo_fill(cr);
      ellipse(cr, x, y, r * 1.2, r * 0.9);
      setColour(cr, 0xE8D8A0);
      cairo_fill(cr);
      ellipse(cr, x - 2, y - 2, r, r * 0.72);
      radialFill(cr, x, y, 2, r, {{0, 0x5A8A3A}, {1, 0x3A6A2A}}, -r * 0.3, -r * 0.3);
      cairo_fill(cr);
    });
    trees(cr, rng, x, y - 4, 16, r * 0.7, 0x2E5A26);
  }
  for (int i = 0; i < 5; ++i) {  // wakes of distant ships
    const double x = rng.range(0, kW), y = rng.range(40, 560);
    wrapped(cr, [&] {
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 90, y - 12);
      cairo_line_to(cr, x + 90, y + 12);
      cairo_close_path(cr);
      linearFill(cr, x, 0, x + 90, 0, {{0, 0xFFFFFF, 0.6}, {1, 0xFFFFFF, 0.0}});
      cairo_fill(cr);
      ellipse(cr, x, y, 8, 3);
      setColour(cr, 0x505860);
      cairo_fill(cr);
    });
  }
  overlay(img, layer);
  return img;
}

// Stage 4: snowy mountain ridges with dark pine valleys and a frozen lake.
Image snowyMountains() {
  Field h = fbmField(41, 2.0, 5, 0.5);
  // Folding the noise turns its zero crossings into ridge crests: v = 0 becomes 0.6, 0.2 becomes
  // 0.16, and 0.3 becomes −0.06.
  for (float& v : h.v) v = float(0.6 - std::abs(v) * 2.2);  // sharp ridges
  Image img(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const double v = h.at(x, y);
      const double s = hillshade(h, x, y, 10);
      // Above 0.15 the ground is bare snow. Below that, the colour blends from valley green at
      // −0.25 to snow at 0.15.
      Rgb c = v > 0.15 ? 0xF4F8FC : mix(0x2E4A3A, 0xDCE6EE, std::clamp((v + 0.25) / 0.4, 0.0, 1.0));
      // Slopes facing away from the light take a blue tint, and the final brightening is capped at
      // 1.2.
      if (s < 0.8) c = mix(c, 0x8A9AB8, (0.8 - s) * 1.5);  // blue shadows on snow
      img.at(x, y) = shade(c, std::min(s, 1.2));
    }
  }
  Canvas layer(kW, kH);
  cairo_t* cr = layer.cr();
  Rng rng(404);
  for (int i = 0; i < 2; ++i) {
    const double x = 500 + i * 1000 + rng.range(-100, 100), y = rng.range(150, 450);
    wrapped(cr, [&] {
      ellipse(cr, x, y, 70, 34);
      radialFill(cr, x, y, 4, 70, {{0, 0xCFE8F4}, {0.8, 0xA8D0E4}, {1, 0x7AA8C4}}, -20, -10);
      cairo_fill(cr);
    });
  }
  for (int i = 0; i < 30; ++i) {
    const double x = rng.range(0, kW), y = rng.range(0, kH);
    // Spots on ridges or slopes are skipped with no drawing, and the rng is not advanced for their
    // trees.
    if (h.at(int(x), int(y)) > -0.05) continue;  // pines only in the valleys
    for (int t = 0; t < 12; ++t) {
      const double tx = x + rng.range(-40, 40), ty = y + rng.range(-24, 24),
                   r = rng.range(2.5, 4.5);
      wrapped(cr, [&] {
        polygon(cr, {{tx, ty - r * 1.4}, {tx + r, ty + r}, {tx - r, ty + r}});
        setColour(cr, 0x1E3A2A);
        cairo_fill(cr);
      });
    }
  }
  // Drawn after the pines, so the road lies over them.
  road(cr, 420, 50, 5, 0x6A6E74, 3, false);
  overlay(img, layer);
  return img;
}

// Stage 5: dark country at night, a moonlit river and glowing towns.
Image nightLand() {
  const Field h = fbmField(51, 2.0, 5);
  Image img(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const double v = h.at(x, y);
      Rgb c = mix(0x101C24, 0x243A34, 0.5 + v);
      c = shade(c, hillshade(h, x, y, 12));
      // Built the same way as the desert bed, but 9 pixels wide and with a smaller wobble from the
      // height.
      const double river = std::abs(y - windingY(x, 320, 100, 9) - v * 30);
      if (river < 9) {
        c = mix(0x142440, 0x2A4466, 1 - river / 9);
        // Glints fall on a sparse grid along the river's middle 3 pixels.
        if (river < 3 && (x / 7 + y / 5) % 3 == 0) c = 0x8AA6C8;  // moonlight glints
      }
      img.at(x, y) = c;
    }
  }
  Canvas layer(kW, kH);
  cairo_t* cr = layer.cr();
  Rng rng(505);
  // Highways traced by their lights.
  for (auto [base, seed] : {std::pair{130.0, 11}, std::pair{480.0, 13}}) {
    wrapped(cr, [&] {
      windingPath(cr, base, 50, seed);
      setColour(cr, 0x2A2A2E);
      cairo_set_line_width(cr, 4);
      cairo_stroke_preserve(cr);
      cairo_set_dash(cr, std::array<double, 2>{2, 9}.data(), 2, 0);
      setColour(cr, 0xFFD070);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
    });
  }
  for (int i = 0; i < 9; ++i) {
    const double x = i * kW / 9.0 + rng.range(0, 100);
    // Each town picks one of the two highways and uses its base, amplitude and seed, so it sits on
    // that highway's line.
    const double y = rng.uniform() < 0.5 ? windingY(x, 130, 50, 11) : windingY(x, 480, 50, 13);
    town(cr, rng, x, y + rng.range(-20, 20), 18 + rng.below(14), true);
  }
  overlay(img, layer);
  return img;
}

}  // namespace

// Stages 1–4 each have their own map, and any other number, including 0 or a negative, gives the
// night map.
Image drawStageMap(int stage) {
  switch (stage) {
    case 1:
      return coast();
    case 2:
      return desert();
    case 3:
      return openSea();
    case 4:
      return snowyMountains();
    default:
      return nightLand();
  }
}

}  // namespace skyrend::assets
