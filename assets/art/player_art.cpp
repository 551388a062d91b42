// The players' jets: side views for play, plan views for the fly-off and the
// fall, and the shot sheet. Player 1 is blue-grey, player 2 sand.
#include <cmath>

#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {

// Five colours per player: light, base and dark make the shading bands, line is the outline
// colour, and stripe paints the fin stripe and the roundels.
struct Livery {
  Rgb light, base, dark, line, stripe;
};

constexpr Livery kBlueGrey{0xC3D2E2, 0x7890AA, 0x3E5068, 0x18202C, 0xD8463A};
constexpr Livery kSand{0xF0E0B4, 0xC6A66A, 0x7E6234, 0x2E2212, 0x2F6E9E};

// Level draws the wing and tailplane edge-on after the fuselage; Climb draws the swept near wing
// and far tail before it, so the fuselage covers their roots.
enum class Pose { Level, Climb };

// A bubble whose flat base runs from (x, y+h) to (x+w, y+h), bulging above y; the short white
// stroke is a glint. In sideJet, (82, 8, 24, 5.5) seats the base at y 13.5 on the fuselage's top
// curve.
void canopy(cairo_t* cr, double x, double y, double w, double h) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y + h);
  cairo_curve_to(cr, x + w * 0.15, y - h * 0.2, x + w * 0.7, y - h * 0.25, x + w, y + h);
  cairo_close_path(cr);
  linearFill(cr, 0, y - h * 0.2, 0, y + h, {{0, 0xBFE8FF}, {0.45, 0x3C7FA8}, {1, 0x14324A}});
  fillStroke(cr, 0x101820, 1.0);
  setColour(cr, 0xFFFFFF, 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_move_to(cr, x + w * 0.3, y + h * 0.35);
  cairo_line_to(cr, x + w * 0.55, y + h * 0.15);
  cairo_stroke(cr);
}

// Side view, nose to the right, fuselage centre line at y = 19 of a cell
// whose left edge is at x = 0 (the plane spans x 3..125).
void sideJet(cairo_t* cr, const Livery& c, Pose pose) {
  // Round joins keep the thin pointed corners of the fin and wings from growing miter spikes past
  // the cell.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Far horizontal tail and, when banked, the near swept wing below the body.
  if (pose == Pose::Climb) {
    // Drawn before the fuselage so the body hides the wing root.
    polygon(cr, {{46, 22}, {86, 22}, {60, 47}, {44, 48}});
    linearFill(cr, 0, 22, 0, 48, {{0, c.base}, {1, c.dark}});
    fillStroke(cr, c.line, 1.2);
    polygon(cr, {{8, 21}, {30, 21}, {14, 33}, {6, 33}});
    linearFill(cr, 0, 21, 0, 33, {{0, c.base}, {1, c.dark}});
    fillStroke(cr, c.line, 1.1);
  }
  // Tail fin.
  polygon(cr, {{12, 16}, {6, 2}, {17, 2}, {38, 15}});
  linearFill(cr, 0, 2, 0, 16, {{0, c.dark}, {1, c.base}});
  fillStroke(cr, c.line, 1.1);
  cairo_save(cr);
  polygon(cr, {{10, 10}, {8, 5}, {14, 5}, {20, 10}});
  setColour(cr, c.stripe);
  cairo_fill(cr);
  cairo_restore(cr);
  // Fuselage.
  cairo_new_path(cr);
  cairo_move_to(cr, 4, 15);
  cairo_line_to(cr, 40, 13.5);
  cairo_curve_to(cr, 70, 12, 84, 11, 96, 13);
  cairo_curve_to(cr, 108, 15, 118, 17.5, 126, 20);
  cairo_curve_to(cr, 116, 22.5, 104, 24, 92, 24.5);
  cairo_line_to(cr, 40, 25);
  cairo_line_to(cr, 4, 23);
  cairo_close_path(cr);
  linearFill(cr, 0, 11, 0, 25, {{0, c.light}, {0.45, c.base}, {1, c.dark}});
  fillStroke(cr, c.line, 1.2);
  // Intake and belly pylon with a missile (the shot leaves from here).
  polygon(cr, {{64, 22}, {84, 22}, {82, 28}, {66, 28}});
  linearFill(cr, 0, 22, 0, 28, {{0, c.dark}, {1, shade(c.dark, 0.6)}});
  fillStroke(cr, c.line, 1.0);
  roundedRect(cr, 56, 28.5, 30, 4, 2);
  linearFill(cr, 0, 28, 0, 33, {{0, 0xE8E8E8}, {1, 0x808890}});
  fillStroke(cr, 0x30343A, 0.8);
  // Level wing edge-on and horizontal tail.
  if (pose == Pose::Level) {
    polygon(cr, {{44, 21}, {84, 20}, {88, 22}, {46, 24.5}});
    setColour(cr, c.dark);
    fillStroke(cr, c.line, 1.0);
    polygon(cr, {{6, 20}, {28, 19.5}, {30, 21.5}, {6, 22.5}});
    setColour(cr, c.dark);
    fillStroke(cr, c.line, 1.0);
  }
  // Exhaust nozzle.
  roundedRect(cr, 1.5, 15.5, 6, 7, 1.5);
  linearFill(cr, 0, 15, 0, 23, {{0, 0x6A6A6A}, {1, 0x2A2A2A}});
  fillStroke(cr, 0x101010, 1.0);
  // Panel line and national roundel.
  cairo_set_line_width(cr, 0.8);
  setColour(cr, c.dark, 0.7);
  cairo_move_to(cr, 40, 19);
  cairo_line_to(cr, 100, 19);
  cairo_stroke(cr);
  ellipse(cr, 50, 18.5, 3.2, 3.2);
  setColour(cr, c.stripe);
  fillStroke(cr, 0xF4F4F4, 1.2);
  canopy(cr, 82, 8, 24, 5.5);
}

// A teardrop from tailX + 2 back to a tip at tailX - 26, white-hot at the nozzle and red at the
// tip. With tailX 3 and the boost sheet's shift of 22, the tip lands at x -1 and the nose at 148
// of 150.
void afterburner(cairo_t* cr, double tailX, double y) {
  cairo_new_path(cr);
  cairo_move_to(cr, tailX + 2, y - 4.5);
  cairo_curve_to(cr, tailX - 10, y - 5, tailX - 22, y - 2, tailX - 26, y);
  cairo_curve_to(cr, tailX - 22, y + 2, tailX - 10, y + 5, tailX + 2, y + 4.5);
  cairo_close_path(cr);
  linearFill(cr, tailX + 2, 0, tailX - 26, 0,
             {{0, 0xFFFBE0}, {0.3, 0xFFD040}, {0.7, 0xFF7A1A}, {1, 0xD02A10}});
  cairo_fill(cr);
  // The bright core sits just behind the nozzle, over the gradient.
  ellipse(cr, tailX - 3, y, 6, 2.2);
  setColour(cr, 0xFFFFF0);
  cairo_fill(cr);
}

// Plan view, nose to the right, centre (64, 39) of a 128×78 cell.
void planJet(cairo_t* cr, const Livery& c, bool underside) {
  // The translate lets every coordinate below be measured from the cell centre; the restore at the
  // end returns the caller's transform. The fuselage spans x -62 to 61, 123 wide, so it fills cell
  // columns 2 to 125.
  cairo_save(cr);
  cairo_translate(cr, 64, 39);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The underside swaps in lighter tones: light brightened as the face and base as the edges.
  const Rgb top = underside ? shade(c.light, 1.25) : c.base;
  const Rgb edge = underside ? c.base : c.dark;
  // Wings and tailplanes.
  mirroredPolygon(cr, {{14, 4}, {-8, 36}, {-20, 36}, {-14, 4}});
  linearFill(cr, 0, -36, 0, 36, {{0, edge}, {0.5, top}, {1, edge}});
  fillStroke(cr, c.line, 1.2);
  mirroredPolygon(cr, {{-38, 4}, {-52, 20}, {-60, 20}, {-56, 4}});
  linearFill(cr, 0, -20, 0, 20, {{0, edge}, {0.5, top}, {1, edge}});
  fillStroke(cr, c.line, 1.1);
  // The drop tanks centred at y ±18 lie under the wings, which reach out to ±36.
  if (underside) {
    // Drop tanks under the wings.
    for (double s : {-1.0, 1.0}) {
      ellipse(cr, -4, 18 * s, 13, 3.2);
      linearFill(cr, 0, 18 * s - 3, 0, 18 * s + 3, {{0, 0xE0E0E0}, {1, 0x8A9098}});
      fillStroke(cr, c.line, 0.9);
    }
  }
  // Fuselage.
  cairo_new_path(cr);
  cairo_move_to(cr, 61, 0);
  cairo_curve_to(cr, 50, -4, 36, -7, 20, -7.5);
  cairo_line_to(cr, -56, -6.5);
  cairo_line_to(cr, -62, -5);
  cairo_line_to(cr, -62, 5);
  cairo_line_to(cr, -56, 6.5);
  cairo_line_to(cr, 20, 7.5);
  cairo_curve_to(cr, 36, 7, 50, 4, 61, 0);
  cairo_close_path(cr);
  linearFill(cr, 0, -8, 0, 8, {{0, edge}, {0.5, shade(top, 1.15)}, {1, edge}});
  fillStroke(cr, c.line, 1.2);
  // Tail fins seen edge-on (upper) or ventral strakes (under).
  for (double s : {-1.0, 1.0}) {
    polygon(cr, {{-30, 4 * s}, {-56, 5 * s}, {-58, 7 * s}, {-34, 6 * s}});
    setColour(cr, edge);
    fillStroke(cr, c.line, 0.9);
  }
  if (!underside) {
    ellipse(cr, 30, 0, 11, 3.6);
    linearFill(cr, 0, -4, 0, 4, {{0, 0xBFE8FF}, {0.5, 0x3C7FA8}, {1, 0x14324A}});
    fillStroke(cr, 0x101820, 1.0);
    for (double s : {-1.0, 1.0}) {
      ellipse(cr, -2, 22 * s, 3.2, 3.2);
      setColour(cr, c.stripe);
      fillStroke(cr, 0xF4F4F4, 1.2);
    }
  } else {
    for (double s : {-1.0, 1.0}) {
      // The two nozzles sit either side of the centre line: s = -1 gives y -3.5 to -0.5, s = +1
      // gives 0.5 to 3.5, leaving a one-pixel gap at y 0.
      roundedRect(cr, -62, 1.5 * s - 1.5 + (s > 0 ? 0.5 : -0.5), 8, 3, 1);
      setColour(cr, 0x2A2A2A);
      cairo_fill(cr);
    }
    roundedRect(cr, -10, -2, 28, 4, 2);
    linearFill(cr, 0, -2, 0, 2, {{0, 0xF0F0F0}, {1, 0x8A9098}});
    fillStroke(cr, 0x30343A, 0.8);
  }
  cairo_restore(cr);
}

// One band of a mask-and-sprite sheet: each drawer is rendered into its
// own cell, the first one defines the silhouette shared by all of them.
template <typename Draw>
Image cellOf(int w, int h, Draw draw) {
  Canvas cv(w, h);
  draw(cv.cr());
  return maskImage(cv);
}

template <typename Draw>
Image spriteOf(int w, int h, const Image& mask, Draw draw) {
  Canvas cv(w, h);
  draw(cv.cr());
  return spriteImage(cv, mask);
}

// Writes three rows of height h from y0: the blue-grey sprite, the sand sprite, then the mask.
// Both sprites take the blue-grey mask, which holds because both liveries use the same geometry.
void sideBand(Image& sheet, int y0, int h, int width, int shiftX, Pose pose, bool boost) {
  // The livery is copied into the inner lambda; shiftX, pose and boost are taken by reference,
  // which stays valid because the drawers run before sideBand returns.
  auto draw = [&](const Livery& l) {
    return [&, l](cairo_t* cr) {
      // The climbing pose drops one pixel lower in its taller band.
      cairo_translate(cr, shiftX, pose == Pose::Climb ? 1 : 0);
      if (boost) afterburner(cr, 3, 19);
      sideJet(cr, l, pose);
    };
  };
  const Image mask = cellOf(width, h, draw(kBlueGrey));
  sheet.paste(spriteOf(width, h, mask, draw(kBlueGrey)), 0, y0);
  sheet.paste(spriteOf(width, h, mask, draw(kSand)), 0, y0 + h);
  sheet.paste(mask, 0, y0 + 2 * h);
}

// A small missile of `length` pixels along x with its flame behind it;
// dir +1 points right, -1 left.
void dart(cairo_t* cr, double len, double cy, int dir, Rgb body, Rgb dark) {
  cairo_save(cr);
  if (dir < 0) {
    cairo_translate(cr, len, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 0, cy);
  cairo_line_to(cr, 7, cy - 2);
  cairo_line_to(cr, 7, cy + 2);
  cairo_close_path(cr);
  linearFill(cr, 0, 0, 7, 0, {{0, 0xFF5010}, {0.5, 0xFFC030}, {1, 0xFFF8D0}});
  cairo_fill(cr);
  polygon(cr, {{7, cy - 3.5}, {11, cy - 1.5}, {11, cy + 1.5}, {7, cy + 3.5}});
  setColour(cr, dark);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 8, cy - 1.6);
  cairo_line_to(cr, len - 4, cy - 1.6);
  cairo_line_to(cr, len, cy);
  cairo_line_to(cr, len - 4, cy + 1.6);
  cairo_line_to(cr, 8, cy + 1.6);
  cairo_close_path(cr);
  linearFill(cr, 0, cy - 2, 0, cy + 2, {{0, shade(body, 1.5)}, {0.5, body}, {1, dark}});
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

// The coordinates assume a 128×78 area, with its centre at (64, 39).
void drawPlayerJetFromAbove(cairo_t* cr) { planJet(cr, kBlueGrey, false); }

// The level band takes rows 0 to 113 (3 × 38) and the climb band rows 114 to 269 (3 × 52), filling
// all 270 rows.
Image drawPlayerSheet() {
  Image sheet(128, 270, kWhite);
  sideBand(sheet, 0, 38, 128, 0, Pose::Level, false);
  sideBand(sheet, 114, 52, 128, 0, Pose::Climb, false);
  return sheet;
}

Image drawPlayerBoostSheet() {
  Image sheet(150, 114, kWhite);
  sideBand(sheet, 0, 38, 150, 22, Pose::Level, true);
  return sheet;
}

// Column 0 holds the top view and column 1 the underside; each column stacks three 78-pixel rows,
// so 234 rows in all.
Image drawPlayerPlanSheet() {
  Image sheet(256, 234, kWhite);
  for (int col = 0; col < 2; ++col) {
    const bool under = col == 1;
    // The inner lambda keeps a reference to the livery, which stays valid because kBlueGrey and
    // kSand are namespace constants.
    auto draw = [under](const Livery& l) {
      return [&l, under](cairo_t* cr) { planJet(cr, l, under); };
    };
    const Image mask = cellOf(128, 78, draw(kBlueGrey));
    sheet.paste(spriteOf(128, 78, mask, draw(kBlueGrey)), col * 128, 0);
    sheet.paste(spriteOf(128, 78, mask, draw(kSand)), col * 128, 78);
    sheet.paste(mask, col * 128, 156);
  }
  return sheet;
}

// Each 7-pixel row is followed by a one-pixel white gap: the shot sprite at row 0, its mask at 8,
// the flak sprite at 16 and its mask at 24.
Image drawShotSheet() {
  Image sheet(26, 32, kWhite);
  auto shot = [](cairo_t* cr) { dart(cr, 26, 3.5, +1, 0xB8C0C8, 0x505860); };
  auto flak = [](cairo_t* cr) { dart(cr, 25, 3.5, -1, 0xE03020, 0x701008); };
  const Image shotMask = cellOf(26, 7, shot);
  sheet.paste(spriteOf(26, 7, shotMask, shot), 0, 0);
  sheet.paste(shotMask, 0, 8);
  const Image flakMask = cellOf(25, 7, flak);
  sheet.paste(spriteOf(25, 7, flakMask, flak), 0, 16);
  sheet.paste(flakMask, 0, 24);
  return sheet;
}

}  // namespace skyrend::assets
