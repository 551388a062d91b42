// The effects library: raster-operation blits, alpha blending, mosaic, hue,
// saturation and light (fxRotate lives in effects_rotate.cpp). Every routine
// clips once, then runs whole rows through a row function.
#include "services/effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace skyrend {

using fxdetail::CopyRect;
using fxdetail::clipCopy;
using fxdetail::usable;

namespace {

constexpr Pixel kRgbMask = 0x00FFFFFFu;

// ---- Row functions: the plain per-pixel definitions. ----

void copyRow(Pixel* d, const Pixel* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i] | kOpaque;
}

void mergePaintRow(Pixel* d, const Pixel* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = d[i] | ~s[i] | kOpaque;
}

void andRow(Pixel* d, const Pixel* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = (d[i] & s[i]) | kOpaque;
}

// (x + 127.5) / 255 rounded down, exact for 0..255·255: the nearest whole
// number to x / 255 (a tie cannot happen, 255 being odd).
inline int div255(int x) {
  const int t = x + 128;
  return (t + (t >> 8)) >> 8;
}

void blendRow(Pixel* d, const Pixel* s, int n, int alpha, Pixel keyRgb) {
  const int inv = 255 - alpha;
  for (int i = 0; i < n; ++i) {
    const Pixel sp = s[i];
    if ((sp & kRgbMask) == keyRgb) continue;
    const Pixel dp = d[i];
    Pixel out = kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
      const int c = div255(int((sp >> shift) & 0xFF) * alpha + int((dp >> shift) & 0xFF) * inv);
      out |= Pixel(c) << shift;
    }
    d[i] = out;
  }
}

// Colour matrices work in 1/16384ths (14 bits): every coefficient of a
// rotation is within ±1, so each fits the 16-bit lanes of the wide path.
constexpr int kHueBits = 14;

struct HueMatrix {
  int m[3][3];  // rows: out R, G, B; columns: in R, G, B
};

// Rotation by angle about the unit grey axis (1,1,1)/√3 (Rodrigues), which
// leaves R+G+B alone; positive turns take red towards green.
HueMatrix hueMatrix(double turns) {
  const double a = turns * 2.0 * std::numbers::pi;
  const double c = std::cos(a), s = std::sin(a);
  const double same = c + (1.0 - c) / 3.0;
  const double next = (1.0 - c) / 3.0 + s * std::numbers::inv_sqrt3;
  const double prev = (1.0 - c) / 3.0 - s * std::numbers::inv_sqrt3;
  const double f[3][3] = {{same, prev, next}, {next, same, prev}, {prev, next, same}};
  HueMatrix h{};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) h.m[r][k] = int(std::lround(f[r][k] * (1 << kHueBits)));
  return h;
}

inline int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

inline Pixel packRgb(int r, int g, int b) {
  return kOpaque | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}

void hueRow(Pixel* d, const Pixel* s, int n, const HueMatrix& h) {
  constexpr int half = 1 << (kHueBits - 1);
  for (int i = 0; i < n; ++i) {
    const int r = int(s[i] >> 16) & 0xFF, g = int(s[i] >> 8) & 0xFF, b = int(s[i]) & 0xFF;
    int out[3];
    for (int k = 0; k < 3; ++k)
      out[k] = clampByte((h.m[k][0] * r + h.m[k][1] * g + h.m[k][2] * b + half) >> kHueBits);
    d[i] = packRgb(out[0], out[1], out[2]);
  }
}

// Saturation gain in 1/2048ths (11 bits), so that gain and 1 − gain both fit
// 16-bit lanes up to the largest amount allowed.
constexpr int kSatBits = 11;
constexpr int kMaxSaturation = 1000;

inline int luma(int r, int g, int b) { return (77 * r + 150 * g + 29 * b + 128) >> 8; }

void saturationRow(Pixel* d, const Pixel* s, int n, int gain) {
  constexpr int one = 1 << kSatBits, half = 1 << (kSatBits - 1);
  for (int i = 0; i < n; ++i) {
    const int r = int(s[i] >> 16) & 0xFF, g = int(s[i] >> 8) & 0xFF, b = int(s[i]) & 0xFF;
    const int grey = luma(r, g, b);
    auto move = [&](int c) { return clampByte((c * gain + grey * (one - gain) + half) >> kSatBits); };
    d[i] = packRgb(move(r), move(g), move(b));
  }
}

template <class RowFn>
void forEachRow(Surface& dst, const Surface& src, const CopyRect& c, RowFn row) {
  for (int j = 0; j < c.h; ++j) row(dst.row(c.dy + j) + c.dx, src.row(c.sy + j) + c.sx, c.w);
}

// ---- Mosaic ----

// One destination row of squares: columns [c0, c1) of the rectangle, squares
// starting at multiples of block, each the colour of its first drawn pixel.
void mosaicRow(Pixel* d, const Pixel* s, long long c0, long long c1, long long block) {
  long long c = c0;
  while (c < c1) {
    const long long end = std::min(c1, (c / block + 1) * block);
    const Pixel p = s[c - c0] | kOpaque;
    std::fill(d + (c - c0), d + (end - c0), p);
    c = end;
  }
}

void mosaic(Surface& dst, const Surface& src, const CopyRect& c, long long left, long long top,
            long long block) {
  // left/top: where the clipped part starts inside the unclipped rectangle.
  long long r = top;
  const long long r1 = top + c.h;
  while (r < r1) {
    const long long end = std::min(r1, (r / block + 1) * block);
    Pixel* first = dst.row(int(c.dy + (r - top))) + c.dx;
    mosaicRow(first, src.row(int(c.sy + (r - top))) + c.sx, left, left + c.w, block);
    for (long long k = r + 1; k < end; ++k)
      std::memcpy(dst.row(int(c.dy + (k - top))) + c.dx, first, std::size_t(c.w) * sizeof(Pixel));
    r = end;
  }
}

// ---- Light ----

void lightRows(Surface& dst, long long x, long long y, const int add[3], long long radius,
               long long core) {
  const long long y0 = std::max<long long>(0, y - radius + 1);
  const long long y1 = std::min<long long>(dst.h, y + radius);
  const double r = double(radius), k = double(core), span = r - k;
  for (long long py = y0; py < y1; ++py) {
    const double dy = double(py - y);
    const double reach = std::sqrt(std::max(0.0, r * r - dy * dy));
    const long long x0 = std::max<long long>(0, x - (long long)reach);
    const long long x1 = std::min<long long>(dst.w, x + (long long)reach + 1);
    Pixel* row = dst.row(int(py));
    for (long long px = x0; px < x1; ++px) {
      const double dx = double(px - x);
      const double dist = std::sqrt(dx * dx + dy * dy);
      if (dist >= r) continue;
      double f = 1.0;
      if (dist > k) {
        const double t = (r - dist) / span;  // 1 at the core's edge, 0 at the radius
        f = t * t * (3.0 - 2.0 * t);
      }
      Pixel p = row[px];
      Pixel out = kOpaque;
      for (int ch = 0; ch < 3; ++ch) {
        const int shift = 16 - 8 * ch;  // R, G, B
        const int v = int((p >> shift) & 0xFF) + int(add[ch] * f + 0.5);
        out |= Pixel(std::min(v, 255)) << shift;
      }
      row[px] = out;
    }
  }
}

// The filters take the overlap of the destination and source rectangles.
bool clipFilter(const Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                int sw, int sh, CopyRect& c) {
  return clipCopy(dst, x, y, std::min(w, sw), std::min(h, sh), src, sx, sy, c);
}

}  // namespace

namespace fxdetail {

bool usable(const Surface& s) {
  return s.w > 0 && s.h > 0 && s.px.size() >= std::size_t(s.w) * std::size_t(s.h);
}

bool clipCopy(const Surface& dst, long long x, long long y, long long w, long long h,
              const Surface& src, long long sx, long long sy, CopyRect& out) {
  if (w <= 0 || h <= 0 || !usable(dst) || !usable(src)) return false;
  const long long left = std::max({0LL, -x, -sx});
  const long long right = std::min({w, dst.w - x, src.w - sx});
  const long long top = std::max({0LL, -y, -sy});
  const long long bottom = std::min({h, dst.h - y, src.h - sy});
  if (right <= left || bottom <= top) return false;
  out = {int(x + left), int(y + top), int(sx + left), int(sy + top), int(right - left),
         int(bottom - top)};
  return true;
}

void keyedCopyRow(Pixel* d, const Pixel* s, int n, Pixel keyRgb) {
  for (int i = 0; i < n; ++i)
    if ((s[i] & kRgbMask) != keyRgb) d[i] = s[i] | kOpaque;
}

}  // namespace fxdetail

ColorRef fxRGB(int r, int g, int b) {
  return ColorRef((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

Pixel pixelFromColorRef(ColorRef c) {
  return rgbPixel(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

ColorRef colorRefFromPixel(Pixel p) { return fxRGB(int(p >> 16), int(p >> 8), int(p)); }

void fxBitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
              std::int32_t rop) {
  CopyRect c;
  if (!clipCopy(dst, x, y, w, h, src, sx, sy, c)) return;
  switch (rop) {
    case SRCCOPY: forEachRow(dst, src, c, copyRow); break;
    case MERGEPAINT: forEachRow(dst, src, c, mergePaintRow); break;
    case SRCAND: forEachRow(dst, src, c, andRow); break;
    default: break;
  }
}

void fxAlphaBlend(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                  int sw, int sh, int alpha, ColorRef key, int /*flags*/) {
  CopyRect c;
  if (alpha <= 0 || !clipFilter(dst, x, y, w, h, src, sx, sy, sw, sh, c)) return;
  const Pixel keyRgb = pixelFromColorRef(key) & kRgbMask;
  if (alpha >= 255) {
    forEachRow(dst, src, c, [&](Pixel* d, const Pixel* s, int n) {
      fxdetail::keyedCopyRow(d, s, n, keyRgb);
    });
    return;
  }
  forEachRow(dst, src, c, [&](Pixel* d, const Pixel* s, int n) { blendRow(d, s, n, alpha, keyRgb); });
}

void fxMosaic(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
              int sh, int block, int /*flags*/) {
  CopyRect c;
  if (!clipFilter(dst, x, y, w, h, src, sx, sy, sw, sh, c)) return;
  if (block <= 1) {
    forEachRow(dst, src, c, copyRow);
    return;
  }
  mosaic(dst, src, c, (long long)c.dx - x, (long long)c.dy - y, block);
}

void fxHue(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
           int sh, double shift, int /*flags*/) {
  CopyRect c;
  if (!clipFilter(dst, x, y, w, h, src, sx, sy, sw, sh, c)) return;
  const double turns = std::isfinite(shift) ? std::fmod(shift, 1.0) : 0.0;
  if (turns == 0.0) {
    forEachRow(dst, src, c, copyRow);
    return;
  }
  const HueMatrix m = hueMatrix(turns);
  forEachRow(dst, src, c, [&](Pixel* d, const Pixel* s, int n) { hueRow(d, s, n, m); });
}

void fxSaturation(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                  int sw, int sh, int amount, int /*flags*/) {
  CopyRect c;
  if (!clipFilter(dst, x, y, w, h, src, sx, sy, sw, sh, c)) return;
  amount = std::clamp(amount, -100, kMaxSaturation);
  if (amount == 0) {
    forEachRow(dst, src, c, copyRow);
    return;
  }
  const int gain = ((100 + amount) * (1 << kSatBits) + 50) / 100;
  forEachRow(dst, src, c, [&](Pixel* d, const Pixel* s, int n) { saturationRow(d, s, n, gain); });
}

void fxLight(Surface& dst, int x, int y, ColorRef colour, int radius, int strength, int core,
             int /*mode*/) {
  if (radius <= 0 || strength <= 0 || !usable(dst)) return;
  strength = std::min(strength, 255);
  core = std::clamp(core, 0, radius);
  const int rgb[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
  int add[3];
  for (int ch = 0; ch < 3; ++ch) add[ch] = div255(rgb[ch] * strength);
  lightRows(dst, x, y, add, radius, core);
}

}  // namespace skyrend
