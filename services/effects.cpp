// Placeholder until the effects library lands.
#include "services/effects.h"
namespace skyrend {
ColorRef fxRGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
Pixel pixelFromColorRef(ColorRef c) { return rgbPixel(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
ColorRef colorRefFromPixel(Pixel p) { return fxRGB(int(p >> 16), int(p >> 8), int(p)); }
void fxBitBlt(Surface&, int, int, int, int, const Surface&, int, int, std::int32_t) {}
void fxRotate(Surface&, int, int, const Surface&, int, int, int, int, double, ColorRef, int) {}
void fxAlphaBlend(Surface&, int, int, int, int, const Surface&, int, int, int, int, int, ColorRef, int) {}
void fxMosaic(Surface&, int, int, int, int, const Surface&, int, int, int, int, int, int) {}
void fxHue(Surface&, int, int, int, int, const Surface&, int, int, int, int, double, int) {}
void fxSaturation(Surface&, int, int, int, int, const Surface&, int, int, int, int, int, int) {}
void fxLight(Surface&, int, int, ColorRef, int, int, int, int) {}
}  // namespace skyrend
