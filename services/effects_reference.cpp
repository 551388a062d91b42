// See effects_reference.h. Nothing here is meant to be quick: each routine
// visits every pixel of the destination and asks whether it is drawn.
#include "services/effects_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "services/effects_internal.h"

namespace skyrend::reference {

namespace {

using fxdetail::kRgbMask;

int channel(Pixel p, int shift) { return int(p >> shift) & 0xFF; }

// Keeps only the alpha bits of alphaFrom. Each rgb value must already be in 0..255, since it is
// shifted without a mask and a larger value would spill into the next channel.
Pixel withChannels(Pixel alphaFrom, const int rgb[3]) {
  return (alphaFrom & kOpaque) | (Pixel(rgb[0]) << 16) | (Pixel(rgb[1]) << 8) | Pixel(rgb[2]);
}

// False for any point of an unusable surface, so a hand-built surface is never read.
bool inside(const Surface& s, long long x, long long y) {
  return fxdetail::usable(s) && x >= 0 && y >= 0 && x < s.w && y < s.h;
}

// Calls draw(dstPixel, srcPixel, i, j) for every pixel (i, j) of the w×h
// rectangle that lies inside both surfaces.
template <class Draw>
void eachDrawnPixel(Surface& dst, long long x, long long y, long long w, long long h,
                    const Surface& src, long long sx, long long sy, Draw draw) {
  if (!fxdetail::usable(dst) || !fxdetail::usable(src)) return;
  // Walks the whole destination, whatever the rectangle's size. For each pixel it maps back to
  // rectangle coordinates i = px − x, j = py − y, and skips the pixel when that falls outside the
  // rectangle or the source point lies off src.
  for (int py = 0; py < dst.h; ++py)
    for (int px = 0; px < dst.w; ++px) {
      const long long i = px - x, j = py - y;
      if (i < 0 || j < 0 || i >= w || j >= h || !inside(src, sx + i, sy + j)) continue;
      draw(dst.at(px, py), src.at(int(sx + i), int(sy + j)), i, j);
    }
}

// x / 255 rounded half up, for x ≥ 0: 383 gives 1021 / 510 = 2 (383/255 ≈ 1.502), 382 gives 1019 /
// 510 = 1.
int roundedDiv255(int x) { return (2 * x + 255) / 510; }

}  // namespace

void bitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
            std::int32_t rop) {
  // The rop is tested at each pixel, so any other rop leaves d untouched. Every written pixel is
  // made opaque.
  eachDrawnPixel(dst, x, y, w, h, src, sx, sy, [&](Pixel& d, Pixel s, long long, long long) {
    if (rop == SRCCOPY) d = s | kOpaque;
    if (rop == MERGEPAINT) d = d | ~s | kOpaque;
    if (rop == SRCAND) d = (d & s) | kOpaque;
  });
}

void alphaBlend(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                int sw, int sh, int alpha, ColorRef key) {
  if (alpha <= 0) return;
  // At 255 the blend gives s exactly: roundedDiv255(255·s) = (510s + 255) / 510 = s, matching the
  // keyed copy.
  alpha = std::min(alpha, 255);
  const Pixel keyRgb = pixelFromColorRef(key) & kRgbMask;
  eachDrawnPixel(
      dst, x, y, std::min(w, sw), std::min(h, sh), src, sx, sy,
      [&](Pixel& d, Pixel s, long long, long long) {
        // Only RGB is compared, so a key pixel is skipped whatever its alpha bits hold.
        if ((s & kRgbMask) == keyRgb) return;
        int rgb[3];
        for (int k = 0; k < 3; ++k) {
          const int shift = 16 - 8 * k;
          rgb[k] = roundedDiv255(channel(s, shift) * alpha + channel(d, shift) * (255 - alpha));
        }
        d = withChannels(kOpaque, rgb);
      });
}

void mosaic(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
            int sh, int block) {
  const long long cw = std::min(w, sw), ch = std::min(h, sh);
  // The first drawn column and row of the rectangle: a square cut there
  // takes its colour from its first drawn pixel.
  const long long firstI = std::max({0LL, -(long long)x, -(long long)sx});
  const long long firstJ = std::max({0LL, -(long long)y, -(long long)sy});
  // Example: x = −3, sx = 0 gives firstI = 3. With block 4, i = 3 keeps max(0, 3) = 3, so the cut
  // square takes column 3's colour, while i = 5 takes column 4's.
  eachDrawnPixel(dst, x, y, cw, ch, src, sx, sy, [&](Pixel& d, Pixel s, long long i, long long j) {
    if (block <= 1) {
      d = s | kOpaque;
      return;
    }
    // i and j are never negative here, so i − i % block is the start of i's square, counted from
    // the rectangle's corner.
    const long long ci = std::max(i - i % block, firstI), cj = std::max(j - j % block, firstJ);
    d = src.at(int(sx + ci), int(sy + cj)) | kOpaque;
  });
}

void hue(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
         int sh, double shift) {
  // fmod keeps the sign, so −0.65 stays −0.65 and 1.25 becomes 0.25. Whole turns give 0, which
  // copies unchanged.
  const double turns = std::isfinite(shift) ? std::fmod(shift, 1.0) : 0.0;
  const fxdetail::HueMatrix m = fxdetail::hueMatrix(turns);
  eachDrawnPixel(dst, x, y, std::min(w, sw), std::min(h, sh), src, sx, sy,
                 [&](Pixel& d, Pixel s, long long, long long) {
                   if (turns == 0.0) {
                     d = s | kOpaque;
                     return;
                   }
                   const int in[3] = {channel(s, 16), channel(s, 8), channel(s, 0)};
                   int rgb[3];
                   for (int k = 0; k < 3; ++k) {
                     // The matrix is in 1/16384ths. Adding half of that before the shift rounds to
                     // nearest, and the clamp catches channels that the turn pushes outside
                     // 0..255.
                     const int sum = m.m[k][0] * in[0] + m.m[k][1] * in[1] + m.m[k][2] * in[2];
                     rgb[k] = std::clamp(
                         (sum + (1 << (fxdetail::kHueBits - 1))) >> fxdetail::kHueBits, 0, 255);
                   }
                   d = withChannels(kOpaque, rgb);
                 });
}

void saturation(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                int sw, int sh, int amount) {
  amount = std::clamp(amount, -100, fxdetail::kMaxSaturation);
  // one is 2048, the unit of gain. A gain equal to one would leave every channel as it is.
  const int gain = fxdetail::saturationGain(amount), one = 1 << fxdetail::kSatBits;
  eachDrawnPixel(dst, x, y, std::min(w, sw), std::min(h, sh), src, sx, sy,
                 [&](Pixel& d, Pixel s, long long, long long) {
                   const int in[3] = {channel(s, 16), channel(s, 8), channel(s, 0)};
                   const int grey = fxdetail::luma(in[0], in[1], in[2]);
                   int rgb[3];
                   for (int k = 0; k < 3; ++k)
                     rgb[k] = amount == 0
                                  ? in[k]
                                  : std::clamp((in[k] * gain + grey * (one - gain) + one / 2) >>
                                                   fxdetail::kSatBits,
                                               0, 255);
                   d = withChannels(kOpaque, rgb);
                 });
}

void light(Surface& dst, int x, int y, ColorRef colour, int radius, int strength, int core) {
  if (radius <= 0 || strength <= 0 || !fxdetail::usable(dst)) return;
  const fxdetail::LightShape l = fxdetail::lightShape(colour, radius, strength, core);
  for (int py = 0; py < dst.h; ++py)
    for (int px = 0; px < dst.w; ++px) {
      const long long dx = (long long)px - x, dy = (long long)py - y;
      // Farther than the radius along either axis: unlit, and the square
      // of the distance might not even fit.
      if (std::abs(dx) >= radius || std::abs(dy) >= radius) continue;
      // lightLevel gives 1/256ths.
      const int level = fxdetail::lightLevel(dx * dx + dy * dy, l);
      Pixel& d = dst.at(px, py);
      int rgb[3];
      for (int k = 0; k < 3; ++k)
        rgb[k] = std::min(255, channel(d, 16 - 8 * k) + (l.full[k] * level + 128) / 256);
      // Unlike the other routines, this keeps d's own alpha rather than forcing it opaque.
      d = withChannels(d, rgb);
    }
}

}  // namespace skyrend::reference
