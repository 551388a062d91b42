#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

Image drawBoss(int stage) {
  Image sheet(256, 512, kGreen);
  for (int wrecked = 0; wrecked < 2; ++wrecked) {
    Canvas cv(256, 256);
    cairo_translate(cv.cr(), 128, 128);
    mirroredPolygon(cv.cr(), {{-120, 0}, {0, 20}, {40, 110}, {70, 110}, {60, 20}, {110, 15}});
    setColour(cv.cr(), wrecked ? 0x403830 : 0x506070 + Rgb(stage) * 0x100010);
    fillStroke(cv.cr(), 0x101010, 2);
    sheet.paste(keyedImage(cv, kGreen), 0, wrecked * 256);
  }
  return sheet;
}

}  // namespace skyrend::assets
