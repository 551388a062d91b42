#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

Image drawHeliSheet(Heli kind) {
  const int h = kind == Heli::Gunship ? 62 : 42;
  const bool facesRight = kind == Heli::Gunship || kind == Heli::Scout;
  Image sheet(256, 2 * h, kWhite);
  for (int frame = 0; frame < 2; ++frame) {
    Canvas cv(127, h);
    cairo_t* cr = cv.cr();
    if (!facesRight) {
      cairo_translate(cr, 127, 0);
      cairo_scale(cr, -1, 1);
    }
    ellipse(cr, 70, h * 0.6, 30, h * 0.2);
    cairo_rectangle(cr, 10, h * 0.55, 50, 4);
    cairo_rectangle(cr, frame ? 30 : 50, 4, frame ? 80 : 40, 3);
    setColour(cr, 0x4A5A40);
    cairo_fill(cr);
    const Image mask = maskImage(cv);
    sheet.paste(spriteImage(cv, mask), frame * 129, 0);
    sheet.paste(mask, frame * 129, h);
  }
  return sheet;
}

}  // namespace skyrend::assets
