// Helicopter sheets, side views: two frames that differ in the blades'
// position, each 127 pixels wide, masks below the sprites.
#include <cmath>

#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {

// Outline colour for the shaded parts and the canopy panes.
constexpr Rgb kInk = 0x15181C;

// Per-kind look. The height sets both the cell size and the vertical scale of the whole design.
struct HeliStyle {
  int height;  // cell height: 62 or 42
  bool facesRight;
  Rgb body;
  Rgb accent;
  bool stubWings;  // rocket pods on stub wings
  bool tandem;     // stepped tandem canopy of an attack helicopter
  bool wheels;     // wheels instead of skids
};

// Gunship is the only 62-pixel kind, and Squad and Heavy are the kinds drawn mirrored to face
// left.
HeliStyle styleOf(Heli kind) {
  switch (kind) {
    case Heli::Gunship:
      return {62, true, 0x55603E, 0x2E3622, true, true, true};
    case Heli::Scout:
      return {42, true, 0x3E4E62, 0xD8B030, false, false, false};
    case Heli::Squad:
      return {42, false, 0x7A8088, 0xC8281E, false, false, false};
    case Heli::Heavy:
      return {42, false, 0x8A7C5C, 0x4A5A3A, true, true, true};
  }
  // Reached only by a value outside the four enumerators: a grey, right-facing light helicopter
  // with no extras.
  return {42, true, 0x808080, 0x404040, false, false, false};
}

// Fills the current path with a vertical gradient from top to bottom and then outlines it. The
// gradient uses shade factor 1.35 at the top, the plain colour at 35% and 0.55 at the bottom. Top
// and bottom should bracket the path so each part gets the full ramp.
void shaded(cairo_t* cr, Rgb c, double top, double bottom, double line = 1.1) {
  linearFill(cr, 0, top, 0, bottom, {{0, shade(c, 1.35)}, {0.35, c}, {1, shade(c, 0.55)}});
  fillStroke(cr, kInk, line);
}

// Drawn facing right in a 127 × h box; `frame` 0 shows the blades across
// the view, frame 1 along it.
void helicopter(cairo_t* cr, const HeliStyle& s, int frame) {
  const double h = s.height;
  // k is 1 for the 62-pixel cell and 42/62 ≈ 0.677 for the 42-pixel one, so every vertical offset
  // below is written for the tall design.
  const double k = h / 62.0;  // vertical scale of the design
  // The body's centre line: 33 in the tall cell and 30·k ≈ 20.3 in the short one, which leaves
  // room for the mast and rotor above it.
  const double mid = h == 42 ? 30 * k : 33;
  // Tail boom and tail fin.
  cairo_new_path(cr);
  cairo_move_to(cr, 56, mid - 6 * k);
  cairo_line_to(cr, 12, mid - 4 * k);
  cairo_line_to(cr, 12, mid + 1 * k);
  cairo_line_to(cr, 56, mid + 5 * k);
  cairo_close_path(cr);
  shaded(cr, s.body, mid - 6 * k, mid + 5 * k);
  // The fin rises to 16·k above mid at x 6–11, around the tail rotor hub at x 9.
  polygon(cr, {{16, mid - 3 * k}, {6, mid - 16 * k}, {11, mid - 16 * k}, {24, mid - 3 * k}});
  shaded(cr, s.body, mid - 16 * k, mid - 3 * k);
  polygon(cr, {{22, mid}, {14, mid + 1}, {14, mid + 3 * k}, {24, mid + 2 * k}});
  shaded(cr, s.body, mid, mid + 3 * k, 0.9);
  // Tail rotor.
  const double tx = 9, ty = mid - 10 * k;
  setColour(cr, 0x1C1C1C);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Frame 0 draws the tail rotor as a vertical bar of 18·k and frame 1 as a diagonal, so
  // alternating the frames makes it turn.
  if (frame == 0) {
    cairo_move_to(cr, tx, ty - 9 * k);
    cairo_line_to(cr, tx, ty + 9 * k);
  } else {
    cairo_move_to(cr, tx - 7, ty - 6 * k);
    cairo_line_to(cr, tx + 7, ty + 6 * k);
  }
  cairo_stroke(cr);
  ellipse(cr, tx, ty, 2, 2);
  setColour(cr, 0x505050);
  cairo_fill(cr);
  // Landing gear.
  setColour(cr, 0x202428);
  cairo_set_line_width(cr, 1.6);
  if (s.wheels) {
    for (double x : {66.0, 100.0}) {
      cairo_move_to(cr, x, mid + 10 * k);
      // Struts end at h − 6, and the wheels of radius 3.2 are centred at h − 4.5, so the wheels'
      // bottom stays 1.3 pixels above the cell edge.
      cairo_line_to(cr, x, h - 6);
      cairo_stroke(cr);
      ellipse(cr, x, h - 4.5, 3.2, 3.2);
      setColour(cr, 0x1A1A1A);
      cairo_fill(cr);
      // Filling the wheel changed the source colour, so the strut colour is set again for the next
      // strut.
      setColour(cr, 0x202428);
    }
  } else {
    for (double x : {64.0, 94.0}) {
      cairo_move_to(cr, x, mid + 10 * k);
      cairo_line_to(cr, x - 2, h - 3);
      cairo_stroke(cr);
    }
    // The skid runs along h − 3 from x 50 to 108 and then curls up toward the nose.
    cairo_move_to(cr, 50, h - 3);
    cairo_line_to(cr, 108, h - 3);
    cairo_curve_to(cr, 112, h - 3, 114, h - 5, 115, h - 7);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
  }
  // Cabin.
  cairo_new_path(cr);
  cairo_move_to(cr, 50, mid - 8 * k);
  cairo_curve_to(cr, 60, mid - 16 * k, 86, mid - 17 * k, 98, mid - 14 * k);
  cairo_curve_to(cr, 112, mid - 10 * k, 122, mid - 2 * k, 123, mid + 4 * k);
  cairo_curve_to(cr, 122, mid + 10 * k, 112, mid + 14 * k, 96, mid + 14 * k);
  cairo_line_to(cr, 60, mid + 13 * k);
  cairo_curve_to(cr, 52, mid + 11 * k, 48, mid + 4 * k, 50, mid - 8 * k);
  cairo_close_path(cr);
  shaded(cr, s.body, mid - 17 * k, mid + 14 * k, 1.2);
  // Engine housing and rotor mast.
  roundedRect(cr, 58, mid - 22 * k, 34, 8 * k, 3 * k);
  shaded(cr, shade(s.body, 0.9), mid - 22 * k, mid - 14 * k);
  // The mast spans from y = 5·k down to one pixel past the top of the engine housing, so it meets
  // the housing with no gap. For h = 62 that is y 5 to 12.
  cairo_rectangle(cr, 73, 5 * k, 4, mid - 22 * k - 5 * k + 1);
  setColour(cr, 0x2A2A2A);
  cairo_fill(cr);
  // Canopy.
  if (s.tandem) {
    polygon(cr, {{96, mid - 13 * k}, {106, mid - 18 * k}, {112, mid - 9 * k}, {98, mid - 5 * k}});
    linearFill(cr, 0, mid - 18 * k, 0, mid - 5 * k,
               {{0, 0xB8E4F8}, {0.5, 0x3A7CA4}, {1, 0x102838}});
    fillStroke(cr, kInk, 0.9);
    polygon(cr, {{108, mid - 9 * k}, {114, mid - 13 * k}, {121, mid - 2 * k}, {113, mid - 1 * k}});
    linearFill(cr, 0, mid - 13 * k, 0, mid, {{0, 0xB8E4F8}, {0.5, 0x3A7CA4}, {1, 0x102838}});
    fillStroke(cr, kInk, 0.9);
  } else {
    cairo_new_path(cr);
    cairo_move_to(cr, 100, mid - 13 * k);
    cairo_curve_to(cr, 112, mid - 10 * k, 120, mid - 3 * k, 121, mid + 3 * k);
    cairo_line_to(cr, 102, mid + 3 * k);
    cairo_close_path(cr);
    linearFill(cr, 0, mid - 13 * k, 0, mid + 3 * k,
               {{0, 0xB8E4F8}, {0.5, 0x3A7CA4}, {1, 0x102838}});
    fillStroke(cr, kInk, 0.9);
    roundedRect(cr, 70, mid - 6 * k, 18, 10 * k, 2);
    setColour(cr, shade(s.body, 0.6));
    cairo_fill(cr);
  }
  // Stripe and the hostile mark.
  cairo_rectangle(cr, 24, mid - 3 * k, 12, 3 * k);
  setColour(cr, s.accent);
  cairo_fill(cr);
  // Stub wing with a rocket pod and a chin gun.
  if (s.stubWings) {
    polygon(cr, {{64, mid + 3 * k}, {88, mid + 3 * k}, {86, mid + 6 * k}, {62, mid + 6 * k}});
    shaded(cr, shade(s.body, 0.8), mid + 3 * k, mid + 6 * k, 0.9);
    roundedRect(cr, 64, mid + 6 * k, 22, 6 * k, 3 * k);
    shaded(cr, 0x707880, mid + 6 * k, mid + 12 * k, 0.9);
    setColour(cr, 0x202020);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, 112, mid + 12 * k);
    cairo_line_to(cr, 124, mid + 13 * k);
    cairo_stroke(cr);
  }
  // Main rotor, seen edge on.
  const double ry = 4 * k + 1;
  // ry is 4·k + 1, which is 5 in the tall cell and about 3.7 in the short one, level with the top
  // of the mast.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, 0x1A1C1E);
  cairo_set_line_width(cr, 2.4);
  // Frame 0 spans almost the full cell width (x 4–123) and frame 1 a shorter blade (x 42–108),
  // each tilted by a pixel. The hub ellipse at x 75 is centred on the 4-pixel mast at x 73.
  if (frame == 0) {
    cairo_move_to(cr, 4, ry + 1);
    cairo_line_to(cr, 123, ry - 1);
  } else {
    cairo_move_to(cr, 42, ry - 1);
    cairo_line_to(cr, 108, ry + 1);
  }
  cairo_stroke(cr);
  ellipse(cr, 75, ry, 5, 2.5);
  setColour(cr, 0x3A3A3A);
  cairo_fill(cr);
}

}  // namespace

// Builds a 256 × 2h sheet with frame 0 at x 0 and frame 1 at x 129. Each frame is 127 wide with a
// 2-pixel white gap between them, the sprites fill the top h rows and their masks the bottom h
// rows. Each frame gets a fresh canvas, and for left-facing kinds the translate-then-flip maps
// design x to 127 − x before drawing.
Image drawHeliSheet(Heli kind) {
  const HeliStyle s = styleOf(kind);
  const int h = s.height;
  Image sheet(256, 2 * h, kWhite);
  for (int frame = 0; frame < 2; ++frame) {
    Canvas cv(127, h);
    cairo_t* cr = cv.cr();
    if (!s.facesRight) {
      cairo_translate(cr, 127, 0);
      cairo_scale(cr, -1, 1);
    }
    helicopter(cr, s, frame);
    // The mask is taken from the canvas first and then passed in to build the sprite, so both come
    // from the same drawing.
    const Image mask = maskImage(cv);
    sheet.paste(spriteImage(cv, mask), frame * 129, 0);
    sheet.paste(mask, frame * 129, h);
  }
  return sheet;
}

}  // namespace skyrend::assets
