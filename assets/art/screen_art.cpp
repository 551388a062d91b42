#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {
Image textPicture(int w, int h, const char* text, Rgb bg, Rgb fg, Rgb key, bool keyed) {
  Canvas cv(w, h);
  cairo_t* cr = cv.cr();
  setColour(cr, bg);
  if (keyed) roundedRect(cr, 4, 4, w - 8, h - 8, 10); else cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  setFont(cr, kCjkFont, h > 100 ? 40 : 22, true);
  textPath(cr, text, w / 2.0, h / 2.0 + 8, Align::Centre);
  setColour(cr, fg);
  cairo_fill(cr);
  return keyed ? keyedImage(cv, key) : flatImage(cv, bg);
}
}  // namespace

Image drawTitle() { return textPicture(800, 600, "Skyrend", 0x204080, 0xFFFFFF, 0, false); }
Image drawKeyHelp() { return textPicture(380, 380, "方向键 / WASD", 0x203050, 0xFFFFFF, kWhite, true); }
Image drawNewStageBanner() { return textPicture(324, 94, "NEXT STAGE", 0x203050, 0xFFD040, kWhite, true); }
Image drawEndBanner() { return textPicture(324, 94, "THE END 游戏结束", 0x203050, 0xFFD040, kWhite, true); }
Image drawDefeatBackground() { return textPicture(800, 600, "", 0x401010, 0, 0, false); }
Image drawLogo() { return textPicture(324, 94, "Skyrend", 0xFFFFFF, 0x000000, 0, false); }
Image drawButtonFace(int which) {
  const char* text[3] = {"单人游戏", "双人游戏", "游戏说明"};
  return textPicture(150, 50, text[which - 1], 0xC02018, 0xFFFFFF, 0, false);
}

}  // namespace skyrend::assets
