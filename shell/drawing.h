#pragma once
// The two drawing conventions every sprite of the game uses.
#include "services/effects.h"

namespace skyrend {

// The mask-and-sprite pair: the black silhouette whitens the sprite's area
// (MERGEPAINT), then the sprite is ANDed in, so its white background stays
// transparent. Both cells are w×h on the same sheet.
inline void drawMasked(Surface& dst, int x, int y, int w, int h, const Surface& sheet, int maskX,
                       int maskY, int spriteX, int spriteY) {
  fxBitBlt(dst, x, y, w, h, sheet, maskX, maskY, MERGEPAINT);
  fxBitBlt(dst, x, y, w, h, sheet, spriteX, spriteY, SRCAND);
}

// The keyed rotate: the cell turned by angle degrees, centred on (x, y),
// key-coloured pixels left out.
inline void drawKeyedRotate(Surface& dst, int x, int y, const Surface& src, int sx, int sy, int w,
                            int h, double angle, ColorRef key) {
  fxRotate(dst, x, y, src, sx, sy, w, h, angle, key, 0);
}

}  // namespace skyrend
