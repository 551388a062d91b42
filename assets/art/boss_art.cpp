// The five bosses, seen from above with the nose to the left: intact in the
// upper cell, burning and broken in the lower one. Each is centred on its
// cell, the point where the game places it and aims the explosions.
#include <cmath>

#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {

// kInk outlines the parts; kRed fills the enemy mark and the propeller hubs.
constexpr Rgb kInk = 0x121416;
constexpr Rgb kRed = 0xC8281E;

// Fills the current path with a gradient from light (shade 1.3) at y -half to dark (0.62) at y
// +half, slanted because its ends sit at x -0.3 half and +0.3 half, then outlines it at width
// line. For the bomber's wing, half 118 runs the gradient from (-35.4, -118) to (35.4, 118), so
// half should match the shape's half-span.
void shaded(cairo_t* cr, Rgb c, double half, double line = 1.6) {
  linearFill(cr, -half * 0.3, -half, half * 0.3, half,
             {{0, shade(c, 1.3)}, {0.45, shade(c, 1.05)}, {1, shade(c, 0.62)}});
  fillStroke(cr, kInk, line);
}

// A fuselage lying along x with the nose at +x: the sides curve out to full width over the 50
// units behind the nose, then narrow in straight lines. For the bomber (nose 122, tail -120, half
// 16) they run from full width at x 72 to 12.8 at x -110, and end square at 6.4 on the tail.
void body(cairo_t* cr, double nose, double tail, double half, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, nose, 0);
  cairo_curve_to(cr, nose - 10, -half, nose - 30, -half, nose - 50, -half);
  cairo_line_to(cr, tail + 10, -half * 0.8);
  cairo_line_to(cr, tail, -half * 0.4);
  cairo_line_to(cr, tail, half * 0.4);
  cairo_line_to(cr, tail + 10, half * 0.8);
  cairo_line_to(cr, nose - 50, half);
  cairo_curve_to(cr, nose - 30, half, nose - 10, half, nose, 0);
  cairo_close_path(cr);
  linearFill(cr, 0, -half, 0, half,
             {{0, shade(c, 0.8)}, {0.3, shade(c, 1.35)}, {0.6, c}, {1, shade(c, 0.55)}});
  fillStroke(cr, kInk, 1.8);
}

// A canopy ellipse at (x, 0), light at -y and dark at +y, with a 70% white glint set toward +x and
// -y.
void glass(cairo_t* cr, double x, double rx, double ry) {
  ellipse(cr, x, 0, rx, ry);
  linearFill(cr, 0, -ry, 0, ry, {{0, 0xB0E0F8}, {0.5, 0x2E6C92}, {1, 0x0C1E2C}});
  fillStroke(cr, kInk, 1.0);
  ellipse(cr, x + rx * 0.25, -ry * 0.35, rx * 0.4, ry * 0.25);
  setColour(cr, 0xFFFFFF, 0.7);
  cairo_fill(cr);
}

// Drawn in a frame moved to (x, y) and turned by aim, so aim 0 points the barrels toward +x, the
// nose, and M_PI toward the tail; save and restore give the caller back its transform. The
// barrels, 2.2 r long and 0.35 r either side of the axis, go first so the round base covers their
// roots.
void turret(cairo_t* cr, double x, double y, double r, double aim) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, aim);
  for (double s : {-1.0, 1.0}) {
    cairo_rectangle(cr, 0, s * r * 0.35 - 1, r * 2.2, 2);
    setColour(cr, 0x202428);
    cairo_fill(cr);
  }
  ellipse(cr, 0, 0, r, r);
  radialFill(cr, 0, 0, 1, r, {{0, 0x9098A0}, {1, 0x383E44}}, -r * 0.3, -r * 0.3);
  fillStroke(cr, kInk, 1.0);
  cairo_restore(cr);
}

// A rounded pod len long centred on (x, y), with a dark opening just inside its +x end.
void engine(cairo_t* cr, double x, double y, double len, double r, Rgb c) {
  roundedRect(cr, x - len / 2, y - r, len, 2 * r, r);
  linearFill(cr, 0, y - r, 0, y + r, {{0, shade(c, 1.3)}, {0.5, c}, {1, shade(c, 0.5)}});
  fillStroke(cr, kInk, 1.2);
  ellipse(cr, x + len / 2 - 1, y, 2.5, r * 0.7);
  setColour(cr, 0x1A1A1A);
  cairo_fill(cr);
}

// A thin dark ellipse r tall stands for the spinning blades, with a red hub 2 units toward +x.
void prop(cairo_t* cr, double x, double y, double r) {
  ellipse(cr, x, y, 3, r);
  setColour(cr, 0x22262A);
  cairo_fill(cr);
  ellipse(cr, x + 2, y, 4, 4);
  setColour(cr, kRed);
  fillStroke(cr, kInk, 0.8);
}

// The enemy's mark: a red disc with a dark forward-pointing chevron.
void star(cairo_t* cr, double x, double y, double r) {
  ellipse(cr, x, y, r, r);
  setColour(cr, kRed);
  fillStroke(cr, 0x300806, 1.0);
  // The chevron's tip lies 0.7 r toward +x and its notch at -0.15 r, so it points the way the nose
  // does.
  polygon(cr, {{x + r * 0.7, y},
               {x - r * 0.5, y - r * 0.6},
               {x - r * 0.15, y},
               {x - r * 0.5, y + r * 0.6}});
  setColour(cr, 0x1A0604);
  cairo_fill(cr);
}

// Stage 1: a long-range bomber with four podded engines and gun turrets.
void bomber(cairo_t* cr) {
  const Rgb c = 0x6A7458;
  // Wings, tailplanes and engines are drawn before the body, which covers their roots; turrets and
  // marks come last so they lie on top.
  mirroredPolygon(cr, {{40, 12}, {-40, 118}, {-62, 118}, {-36, 12}});
  shaded(cr, c, 118);
  mirroredPolygon(cr, {{-84, 8}, {-106, 44}, {-120, 44}, {-116, 8}});
  shaded(cr, c, 44);
  for (double y : {40.0, 76.0}) {
    // Engines sit further aft the further out they are: y 40 gives x 30 - 28 × 1.3 + 14 = 7.6, and
    // y 76 gives -39.2; s puts one of each on either side.
    for (double s : {-1.0, 1.0}) engine(cr, 30 - (y - 12) * 1.3 + 14, y * s, 34, 7, 0x505848);
  }
  body(cr, 122, -120, 16, c);
  glass(cr, 92, 14, 7);
  turret(cr, 40, 0, 8, 0);
  turret(cr, -40, 0, 8, M_PI);
  turret(cr, -110, 0, 6, M_PI);
  for (double s : {-1.0, 1.0}) star(cr, -20, 80 * s, 10);
}

// Stage 2: a desert fortress on a huge delta wing.
void fortress(cairo_t* cr) {
  const Rgb c = 0xB08E5A;
  mirroredPolygon(cr, {{110, 10}, {-70, 118}, {-100, 118}, {-90, 20}});
  shaded(cr, c, 118);
  // Camouflage blotches.
  cairo_save(cr);
  // The wing outline is built again to serve as the clip, so the blotches land only on the wing;
  // the restore lifts the clip before the parts that follow.
  mirroredPolygon(cr, {{110, 10}, {-70, 118}, {-100, 118}, {-90, 20}});
  cairo_clip(cr);
  Rng rng(22);
  for (int i = 0; i < 14; ++i) {
    const double x = rng.range(-90, 60), y = rng.range(-100, 100);
    ellipse(cr, x, y, rng.range(10, 22), rng.range(6, 12));
    setColour(cr, 0x7A6038, 0.55);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  for (double s : {-1.0, 1.0}) {
    polygon(cr, {{-40, 30 * s}, {-100, 36 * s}, {-104, 42 * s}, {-52, 40 * s}});
    shaded(cr, shade(c, 0.8), 42);
    engine(cr, -84, 16 * s, 40, 9, 0x6A5A40);
  }
  body(cr, 118, -104, 20, c);
  glass(cr, 88, 16, 8);
  // Each pair gives one turret at +y and its mirror at -y.
  for (auto [x, y] : {std::pair{40.0, 40.0}, std::pair{0.0, 62.0}, std::pair{-40.0, 84.0}}) {
    turret(cr, x, y, 7, 0);
    turret(cr, x, -y, 7, 0);
  }
  turret(cr, 20, 0, 9, 0);
  turret(cr, -30, 0, 9, 0);
  for (double s : {-1.0, 1.0}) star(cr, -60, 100 * s, 8);
}

// Stage 3: a giant flying boat with six propellers and wing floats.
void flyingBoat(cairo_t* cr) {
  const Rgb c = 0xD4D8DC;
  mirroredPolygon(cr, {{28, 10}, {22, 122}, {4, 122}, {-2, 10}});
  shaded(cr, c, 122);
  mirroredPolygon(cr, {{-88, 6}, {-92, 46}, {-110, 46}, {-110, 6}});
  shaded(cr, c, 46);
  for (double s : {-1.0, 1.0}) {
    roundedRect(cr, 4, 112 * s - 4, 30, 8, 4);
    shaded(cr, 0x30405E, 4, 1.0);
    for (double y : {32.0, 58.0, 84.0}) {
      engine(cr, 30, y * s, 30, 6, 0xA8B0B8);
      prop(cr, 46, y * s, 15);
    }
  }
  // The boat hull: dark below the waterline stripe.
  body(cr, 124, -114, 22, 0x34466A);
  // The hull is built a second time as the clip, so the light stripe across y -12..12 is cut to
  // the hull's outline and the dark colour stays above and below it.
  cairo_save(cr);
  body(cr, 124, -114, 22, 0x34466A);
  cairo_clip(cr);
  cairo_rectangle(cr, -120, -12, 250, 24);
  linearFill(cr, 0, -12, 0, 12, {{0, 0xF0F2F4}, {1, 0xB8BEC4}});
  cairo_fill(cr);
  cairo_restore(cr);
  glass(cr, 100, 12, 8);
  turret(cr, 60, 0, 8, 0);
  turret(cr, -60, 0, 8, M_PI);
  for (double s : {-1.0, 1.0}) star(cr, 14, 98 * s, 8);
}

// Stage 4: a heavy twin-rotor gunship in winter paint.
void twinRotor(cairo_t* cr) {
  const Rgb c = 0xC8CED4;
  for (double s : {-1.0, 1.0}) {
    polygon(cr, {{20, 22 * s}, {-10, 22 * s}, {-14, 62 * s}, {10, 62 * s}});
    shaded(cr, shade(c, 0.85), 62);
    roundedRect(cr, -16, 48 * s - 6, 36, 12, 6);
    shaded(cr, 0x5A6068, 6, 1.0);
    roundedRect(cr, -16, 30 * s - 5, 30, 10, 5);
    shaded(cr, 0x5A6068, 5, 1.0);
  }
  roundedRect(cr, -118, -24, 232, 48, 22);
  shaded(cr, c, 24, 1.8);
  cairo_save(cr);
  roundedRect(cr, -118, -24, 232, 48, 22);
  cairo_clip(cr);
  // Each streak is a triangle with one point on y -30 and two on y 30, all at random x, cut to the
  // hull by the clip.
  Rng rng(44);
  for (int i = 0; i < 10; ++i) {
    polygon(cr,
            {{rng.range(-110, 100), -30}, {rng.range(-110, 100), 30}, {rng.range(-110, 100), 30}});
    setColour(cr, 0x7E8890, 0.5);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  glass(cr, 96, 14, 14);
  turret(cr, 60, 20, 7, 0);
  turret(cr, 60, -20, 7, 0);
  star(cr, -20, 0, 12);
  // Two five-bladed rotors.
  for (auto [x, turn] : {std::pair{56.0, 0.2}, std::pair{-60.0, 0.55}}) {
    cairo_save(cr);
    cairo_translate(cr, x, 0);
    // Five blades 2π/5 apart, each drawn in its own turned frame, start from 0.2 or 0.55 rad so
    // the two rotors do not line up; the hub comes after the blades to cover their roots.
    for (int b = 0; b < 5; ++b) {
      cairo_save(cr);
      cairo_rotate(cr, turn + b * 2 * M_PI / 5);
      polygon(cr, {{6, -4}, {62, -5}, {64, 0}, {62, 5}, {6, 4}});
      linearFill(cr, 0, -5, 0, 5, {{0, 0x50565C}, {1, 0x1A1C1E}});
      fillStroke(cr, kInk, 0.8);
      cairo_restore(cr);
    }
    ellipse(cr, 0, 0, 10, 10);
    radialFill(cr, 0, 0, 1, 10, {{0, 0xA0A8B0}, {1, 0x303438}}, -3, -3);
    fillStroke(cr, kInk, 1.0);
    cairo_restore(cr);
  }
}

// Stage 5: a black flying wing studded with glowing lights.
void nightWing(cairo_t* cr) {
  const Rgb c = 0x34324A;
  cairo_new_path(cr);
  cairo_move_to(cr, 118, 0);
  cairo_line_to(cr, -30, 124);
  cairo_line_to(cr, -60, 100);
  cairo_line_to(cr, -40, 76);
  cairo_line_to(cr, -74, 52);
  cairo_line_to(cr, -54, 28);
  cairo_line_to(cr, -96, 0);
  cairo_line_to(cr, -54, -28);
  cairo_line_to(cr, -74, -52);
  cairo_line_to(cr, -40, -76);
  cairo_line_to(cr, -60, -100);
  cairo_line_to(cr, -30, -124);
  cairo_close_path(cr);
  // The gradient runs corner to corner, from (40, -124) to (-40, 124), so one wing tip is lit and
  // the other dark.
  linearFill(cr, 40, -124, -40, 124, {{0, shade(c, 1.6)}, {0.5, c}, {1, shade(c, 0.5)}});
  fillStroke(cr, 0x08080C, 1.8);
  // Raised centre body.
  mirroredPolygon(cr, {{110, 0}, {40, 26}, {-50, 22}, {-80, 0}});
  linearFill(cr, 0, -26, 0, 26, {{0, shade(c, 1.9)}, {0.5, shade(c, 1.2)}, {1, shade(c, 0.6)}});
  fillStroke(cr, 0x08080C, 1.4);
  polygon(cr, {{96, 0}, {70, -8}, {56, 0}, {70, 8}});
  linearFill(cr, 0, -8, 0, 8, {{0, 0xF08080}, {1, 0x601010}});
  fillStroke(cr, 0x08080C, 1.0);
  for (double s : {-1.0, 1.0}) {
    // Glowing engine slots and red running lights along the leading edge.
    roundedRect(cr, -66, 12 * s - 3, 24, 6, 3);
    linearFill(cr, -66, 0, -42, 0, {{0, 0xE0F8FF}, {1, 0x3070E0}});
    cairo_fill(cr);
    for (int i = 1; i <= 4; ++i) {
      // Lights sit at t 0.2 to 0.8 along the edge from the nose (118, 0) to the tip (-30, 124 s),
      // shifted 4 units toward +x and 2 inward: i = 1 gives (92.4, 22.8 s) against the edge point
      // (88.4, 24.8 s).
      const double t = i / 5.0;
      ellipse(cr, 118 - 148 * t + 4, 124 * t * s - 2 * s, 3.5, 3.5);
      radialFill(cr, 118 - 148 * t + 4, 124 * t * s - 2 * s, 0.5, 3.5,
                 {{0, 0xFFF0E0}, {1, 0xFF2A10}});
      cairo_fill(cr);
    }
    turret(cr, 10, 50 * s, 8, 0);
  }
}

// Any stage other than 1 to 4, including 0 and numbers above 5, draws the stage 5 wing.
void drawShape(cairo_t* cr, int stage) {
  switch (stage) {
    case 1:
      bomber(cr);
      break;
    case 2:
      fortress(cr);
      break;
    case 3:
      flyingBoat(cr);
      break;
    case 4:
      twinRotor(cr);
      break;
    default:
      nightWing(cr);
      break;
  }
}

// Vertices evenly spaced in angle, each at a random 45% to 100% of r, make a ragged closed
// outline; after cairo_new_path the first cairo_line_to only sets the starting point.
void jaggedBlob(cairo_t* cr, Rng& rng, double x, double y, double r, int points) {
  cairo_new_path(cr);
  for (int i = 0; i < points; ++i) {
    const double a = i * 2 * M_PI / points;
    const double rr = r * rng.range(0.45, 1.0);
    cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// Burnt, holed and on fire, nose dropping.
void wreck(cairo_t* cr, int stage) {
  // Seeded by the stage (stage 2 gives 1954), so each boss's soot, holes and fires fall in places
  // of their own.
  Rng rng(std::uint64_t(stage) * 977);
  cairo_save(cr);
  // The tilt and the operators set below hold only until the restore, so the smoke and flames
  // after it are drawn untilted and painted over the picture.
  cairo_rotate(cr, -0.12);
  drawShape(cr, stage);
  // Soot over everything that is there.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  // ATOP paints only where the shape already has paint, so the soot darkens the boss without
  // filling the transparent space around it.
  cairo_rectangle(cr, -128, -128, 256, 256);
  setColour(cr, 0x1A120C, 0.45);
  cairo_fill(cr);
  for (int i = 0; i < 9; ++i) {
    const double x = rng.range(-90, 90), y = rng.range(-90, 90), r = rng.range(12, 26);
    radialFill(cr, x, y, 0, r, {{0, 0x080604, 0.9}, {1, 0x080604, 0.0}});
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // Holes blown through, and a wing tip torn off.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  // CLEAR wipes to transparent: four ragged holes, then a polygon reaching past y 124 and back to
  // x -120 that cuts off the +y wing tip.
  for (int i = 0; i < 4; ++i) {
    jaggedBlob(cr, rng, rng.range(-70, 60), rng.range(-80, 80), rng.range(5, 10), 9);
    cairo_fill(cr);
  }
  cairo_move_to(cr, -10, 80);
  cairo_line_to(cr, 20, 96);
  cairo_line_to(cr, 8, 104);
  cairo_line_to(cr, 30, 112);
  cairo_line_to(cr, 10, 124);
  cairo_line_to(cr, 60, 140);
  cairo_line_to(cr, -120, 140);
  cairo_line_to(cr, -120, 100);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_restore(cr);
  // Smoke and flames trailing back from the fires.
  for (int i = 0; i < 5; ++i) {
    // Each of the five fires trails four puffs toward -x, the tail, 12 units apart and growing;
    // the flame blob is drawn last, over the puffs.
    const double x = rng.range(-40, 60), y = rng.range(-70, 60);
    for (int p = 0; p < 4; ++p) {
      ellipse(cr, x - 14 - p * 12, y + rng.range(-4, 4), 9 + p * 2.5, 7 + p * 2);
      setColour(cr, mix(0x3A3634, 0x6A6460, p / 4.0));
      fillStroke(cr, 0x201E1C, 1.0);
    }
    jaggedBlob(cr, rng, x, y, 12, 12);
    radialFill(cr, x, y, 1, 12, {{0, 0xFFF6C0}, {0.4, 0xFFC030}, {0.8, 0xF06010}, {1, 0xB02008}});
    cairo_fill(cr);
  }
}

}  // namespace

Image drawBoss(int stage) {
  // A 256 × 512 sheet in the key green, with the intact boss in the top square and the wreck in
  // the square below it at y 256.
  Image sheet(256, 512, kGreen);
  for (int wrecked = 0; wrecked < 2; ++wrecked) {
    Canvas cv(256, 256);
    cairo_t* cr = cv.cr();
    cairo_translate(cr, 128, 128);
    // Mirrored in x about the cell's centre, so the nose, drawn toward +x, ends up on the left.
    cairo_scale(cr, -1, 1);
    if (wrecked)
      wreck(cr, stage);
    else
      drawShape(cr, stage);
    // Each cell is drawn on a canvas of its own and pasted through keyedImage with kGreen at row
    // wrecked × 256.
    sheet.paste(keyedImage(cv, kGreen), 0, wrecked * 256);
  }
  return sheet;
}

}  // namespace skyrend::assets
