#pragma once
// The effects routines written the slow and obvious way: every destination
// pixel on its own, tested against both surfaces, its channels worked out one
// by one. They define the pictures; the tests and the fuzzer hold the fast
// routines of effects.h to them pixel for pixel, so speed never changes a
// picture. (fxRotateReference, beside fxRotate, does the same for the rotate.)
#include "services/effects.h"

namespace skyrend::reference {

void bitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
            std::int32_t rop);
void alphaBlend(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                int sw, int sh, int alpha, ColorRef key);
void mosaic(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
            int sh, int block);
void hue(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
         int sh, double shift);
void saturation(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                int sw, int sh, int amount);
void light(Surface& dst, int x, int y, ColorRef colour, int radius, int strength, int core);

}  // namespace skyrend::reference
