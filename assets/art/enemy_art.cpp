// Enemy craft seen from above. Every sprite is drawn with the nose to +x in
// its own frame and mirrored to face left, the way enemies fly; the craft's
// middle sits on the cell's middle, which is the point the game rotates about.
#include <array>
#include <cmath>

#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {

// Outline colour for most parts, also used at 35% alpha for panel lines and at 25% for the
// airship's ribs.
constexpr Rgb kInk = 0x15181C;
constexpr Rgb kGlass = 0x2E6C92;
constexpr Rgb kEnemyRed = 0xC8281E;

// Light from the upper left: one side of every surface a little brighter.
void surfaceFill(cairo_t* cr, Rgb c, double half) {
  // The gradient runs across the part's span from (-0.3 half, -half) to (0.3 half, half), lighter
  // on the -y side; half = 38 gives a line from (-11.4, -38) to (11.4, 38).
  linearFill(cr, -half * 0.3, -half, half * 0.3, half,
             {{0, shade(c, 1.25)}, {0.45, shade(c, 1.05)}, {1, shade(c, 0.72)}});
}

// Fills and outlines whatever path the caller has just built; half should match the part's
// half-span so the gradient covers it.
void part(cairo_t* cr, Rgb c, double half, double line = 1.2) {
  surfaceFill(cr, c, half);
  fillStroke(cr, kInk, line);
}

void cockpit(cairo_t* cr, double x, double len, double half) {
  // The glass shades from light at -y to dark at +y, then a smaller 75% white ellipse placed
  // forward and toward -y adds the glint.
  ellipse(cr, x, 0, len, half);
  linearFill(cr, 0, -half, 0, half, {{0, 0xA8DCF4}, {0.5, kGlass}, {1, 0x0E2233}});
  fillStroke(cr, kInk, 0.9);
  ellipse(cr, x + len * 0.2, -half * 0.35, len * 0.4, half * 0.25);
  setColour(cr, 0xFFFFFF, 0.75);
  cairo_fill(cr);
}

// The hostile mark: a red chevron with a dark rim, on both wings.
void markings(cairo_t* cr, double x, double y, double s) {
  // side sends the chevron to -y and +y, one on each wing; its point at +s faces the nose, and
  // save/restore keeps each translation local.
  for (double side : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, x, y * side);
    polygon(cr, {{s, 0}, {-s, -s * 0.9}, {-s * 0.4, 0}, {-s, s * 0.9}});
    setColour(cr, kEnemyRed);
    fillStroke(cr, 0x3A0A08, 0.8);
    cairo_restore(cr);
  }
}

void panelLine(cairo_t* cr, double x0, double y0, double x1, double y1) {
  // Ink at 35% alpha reads as a faint seam; the stroke consumes the path.
  setColour(cr, kInk, 0.35);
  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void fuselage(cairo_t* cr, double nose, double tail, double half, Rgb c) {
  // A fresh path, so nothing left over joins the outline. The nose is a point at (nose, 0); the
  // body reaches full half-width 34 units behind it and narrows to a blunt tail 0.6 of that width.
  cairo_new_path(cr);
  cairo_move_to(cr, nose, 0);
  cairo_curve_to(cr, nose - 10, -half * 0.8, nose - 24, -half, nose - 34, -half);
  cairo_line_to(cr, tail + 4, -half * 0.85);
  cairo_line_to(cr, tail, -half * 0.6);
  cairo_line_to(cr, tail, half * 0.6);
  cairo_line_to(cr, tail + 4, half * 0.85);
  cairo_line_to(cr, nose - 34, half);
  cairo_curve_to(cr, nose - 24, half, nose - 10, half * 0.8, nose, 0);
  cairo_close_path(cr);
  // Stops: dark edge at -y, highlight at 0.3, base colour, darkest at +y.
  linearFill(cr, 0, -half, 0, half,
             {{0, shade(c, 0.85)}, {0.3, shade(c, 1.3)}, {0.6, c}, {1, shade(c, 0.62)}});
  fillStroke(cr, kInk, 1.2);
}

void propeller(cairo_t* cr, double x, double y, double r) {
  // A narrow 55% ellipse stands for the spinning blades, with a solid hub 1 unit forward.
  ellipse(cr, x, y, 2.2, r);
  setColour(cr, 0x30343A, 0.55);
  cairo_fill(cr);
  ellipse(cr, x + 1, y, 2.4, 2.4);
  setColour(cr, 0x202020);
  cairo_fill(cr);
}

void drawF16(cairo_t* cr, Rgb c) {
  // Wings, then tailplanes, then the fuselage over their roots: each later fill covers earlier
  // ones, so this order hides the joins.
  mirroredPolygon(cr, {{14, 5}, {-16, 38}, {-24, 38}, {-20, 5}});
  part(cr, c, 38);
  mirroredPolygon(cr, {{-30, 4}, {-44, 19}, {-50, 19}, {-48, 4}});
  part(cr, c, 19);
  fuselage(cr, 48, -50, 7, c);
  // Dark exhaust strip at the tail, drawn after the fuselage so it shows on top.
  polygon(cr, {{-30, -1.5}, {-48, -1.5}, {-50, 1.5}, {-32, 1.5}});
  setColour(cr, shade(c, 0.6));
  cairo_fill(cr);
  cockpit(cr, 24, 10, 3.6);
  markings(cr, -12, 24, 5);
  panelLine(cr, 10, 0, -30, 0);
}

void drawA10(cairo_t* cr, Rgb c) {
  mirroredPolygon(cr, {{8, 5}, {6, 46}, {-8, 46}, {-10, 5}});
  part(cr, c, 46);
  mirroredPolygon(cr, {{-36, 4}, {-38, 22}, {-48, 22}, {-48, 4}});
  part(cr, c, 22);
  // Twin fins at the tailplane tips.
  for (double s : {-1.0, 1.0}) {
    // Each fin is 5 wide and centred at y = ±20, spanning 17.5 to 22.5 across the tailplane tips
    // at 22.
    roundedRect(cr, -50, 20 * s - 2.5, 16, 5, 2);
    part(cr, shade(c, 0.8), 3);
  }
  fuselage(cr, 46, -46, 6.5, c);
  // Engines high on the rear fuselage.
  for (double s : {-1.0, 1.0}) {
    roundedRect(cr, -32, 7 * s - 5, 22, 10, 5);
    part(cr, shade(c, 0.95), 6);
    // A dark ellipse at each engine's front face.
    ellipse(cr, -11, 7 * s, 2, 4);
    setColour(cr, 0x202020);
    cairo_fill(cr);
  }
  cockpit(cr, 28, 8, 3.4);
  markings(cr, -2, 32, 5);
  // A short dark bar ahead of the nose, from 47 to 52.
  polygon(cr, {{47, -1}, {52, -1}, {52, 1}, {47, 1}});
  setColour(cr, 0x303030);
  cairo_fill(cr);
}

void drawE2(cairo_t* cr, Rgb c) {
  mirroredPolygon(cr, {{8, 5}, {6, 50}, {-2, 50}, {-6, 5}});
  part(cr, c, 50);
  // Tail with four fins.
  mirroredPolygon(cr, {{-36, 4}, {-38, 20}, {-46, 20}, {-46, 4}});
  part(cr, c, 20);
  // Four fins across the tailplane at y = ±8 and ±20.
  for (double y : {-20.0, -8.0, 8.0, 20.0}) {
    roundedRect(cr, -50, y - 1.5, 16, 3, 1.5);
    part(cr, shade(c, 0.8), 2, 0.9);
  }
  // Turboprop nacelles with their propellers.
  for (double s : {-1.0, 1.0}) {
    roundedRect(cr, -8, 17 * s - 3.5, 28, 7, 3.5);
    part(cr, shade(c, 0.9), 4);
    // The propeller sits at x = 21, just ahead of the nacelle ending at 20.
    propeller(cr, 21, 17 * s, 12);
  }
  fuselage(cr, 42, -46, 6, c);
  cockpit(cr, 30, 6, 3.2);
  // The rotating radar dish above the fuselage.
  ellipse(cr, -16, 0, 17, 17);
  radialFill(cr, -16, 0, 2, 17, {{0, 0x8A9298}, {0.8, 0x4A5258}, {1, 0x2A3034}}, -5, -5);
  fillStroke(cr, kInk, 1.2);
  // A light band across the dish, 34 long and 6 wide.
  cairo_rectangle(cr, -33, -3, 34, 6);
  setColour(cr, 0xE8E8E8);
  cairo_fill(cr);
  markings(cr, 0, 36, 5);
}

void drawF117(cairo_t* cr, Rgb c) {
  // Faceted arrowhead: each facet its own flat shade.
  const double nose = 50, tail = -40;
  // The whole outline is filled in the base colour and stroked first; the facets below are filled
  // over it without outlines, so only the outer edge carries a stroke.
  polygon(cr, {{nose, 0},
               {-10, -50},
               {-22, -46},
               {-18, -14},
               {tail, -12},
               {tail - 6, 0},
               {tail, 12},
               {-18, 14},
               {-22, 46},
               {-10, 50}});
  setColour(cr, c);
  fillStroke(cr, 0x050608, 1.2);
  // Three facets share the nose vertex: the -y panel lit to 1.45, the +y panel darkened to 0.8 and
  // a middle diamond at 1.2.
  polygon(cr, {{nose, 0}, {-10, -50}, {-4, -8}});
  setColour(cr, shade(c, 1.45));
  cairo_fill(cr);
  polygon(cr, {{nose, 0}, {-4, 8}, {-10, 50}});
  setColour(cr, shade(c, 0.8));
  cairo_fill(cr);
  polygon(cr, {{nose, 0}, {-4, -8}, {-30, 0}, {-4, 8}});
  setColour(cr, shade(c, 1.2));
  cairo_fill(cr);
  // V tail.
  for (double s : {-1.0, 1.0}) {
    polygon(cr, {{-22, 6 * s}, {-42, 22 * s}, {-46, 20 * s}, {-34, 6 * s}});
    // The -y tail faces the light and gets 1.5, the other 1.1.
    setColour(cr, shade(c, s < 0 ? 1.5 : 1.1));
    fillStroke(cr, 0x050608, 1.0);
  }
  // Canopy, a flat dark-green facet.
  polygon(cr, {{30, -3}, {18, -5}, {18, 5}, {30, 3}});
  setColour(cr, 0x3C5C48);
  fillStroke(cr, 0x050608, 0.8);
  markings(cr, -8, 30, 4);
}

void drawAV8B(cairo_t* cr, Rgb c) {
  mirroredPolygon(cr, {{10, 6}, {-12, 40}, {-22, 40}, {-18, 6}});
  part(cr, c, 40);
  mirroredPolygon(cr, {{-34, 4}, {-48, 18}, {-54, 18}, {-52, 4}});
  part(cr, c, 18);
  // The big side intakes and swivelling nozzles.
  for (double s : {-1.0, 1.0}) {
    // An intake ahead of each wing root, with its nozzle just behind.
    roundedRect(cr, 4, 9 * s - 4, 20, 8, 4);
    part(cr, shade(c, 0.9), 5);
    roundedRect(cr, -6, 11 * s - 2.5, 8, 5, 1.5);
    setColour(cr, 0x3A3A3A);
    cairo_fill(cr);
  }
  fuselage(cr, 50, -52, 7.5, c);
  cockpit(cr, 30, 9, 3.8);
  markings(cr, -10, 28, 4.5);
}

void drawAirship(cairo_t* cr, Rgb c) {
  // Cruciform fins first, the envelope over them.
  for (double s : {-1.0, 1.0}) {
    // Fins go first so the envelope drawn next covers their roots.
    polygon(cr, {{-30, 14 * s}, {-56, 28 * s}, {-60, 26 * s}, {-54, 4 * s}});
    part(cr, kEnemyRed, 28);
  }
  ellipse(cr, 0, 0, 58, 21);
  // Core shifted (10, -10): forward and toward -y.
  radialFill(cr, 0, 0, 4, 60, {{0, shade(c, 1.3)}, {0.5, c}, {1, shade(c, 0.6)}}, 10, -10);
  fillStroke(cr, kInk, 1.3);
  for (double x : {-36.0, -18.0, 0.0, 18.0, 36.0}) {
    // h solves the ellipse equation so each rib ends on the envelope edge: x = ±36 gives about 21
    // * 0.784 = 16.5.
    const double h = 21 * std::sqrt(1 - (x / 58) * (x / 58));
    setColour(cr, kInk, 0.25);
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, x, -h);
    // Each rib bows 3 units toward +x.
    cairo_curve_to(cr, x + 3, -h / 2, x + 3, h / 2, x, h);
    cairo_stroke(cr);
  }
  // Red tail cone band, then a dark stub behind it from -58 to -64.
  roundedRect(cr, -58, -3, 20, 6, 3);
  setColour(cr, kEnemyRed);
  cairo_fill(cr);
  polygon(cr, {{-58, -1}, {-64, -1}, {-64, 1}, {-58, 1}});
  setColour(cr, kInk);
  cairo_fill(cr);
  // Gondola engines seen on either side of the envelope.
  for (double s : {-1.0, 1.0}) {
    // Gondolas are centred on the envelope's edge at y = ±21, with propellers at their rear.
    roundedRect(cr, -4, 21 * s - 3, 14, 6, 3);
    part(cr, 0x505860, 4);
    propeller(cr, -5, 21 * s, 5);
  }
}

void drawTransport(cairo_t* cr, Rgb c) {
  mirroredPolygon(cr, {{14, 5}, {10, 58}, {-2, 58}, {-6, 5}});
  part(cr, c, 58);
  mirroredPolygon(cr, {{-40, 4}, {-42, 24}, {-52, 24}, {-52, 4}});
  part(cr, c, 24);
  // Two engines per side, at y = 16 and 36.
  for (double y : {16.0, 36.0}) {
    for (double s : {-1.0, 1.0}) {
      roundedRect(cr, -4, y * s - 3.5, 26, 7, 3.5);
      part(cr, shade(c, 0.9), 4);
      propeller(cr, 23, y * s, 11);
    }
  }
  fuselage(cr, 50, -52, 9, c);
  // Flight-deck glazing on the nose.
  ellipse(cr, 40, 0, 6, 4.5);
  linearFill(cr, 0, -4, 0, 4, {{0, 0xA8DCF4}, {1, 0x0E2233}});
  fillStroke(cr, kInk, 0.9);
  panelLine(cr, 30, 0, -46, 0);
  markings(cr, 4, 46, 5);
}

void drawF22(cairo_t* cr, Rgb c) {
  // Diamond wing and canted twin tails.
  mirroredPolygon(cr, {{18, 7}, {-14, 40}, {-26, 40}, {-22, 8}});
  part(cr, c, 40);
  mirroredPolygon(cr, {{-30, 6}, {-46, 22}, {-56, 22}, {-50, 6}});
  part(cr, c, 22);
  for (double s : {-1.0, 1.0}) {
    polygon(cr, {{-18, 8 * s}, {-38, 14 * s}, {-42, 13 * s}, {-30, 7 * s}});
    part(cr, shade(c, 0.85), 14);
  }
  // A body built by hand, wider and more angular than fuselage() makes, with the same four-stop
  // gradient.
  cairo_new_path(cr);
  cairo_move_to(cr, 54, 0);
  cairo_line_to(cr, 30, -7);
  cairo_line_to(cr, 18, -11);
  cairo_line_to(cr, -48, -9);
  cairo_line_to(cr, -54, -5);
  cairo_line_to(cr, -54, 5);
  cairo_line_to(cr, -48, 9);
  cairo_line_to(cr, 18, 11);
  cairo_line_to(cr, 30, 7);
  cairo_close_path(cr);
  linearFill(cr, 0, -11, 0, 11,
             {{0, shade(c, 0.85)}, {0.3, shade(c, 1.3)}, {0.6, c}, {1, shade(c, 0.62)}});
  fillStroke(cr, kInk, 1.2);
  cockpit(cr, 30, 10, 3.8);
  for (double s : {-1.0, 1.0}) {
    // Twin dark nozzles at the tail, at y = ±4.
    roundedRect(cr, -56, 4 * s - 2.5, 6, 5, 1);
    setColour(cr, 0x2A2A2A);
    cairo_fill(cr);
  }
  markings(cr, -14, 26, 5);
  panelLine(cr, 16, 0, -44, 0);
}

// Moves the origin to the cell centre and flips x so the nose at +x faces left; scale enlarges or
// shrinks the drawing about that centre. Untouched pixels stay transparent and become the key.
template <typename Draw>
Image facingLeft(int size, Draw draw, Rgb colour, double scale = 1.0) {
  Canvas cv(size, size);
  cairo_t* cr = cv.cr();
  cairo_translate(cr, size / 2.0, size / 2.0);
  cairo_scale(cr, -scale, scale);
  draw(cr, colour);
  return keyedImage(cv, kGreen);
}

}  // namespace

Image drawCraft(Craft kind) {
  switch (kind) {
    case Craft::F16:
      return facingLeft(116, drawF16, 0xA3ABB4);
    case Craft::A10:
      return facingLeft(116, drawA10, 0x6F7A58);
    case Craft::E2:
      return facingLeft(116, drawE2, 0xC9CED2, 0.98);
    case Craft::F117:
      return facingLeft(128, drawF117, 0x33373F, 1.1);
    case Craft::AV8B:
      return facingLeft(128, drawAV8B, 0x5E6E62, 1.05);
    case Craft::Airship:
      return facingLeft(128, drawAirship, 0xB8BEC6);
    case Craft::Transport:
      return facingLeft(128, drawTransport, 0x9C8E6A, 1.0);
    case Craft::F22:
      return facingLeft(128, drawF22, 0x7C8690, 1.05);
  }
  // Reached only for a value outside the listed kinds: a blank cell of key colour.
  return Image(128, 128, kGreen);
}

Image drawCarrier() {
  Canvas cv(256, 256);
  cairo_t* cr = cv.cr();
  cairo_translate(cr, 128, 128);
  cairo_scale(cr, -1, 1);  // bow to the left
  // Hull with its flared flight deck.
  auto hull = [cr] {
    cairo_new_path(cr);
    cairo_move_to(cr, 122, 0);
    cairo_curve_to(cr, 110, -18, 90, -26, 60, -28);
    cairo_line_to(cr, -110, -26);
    cairo_line_to(cr, -120, -20);
    cairo_line_to(cr, -120, 24);
    cairo_line_to(cr, -60, 30);
    cairo_line_to(cr, 10, 36);  // sponson of the angled deck
    cairo_line_to(cr, 40, 28);
    cairo_line_to(cr, 90, 24);
    cairo_curve_to(cr, 110, 18, 118, 8, 122, 0);
    cairo_close_path(cr);
  };
  hull();
  linearFill(cr, 0, -30, 0, 36, {{0, 0x8A9096}, {0.5, 0x6C737A}, {1, 0x4C5258}});
  fillStroke(cr, kInk, 1.6);
  // Wake-side shadow strip of the hull.
  cairo_new_path(cr);
  cairo_move_to(cr, 118, 4);
  cairo_line_to(cr, 90, 22);
  cairo_line_to(cr, -120, 22);
  cairo_line_to(cr, -120, 24);
  cairo_line_to(cr, 90, 24);
  cairo_close_path(cr);
  setColour(cr, 0x3A3F44);
  cairo_fill(cr);
  // Deck markings: the axial runway and the angled landing strip.
  cairo_save(cr);
  // Clipping to the hull keeps the markings, the angled strip above all, inside the deck.
  hull();
  cairo_clip(cr);
  setColour(cr, 0xF0F0E8, 0.9);
  cairo_set_line_width(cr, 1.2);
  // cairo copies the dash array, so a temporary is enough.
  cairo_set_dash(cr, std::array<double, 2>{6, 5}.data(), 2, 0);
  cairo_move_to(cr, 110, -4);
  cairo_line_to(cr, -110, -4);
  cairo_stroke(cr);
  cairo_move_to(cr, 40, 26);
  cairo_line_to(cr, -112, -8);
  cairo_stroke(cr);
  // Back to solid lines for the two yellow guides, which share one stroke.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, 1.0);
  for (double off : {-8.0, 8.0}) {
    cairo_move_to(cr, 34, 24 + off);
    cairo_line_to(cr, -110, -8 + off);
  }
  setColour(cr, 0xE8D040, 0.8);
  cairo_stroke(cr);
  // Removes the clip and the marking line state before the island is drawn.
  cairo_restore(cr);
  // Island superstructure on the starboard side.
  roundedRect(cr, -30, -30, 34, 10, 2);
  linearFill(cr, 0, -30, 0, -20, {{0, 0xA0A6AC}, {1, 0x5A6066}});
  fillStroke(cr, kInk, 1.2);
  // A dark round mast top on the island with a light rim.
  ellipse(cr, -14, -25, 4, 4);
  setColour(cr, 0x30343A);
  fillStroke(cr, 0xC0C0C0, 0.8);
  // Parked jets on the deck.
  for (int i = 0; i < 5; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 92 - i * 16, -18);
    // At 0.16 the fighter's 98-unit length becomes about 16, the spacing between them.
    cairo_scale(cr, 0.16, 0.16);
    cairo_rotate(cr, M_PI * 0.15);
    drawF16(cr, 0x9AA2AA);
    cairo_restore(cr);
  }
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    cairo_translate(cr, -60 - i * 18, 14);
    cairo_scale(cr, 0.16, 0.16);
    // A quarter turn: the three on the aft deck point their noses to -y.
    cairo_rotate(cr, -M_PI * 0.5);
    drawF16(cr, 0x9AA2AA);
    cairo_restore(cr);
  }
  // Deck guns at the corners.
  for (auto [x, y] : {std::pair{100.0, 10.0}, std::pair{-108.0, 16.0}, std::pair{-108.0, -18.0}}) {
    ellipse(cr, x, y, 4, 4);
    setColour(cr, 0x40464C);
    fillStroke(cr, kInk, 0.8);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 8, y);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  // Hull number.
  setFont(cr, kLatinFont, 10, true);
  cairo_save(cr);
  // Undoes the outer mirror so the digits read left to right; x = -96 here is x = 96 in the hull
  // frame, near the bow, about 32 pixels from the left edge.
  cairo_scale(cr, -1, 1);
  textPath(cr, "73", -96, 4, Align::Centre);
  cairo_restore(cr);
  setColour(cr, 0xF0F0F0);
  // The text path outlives cairo_restore, so this fill still paints the digits.
  cairo_fill(cr);
  return keyedImage(cv, kGreen);
}

namespace {
// A missile along x, nose at +len/2, flame behind its tail.
void missile(cairo_t* cr, double len, double r, Rgb body, Rgb tip, double flame) {
  const double nose = len / 2, tail = -len / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, tail, -r * 0.7);
  // Flame first, behind the tail, so the body covers its root; its gradient runs from white-hot at
  // the tail to red at the tip.
  cairo_curve_to(cr, tail - flame * 0.5, -r, tail - flame * 0.8, -r * 0.3, tail - flame, 0);
  cairo_curve_to(cr, tail - flame * 0.8, r * 0.3, tail - flame * 0.5, r, tail, r * 0.7);
  cairo_close_path(cr);
  linearFill(cr, tail, 0, tail - flame, 0,
             {{0, 0xFFFCE0}, {0.3, 0xFFD040}, {0.75, 0xFF6A18}, {1, 0xC02010}});
  cairo_fill(cr);
  for (double s : {-1.0, 1.0}) {
    // Tail fins reaching r * 2.4 and smaller canards near the nose, on both sides.
    polygon(
        cr,
        {{tail + len * 0.18, r * s}, {tail, r * 2.4 * s}, {tail - 1, r * 2.4 * s}, {tail, r * s}});
    part(cr, shade(body, 0.7), r * 2.4, 0.8);
    polygon(cr, {{nose - len * 0.3, r * s},
                 {nose - len * 0.38, r * 1.8 * s},
                 {nose - len * 0.42, r * 1.8 * s},
                 {nose - len * 0.42, r * s}});
    part(cr, shade(body, 0.7), r * 1.8, 0.6);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, nose, 0);
  // The body path; the nose cone is then traced again on its own and filled in the tip colour over
  // the body.
  cairo_curve_to(cr, nose - r * 1.5, -r, nose - r * 2.5, -r, nose - r * 3.2, -r);
  cairo_line_to(cr, tail, -r);
  cairo_line_to(cr, tail, r);
  cairo_line_to(cr, nose - r * 3.2, r);
  cairo_curve_to(cr, nose - r * 2.5, r, nose - r * 1.5, r, nose, 0);
  cairo_close_path(cr);
  linearFill(cr, 0, -r, 0, r, {{0, shade(body, 1.4)}, {0.4, body}, {1, shade(body, 0.5)}});
  fillStroke(cr, kInk, 0.8);
  cairo_new_path(cr);
  cairo_move_to(cr, nose, 0);
  cairo_curve_to(cr, nose - r * 1.5, -r, nose - r * 2.5, -r, nose - r * 3.2, -r);
  cairo_line_to(cr, nose - r * 3.2, r);
  cairo_curve_to(cr, nose - r * 2.5, r, nose - r * 1.5, r, nose, 0);
  cairo_close_path(cr);
  linearFill(cr, 0, -r, 0, r, {{0, shade(tip, 1.4)}, {0.4, tip}, {1, shade(tip, 0.5)}});
  fillStroke(cr, kInk, 0.8);
}
}  // namespace

Image drawSmallMissile() {
  Canvas cv(26, 26);
  cairo_translate(cv.cr(), 13, 13);
  cairo_scale(cv.cr(), -1, 1);
  // The shape spans nose 8.5 to flame end -14.5, centred at -3; shifting by 3 centres it as
  // -11.5..11.5 in the 26-pixel cell.
  cairo_translate(cv.cr(), 3, 0);
  missile(cv.cr(), 17, 2.2, 0xD8DCE0, kEnemyRed, 6);
  return keyedImage(cv, kGreen);
}

Image drawLargeMissile() {
  Canvas cv(67, 67);
  cairo_translate(cv.cr(), 33.5, 33.5);
  cairo_scale(cv.cr(), -1, 1);
  // Here nose 24 to flame end -40 centres at -8, so shifting by 8 spans -32..32 inside the
  // 67-pixel cell.
  cairo_translate(cv.cr(), 8, 0);
  missile(cv.cr(), 48, 4.6, 0x8E969E, 0xE8E8E0, 16);
  // Warning band.
  cairo_rectangle(cv.cr(), -6, -4.6, 4, 9.2);
  setColour(cv.cr(), 0xE8C020);
  cairo_fill(cv.cr());
  // Keyed on magenta, unlike the other sprites here.
  return keyedImage(cv, kMagenta);
}

Image drawRadarPlaneSheet() {
  Canvas cv(165, 99);
  cairo_t* cr = cv.cr();
  cairo_translate(cr, 82.5, 49.5);  // nose to the right, as the sheet is read
  const Rgb c = 0xA8B0A4;
  mirroredPolygon(cr, {{18, 6}, {-14, 47}, {-24, 47}, {-16, 6}});
  part(cr, c, 47);
  mirroredPolygon(cr, {{-50, 5}, {-64, 22}, {-72, 22}, {-70, 5}});
  part(cr, c, 22);
  for (double y : {18.0, 32.0}) {
    for (double s : {-1.0, 1.0}) {
      const double x = 14 - (y - 6) * 0.78;
      roundedRect(cr, x - 6, y * s - 3.5, 18, 7, 3.5);
      part(cr, shade(c, 0.85), 4);
      ellipse(cr, x + 12, y * s, 1.5, 3);
      setColour(cr, 0x202020);
      cairo_fill(cr);
    }
  }
  fuselage(cr, 78, -74, 8, c);
  ellipse(cr, 62, 0, 7, 4.5);
  linearFill(cr, 0, -4, 0, 4, {{0, 0xA8DCF4}, {1, 0x0E2233}});
  fillStroke(cr, kInk, 0.9);
  ellipse(cr, -26, 0, 18, 18);
  radialFill(cr, -26, 0, 2, 18, {{0, 0x9AA0A6}, {0.75, 0x4E565C}, {1, 0x2A3034}}, -6, -6);
  fillStroke(cr, kInk, 1.3);
  cairo_rectangle(cr, -44, -3.5, 36, 7);
  setColour(cr, 0xE8E8E8);
  cairo_fill(cr);
  cairo_rectangle(cr, -33, -3.5, 14, 7);
  setColour(cr, kEnemyRed);
  cairo_fill(cr);
  markings(cr, -4, 24, 4.5);
  // Sprite on top and its mask below in rows 99 to 197; both come from one canvas, so they cover
  // the same pixels.
  Image sheet(165, 198, kWhite);
  const Image mask = maskImage(cv);
  sheet.paste(spriteImage(cv, mask), 0, 0);
  sheet.paste(mask, 0, 99);
  return sheet;
}

}  // namespace skyrend::assets
