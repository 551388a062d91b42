#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {
Image simpleCraft(int size, Rgb colour, Rgb key) {
  Canvas cv(size, size);
  cairo_t* cr = cv.cr();
  cairo_translate(cr, size / 2.0, size / 2.0);
  mirroredPolygon(cr, {{-size * 0.42, 0}, {0, 4}, {10, size * 0.38}, {18, size * 0.38}, {14, 4}, {size * 0.4, 5}});
  setColour(cr, colour);
  fillStroke(cr, 0x202020, 1.5);
  return keyedImage(cv, key);
}
}  // namespace

Image drawCraft(Craft kind) {
  const bool big = kind == Craft::F117 || kind == Craft::AV8B || kind == Craft::Airship ||
                   kind == Craft::Transport || kind == Craft::F22;
  return simpleCraft(big ? 128 : 116, 0x8090A0 + Rgb(kind) * 0x101010, kGreen);
}

Image drawCarrier() {
  Canvas cv(256, 256);
  roundedRect(cv.cr(), 8, 100, 240, 56, 10);
  setColour(cv.cr(), 0x707880);
  cairo_fill(cv.cr());
  return keyedImage(cv, kGreen);
}

Image drawSmallMissile() {
  Canvas cv(26, 26);
  roundedRect(cv.cr(), 1, 10, 24, 6, 3);
  setColour(cv.cr(), 0xC03020);
  cairo_fill(cv.cr());
  return keyedImage(cv, kGreen);
}

Image drawLargeMissile() {
  Canvas cv(67, 67);
  roundedRect(cv.cr(), 2, 26, 63, 14, 7);
  setColour(cv.cr(), 0xA0A8B0);
  cairo_fill(cv.cr());
  return keyedImage(cv, kMagenta);
}

Image drawRadarPlaneSheet() {
  Canvas cv(165, 99);
  cairo_translate(cv.cr(), 82, 49);
  mirroredPolygon(cv.cr(), {{78, 0}, {10, 6}, {-10, 46}, {-22, 46}, {-14, 6}, {-74, 5}, {-80, 0}});
  setColour(cv.cr(), 0x909aa4);
  fillStroke(cv.cr(), 0x202020, 1.5);
  Image sheet(165, 198, kWhite);
  const Image mask = maskImage(cv);
  sheet.paste(spriteImage(cv, mask), 0, 0);
  sheet.paste(mask, 0, 99);
  return sheet;
}

}  // namespace skyrend::assets
