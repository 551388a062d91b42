#pragma once
// The image-effects library: every picture of the game is composed through
// these routines. Colours and key colours are given as the game writes them,
// a colour reference with red in the low byte (&HFF00 is green), and are
// converted here; surfaces hold 0xAARRGGBB pixels (surface.h).
//
// Every routine clips against both surfaces: nothing outside the source
// picture is read and nothing outside the destination is written, whatever
// the rectangles and points say.
#include <cstdint>

#include "services/surface.h"

namespace skyrend {

using ColorRef = std::int32_t;  // 0x00BBGGRR

// Raster operations of fxBitBlt.
constexpr std::int32_t SRCCOPY = 0xCC0020;     // dst = src
constexpr std::int32_t MERGEPAINT = 0xBB0226;  // dst = dst OR NOT src
constexpr std::int32_t SRCAND = 0x8800C6;      // dst = dst AND src

constexpr ColorRef kKeyGreen = 0x00FF00;
constexpr ColorRef kKeyMagenta = 0xFF00FF;
constexpr ColorRef kKeyWhite = 0xFFFFFF;

// Red in the low byte, green in the second, blue in the third.
ColorRef fxRGB(int r, int g, int b);

// Converts between a colour reference and a surface pixel.
Pixel pixelFromColorRef(ColorRef c);
ColorRef colorRefFromPixel(Pixel p);

// The w×h region at (sx, sy) of src combined into dst at (x, y) by rop
// (SRCCOPY, MERGEPAINT or SRCAND; any other rop draws nothing).
void fxBitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
              std::int32_t rop);

// The w×h cell at (sx, sy) of src, turned by angle degrees about its centre,
// drawn with that centre at (x, y). A positive angle turns the picture
// clockwise on the screen (y grows downwards). Pixels equal to key are not
// drawn; sampling is nearest-neighbour, so edges stay hard and no key-coloured
// fringe appears. The centre of a cell is (w/2, h/2) in whole pixels, so at
// angle 0 the cell lands with its top-left corner at (x - w/2, y - h/2).
// Each destination pixel takes the cell pixel under its own centre turned
// back by angle, so a 90-degree turn of an even-sized cell is an exact
// permutation of its pixels. A NaN or infinite angle counts as 0.
void fxRotate(Surface& dst, int x, int y, const Surface& src, int sx, int sy, int w, int h,
              double angle, ColorRef key, int flags);

// The same picture as fxRotate, found the slow and obvious way: every pixel
// of dst is turned back into the cell and tested on its own. It exists so the
// tests can hold the fast row walk to it, pixel for pixel.
void fxRotateReference(Surface& dst, int x, int y, const Surface& src, int sx, int sy, int w, int h,
                       double angle, ColorRef key);

// The sw×sh region at (sx, sy) of src laid over the w×h region at (x, y) of
// dst with opacity alpha/255 (0..255, clamped); source pixels equal to key are
// left out. Each channel is (src·alpha + dst·(255 − alpha)) / 255, rounded to
// nearest, so 255 is a keyed copy and 0 leaves dst as it was. The game always
// passes equal sizes; the overlap of the two is used, as in the filters below.
void fxAlphaBlend(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                  int sw, int sh, int alpha, ColorRef key, int flags);

// Copies the source as squares of block×block pixels of one colour (the
// colour of the square's top-left source pixel); block 0 or 1 (or less)
// copies it unchanged. Squares are aligned to the destination rectangle's
// corner; a square cut by an edge of either surface takes its colour from the
// first pixel of it that is drawn.
void fxMosaic(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
              int sh, int block, int flags);

// Copies the source with every hue turned by shift, in whole turns of the
// colour circle (0.5 gives the complementary colours; -0.65 turns by 234
// degrees the other way; 1/3 takes red to green). The colour is turned about
// the grey axis, which keeps R+G+B, so brightness is kept up to clamping.
// A NaN or infinite shift counts as 0.
void fxHue(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
           int sh, double shift, int flags);

// Copies the source with its saturation changed by amount percent: 0 keeps
// it, 100 doubles it, -100 gives grey. Each channel moves away from (or
// towards) the pixel's luma, (77R + 150G + 29B) / 256; amount is clamped to
// -100..1000.
void fxSaturation(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                  int sw, int sh, int amount, int flags);

// Lights dst in colour around (x, y): radius px of reach, strength 0..255 of
// the light at its centre, core px of full strength; mode 1 adds the light
// to what is there (the only mode the game uses; other modes do the same).
// A pixel at distance d from (x, y) gets colour·strength/255 times 1 inside
// the core, 0 from the radius on, and a smoothstep between (in steps of
// 1/256), added per channel and saturated at 255.
void fxLight(Surface& dst, int x, int y, ColorRef colour, int radius, int strength, int core,
             int mode);

// Finds once where the pixels of `picture` that are not `key` lie, row by
// row, so that keyed draws of it with that key (fxRotate at a whole turn,
// fxAlphaBlend) copy its runs of drawn pixels and skip the key colour's runs
// instead of testing every pixel: sprite sheets are mostly key colour. The
// index describes where this pixel store's key pixels lie now (its drawn
// pixels are made opaque, as every draw makes them). A copy of the surface
// draws pixel by pixel until it is indexed itself, and a picture whose key
// pixels move must be indexed again (sanitizer builds check that on every
// draw).
void indexKeyedRuns(Surface& picture, ColorRef key);

}  // namespace skyrend
