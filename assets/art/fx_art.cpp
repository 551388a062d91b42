#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

Image drawExplosionStrip() {
  Canvas cv(2000, 100);
  for (int k = 0; k < 20; ++k) {
    ellipse(cv.cr(), 100 * k + 50, 50, 5 + 2 * k, 5 + 2 * k);
    setColour(cv.cr(), mix(0xFFD040, 0x603020, k / 19.0));
    cairo_fill(cv.cr());
  }
  return keyedImage(cv, kWhite);
}

Image drawCloud() {
  Canvas cv(256, 256);
  ellipse(cv.cr(), 128, 128, 110, 60);
  setColour(cv.cr(), 0xF0F4F8);
  cairo_fill(cv.cr());
  return keyedImage(cv, kGreen);
}

Image drawBonusBadges() {
  Canvas cv(32, 96);
  const Rgb colours[3] = {0x2080E0, 0xE08020, 0xE02040};
  for (int i = 0; i < 3; ++i) {
    ellipse(cv.cr(), 16, 16 + 32 * i, 14, 14);
    setColour(cv.cr(), colours[i]);
    fillStroke(cv.cr(), 0xFFFFFF, 2);
  }
  return keyedImage(cv, kGreen);
}

}  // namespace skyrend::assets
