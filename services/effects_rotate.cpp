// The keyed rotate. Both the fast row walk and the reference sample the cell
// with the same fixed-point numbers, so they agree to the pixel: each
// destination pixel's centre, turned back by the angle, lands in one cell
// pixel (nearest-neighbour, so no blended edge pixels and no key fringe).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "services/effects.h"
#include "services/effects_internal.h"

namespace skyrend {

namespace {

constexpr Pixel kRgbMask = 0x00FFFFFFu;

// cos and sin in 1/65536ths; sample positions are kept in 1/131072ths so that
// the half-pixel step to a pixel's centre stays a whole number.
constexpr int kFracBits = 16;
constexpr int kPosBits = kFracBits + 1;

struct Turn {
  long long c = 1LL << kFracBits, s = 0;
  bool whole = true;  // a whole number of turns: a plain keyed copy
};

Turn turnFor(double angle) {
  Turn t;
  if (!std::isfinite(angle)) return t;
  const double a = std::fmod(angle, 360.0);
  if (a == 0.0) return t;
  const double rad = a * std::numbers::pi / 180.0;
  t.c = std::llround(std::cos(rad) * (1 << kFracBits));
  t.s = std::llround(std::sin(rad) * (1 << kFracBits));
  t.whole = false;
  return t;
}

// The part of the cell that lies inside the source picture, in cell pixels.
struct Cell {
  long long cx, cy;          // centre
  long long u0, u1, v0, v1;  // readable columns [u0, u1) and rows [v0, v1)
  long long base;            // index in src.px of cell pixel (0, 0), may lie outside
  bool empty() const { return u1 <= u0 || v1 <= v0; }
};

Cell cellFor(const Surface& src, int sx, int sy, int w, int h) {
  Cell k;
  k.cx = w / 2;
  k.cy = h / 2;
  k.u0 = std::max<long long>(0, -(long long)sx);
  k.u1 = std::min<long long>(w, (long long)src.w - sx);
  k.v0 = std::max<long long>(0, -(long long)sy);
  k.v1 = std::min<long long>(h, (long long)src.h - sy);
  k.base = (long long)sy * src.w + sx;
  return k;
}

// Position in the cell (kPosBits fixed point) sampled by the destination
// pixel at offset (dx, dy) from the drawing centre: its centre turned back.
inline long long sampleU(const Turn& t, const Cell& k, long long dx, long long dy) {
  return (2 * dx + 1) * t.c + (2 * dy + 1) * t.s + (k.cx << kPosBits);
}
inline long long sampleV(const Turn& t, const Cell& k, long long dx, long long dy) {
  return (2 * dy + 1) * t.c - (2 * dx + 1) * t.s + (k.cy << kPosBits);
}

long long floorDiv(long long a, long long b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
long long ceilDiv(long long a, long long b) { return -floorDiv(-a, b); }

// Narrows [i0, i1) to the steps i where start + i·step lies in [lo, hi).
void keepInside(long long start, long long step, long long lo, long long hi, long long& i0,
                long long& i1) {
  if (step == 0) {
    if (start < lo || start >= hi) i1 = i0;
    return;
  }
  if (step > 0) {
    i0 = std::max(i0, ceilDiv(lo - start, step));
    i1 = std::min(i1, floorDiv(hi - 1 - start, step) + 1);
  } else {
    i0 = std::max(i0, ceilDiv(start - (hi - 1), -step));
    i1 = std::min(i1, floorDiv(start - lo, -step) + 1);
  }
}

// Destination rows and columns that can show the cell: the readable part's
// corners turned forward, with a margin for the rounding of the turn. Only
// an upper bound; each row then finds its exact span.
struct Box {
  long long x0, x1, y0, y1;
};

Box boxFor(const Turn& t, const Cell& k, const Surface& dst, int x, int y) {
  const double c = double(t.c) / (1 << kFracBits), s = double(t.s) / (1 << kFracBits);
  const double norm = c * c + s * s;
  double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
  for (long long u : {k.u0, k.u1})
    for (long long v : {k.v0, k.v1}) {
      const double pu = double(u - k.cx), pv = double(v - k.cy);
      const double d[2] = {(c * pu - s * pv) / norm, (s * pu + c * pv) / norm};
      for (int a = 0; a < 2; ++a) {
        lo[a] = std::min(lo[a], d[a]);
        hi[a] = std::max(hi[a], d[a]);
      }
    }
  constexpr double margin = 2.0;
  return {std::max<long long>(0, x + (long long)std::floor(lo[0] - margin)),
          std::min<long long>(dst.w, x + (long long)std::ceil(hi[0] + margin)),
          std::max<long long>(0, y + (long long)std::floor(lo[1] - margin)),
          std::min<long long>(dst.h, y + (long long)std::ceil(hi[1] + margin))};
}

void rotateRows(Surface& dst, int x, int y, const Surface& src, const Cell& k, const Turn& t,
                Pixel keyRgb) {
  const Box b = boxFor(t, k, dst, x, y);
  const long long stepU = 2 * t.c, stepV = -2 * t.s;
  const long long uLo = k.u0 << kPosBits, uHi = k.u1 << kPosBits;
  const long long vLo = k.v0 << kPosBits, vHi = k.v1 << kPosBits;
  const long long stride = src.w;
  for (long long py = b.y0; py < b.y1; ++py) {
    const long long dx0 = b.x0 - x, dy = py - y;
    long long u = sampleU(t, k, dx0, dy), v = sampleV(t, k, dx0, dy);
    long long i0 = 0, i1 = b.x1 - b.x0;
    keepInside(u, stepU, uLo, uHi, i0, i1);
    keepInside(v, stepV, vLo, vHi, i0, i1);
    if (i1 <= i0) continue;
    u += i0 * stepU;
    v += i0 * stepV;
    Pixel* out = dst.row(int(py)) + b.x0;
    const Pixel* pixels = src.px.data();
    for (long long i = i0; i < i1; ++i, u += stepU, v += stepV) {
      const Pixel p = pixels[k.base + (v >> kPosBits) * stride + (u >> kPosBits)];
      // A select, not a branch: key and sprite alternate unpredictably along
      // a turned row.
      out[i] = (p & kRgbMask) == keyRgb ? out[i] : p | kOpaque;
    }
  }
}

}  // namespace

void fxRotate(Surface& dst, int x, int y, const Surface& src, int sx, int sy, int w, int h,
              double angle, ColorRef key, int /*flags*/) {
  if (w <= 0 || h <= 0 || !fxdetail::usable(dst) || !fxdetail::usable(src)) return;
  const Pixel keyRgb = pixelFromColorRef(key) & kRgbMask;
  const Turn t = turnFor(angle);
  if (t.whole) {
    fxdetail::CopyRect c;
    if (!fxdetail::clipCopy(dst, (long long)x - w / 2, (long long)y - h / 2, w, h, src, sx, sy, c))
      return;
    fxdetail::keyedCopy(dst, src, c, keyRgb);
    return;
  }
  const Cell k = cellFor(src, sx, sy, w, h);
  if (k.empty()) return;
  rotateRows(dst, x, y, src, k, t, keyRgb);
}

void fxRotateReference(Surface& dst, int x, int y, const Surface& src, int sx, int sy, int w, int h,
                       double angle, ColorRef key) {
  if (w <= 0 || h <= 0 || !fxdetail::usable(dst) || !fxdetail::usable(src)) return;
  const Pixel keyRgb = pixelFromColorRef(key) & kRgbMask;
  const Turn t = turnFor(angle);
  const Cell k = cellFor(src, sx, sy, w, h);
  for (int py = 0; py < dst.h; ++py)
    for (int px = 0; px < dst.w; ++px) {
      const long long dx = (long long)px - x, dy = (long long)py - y;
      const long long u = sampleU(t, k, dx, dy) >> kPosBits;
      const long long v = sampleV(t, k, dx, dy) >> kPosBits;
      if (u < k.u0 || u >= k.u1 || v < k.v0 || v >= k.v1) continue;
      const Pixel p = src.at(int(sx + u), int(sy + v));
      if ((p & kRgbMask) != keyRgb) dst.at(px, py) = p | kOpaque;
    }
}

}  // namespace skyrend
