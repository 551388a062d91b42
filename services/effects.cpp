// The effects library: raster-operation blits, alpha blending, mosaic, hue,
// saturation and light (fxRotate lives in effects_rotate.cpp). Every routine
// clips once, then hands whole rows to the row loops of effects_rows.cpp.
#include "services/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "services/effects_internal.h"

namespace skyrend {

using namespace fxdetail;

namespace {

template <class RowFn>
void forEachRow(Surface& dst, const Surface& src, const CopyRect& c, RowFn row) {
  for (int j = 0; j < c.h; ++j) row(dst.row(c.dy + j) + c.dx, src.row(c.sy + j) + c.sx, c.w);
}

// A copy too big for the caches goes around them when it reads its source as
// one stream (whole rows of a picture the canvas's width, as a full-screen
// picture is drawn): then it is the fastest copy. A scrolled map is read a
// part of each long row at a time; there the cached copy, which writes whole
// lines, is the faster (measured: docs/PERFORMANCE.md).
void copyRows(Surface& dst, const Surface& src, const CopyRect& c) {
  const std::size_t bytes = 2 * sizeof(Pixel) * std::size_t(c.w) * std::size_t(c.h);
  const bool oneStream = c.sx == 0 && c.w == src.w;
  if (bytes <= streamCopyThreshold() || !oneStream) {
    forEachRow(dst, src, c, copyRow);
    return;
  }
  forEachRow(dst, src, c, streamCopyRow);
  streamCopyDone();
}

// ---- Keyed runs ----

std::shared_ptr<KeyedRuns> findRuns(Surface& s, Pixel keyRgb) {
  auto k = std::make_shared<KeyedRuns>();
  k->pixels = s.px.data();
  k->w = s.w;
  k->h = s.h;
  k->keyRgb = keyRgb;
  k->rowFirst.reserve(std::size_t(s.h) + 1);
  for (int y = 0; y < s.h; ++y) {
    k->rowFirst.push_back(int(k->runs.size()));
    Pixel* row = s.row(y);
    for (int x = 0; x < s.w;) {
      if ((row[x] & kRgbMask) == keyRgb) {
        ++x;
        continue;
      }
      KeyedRuns::Run run{y, x, x, y * s.w + x};
      // Opaque, as a keyed copy that tests each pixel would make them.
      for (; run.end < s.w && (row[run.end] & kRgbMask) != keyRgb; ++run.end)
        row[run.end] |= kOpaque;
      k->runs.push_back(run);
      x = run.end;
    }
  }
  k->rowFirst.push_back(int(k->runs.size()));
  return k;
}

// Sanitizer builds make sure that no indexed picture gained or lost a key
// pixel after it was indexed: a stale index would draw the wrong pixels,
// silently.
void checkRunsStillHold([[maybe_unused]] const Pixel* row, [[maybe_unused]] int left,
                        [[maybe_unused]] int right, [[maybe_unused]] const KeyedRuns::Run* first,
                        [[maybe_unused]] const KeyedRuns::Run* last,
                        [[maybe_unused]] const KeyedRuns& k) {
#ifdef SKYREND_CHECK_KEYED_RUNS
  for (int x = left; x < right; ++x) {
    while (first != last && first->end <= x) ++first;
    const bool inRun = first != last && first->begin <= x;
    const bool same = inRun == ((row[x] & kRgbMask) != k.keyRgb);
    if (!same) {
      std::fprintf(stderr, "skyrend: a picture changed after indexKeyedRuns; index it again\n");
      std::abort();
    }
  }
#endif
}

// The copy covers whole rows of the picture, as for a picture of one cell or
// a sheet of cells stacked up: its runs follow one another in the index.
bool coversWholeRows(const CopyRect& c, const KeyedRuns& k) { return c.sx == 0 && c.w == k.w; }

struct WholeRowRuns {
  const KeyedRuns::Run *first, *last;
  std::ptrdiff_t origin, rowStep;  // run r lands at dst.px[origin + r.y·rowStep + r.begin]
};

WholeRowRuns wholeRowRuns(const Surface& dst, const Surface& src, const CopyRect& c,
                          const KeyedRuns& k) {
  for (int y = c.sy; y < c.sy + c.h; ++y) {
    checkRunsStillHold(src.row(y), 0, k.w, k.runs.data() + k.rowFirst[std::size_t(y)],
                       k.runs.data() + k.rowFirst[std::size_t(y) + 1], k);
  }
  const std::ptrdiff_t rowStep = dst.w;
  return {k.runs.data() + k.rowFirst[std::size_t(c.sy)],
          k.runs.data() + k.rowFirst[std::size_t(c.sy + c.h)],
          std::ptrdiff_t(c.dy - c.sy) * rowStep + c.dx, rowStep};
}

// Calls op(dstPixels, srcPixels, n) for each run of drawn pixels of the copy.
template <class Op>
void forEachRun(Surface& dst, const Surface& src, const CopyRect& c, const KeyedRuns& k, Op op) {
  const int left = c.sx, right = c.sx + c.w;
  if (coversWholeRows(c, k)) {
    // One pass over the runs, with nothing to cut.
    const WholeRowRuns w = wholeRowRuns(dst, src, c, k);
    for (const KeyedRuns::Run* run = w.first; run != w.last; ++run) {
      // The offset is summed first: origin alone may lie before the canvas.
      op(dst.px.data() + (w.origin + run->y * w.rowStep + run->begin), k.pixels + run->at,
         run->end - run->begin);
    }
    return;
  }
  for (int j = 0; j < c.h; ++j) {
    const int y = c.sy + j;
    const KeyedRuns::Run* first = k.runs.data() + k.rowFirst[std::size_t(y)];
    const KeyedRuns::Run* last = k.runs.data() + k.rowFirst[std::size_t(y) + 1];
    checkRunsStillHold(src.row(y), left, right, first, last, k);
    // Skip the runs that end left of the copy: none when the copy starts at
    // the picture's left edge, as it does for a picture of one cell.
    const KeyedRuns::Run* run = first;
    if (run != last && run->end <= left)
      run =
          std::partition_point(first, last, [&](const KeyedRuns::Run& r) { return r.end <= left; });
    Pixel* d = dst.row(c.dy + j) + c.dx;
    for (; run != last && run->begin < right; ++run) {
      const int begin = std::max(run->begin, left), end = std::min(run->end, right);
      op(d + (begin - left), k.pixels + run->at + (begin - run->begin), end - begin);
    }
  }
}

// A keyed operation over the copy: run by run where src is indexed for the
// key, or else every row through rowOp, which tests each pixel.
template <class RunOp, class RowOp>
void keyedRows(Surface& dst, const Surface& src, const CopyRect& c, Pixel keyRgb, RunOp runOp,
               RowOp rowOp) {
  if (const KeyedRuns* k = keyedRunsFor(src, keyRgb))
    forEachRun(dst, src, c, *k, runOp);
  else
    forEachRow(dst, src, c, rowOp);
}

// ---- Mosaic ----

// n whole squares of B pixels: B known to the compiler, each square is a few
// stores, where a general fill would cost a loop of its own per square (the
// title's start goes through blocks of 2 to 6 over the whole canvas).
template <int B>
void wholeSquares(Pixel* d, const Pixel* s, long long n) {
  for (long long q = 0; q < n; ++q) {
    const Pixel p = s[q * B] | kOpaque;
    for (int j = 0; j < B; ++j) d[q * B + j] = p;
  }
}

void wholeSquares(Pixel* d, const Pixel* s, long long n, long long block) {
  switch (block) {
    case 2:
      return wholeSquares<2>(d, s, n);
    case 3:
      return wholeSquares<3>(d, s, n);
    case 4:
      return wholeSquares<4>(d, s, n);
    case 5:
      return wholeSquares<5>(d, s, n);
    case 6:
      return wholeSquares<6>(d, s, n);
    case 7:
      return wholeSquares<7>(d, s, n);
    case 8:
      return wholeSquares<8>(d, s, n);
    default:
      for (long long q = 0; q < n; ++q)
        std::fill(d + q * block, d + (q + 1) * block, s[q * block] | kOpaque);
  }
}

// One destination row of squares: columns [c0, c1) of the rectangle, squares
// starting at multiples of block, each the colour of its first drawn pixel.
void mosaicRow(Pixel* d, const Pixel* s, long long c0, long long c1, long long block) {
  // A square cut by the left edge, then whole squares, then one cut by the right.
  const long long firstEnd = std::min(c1, (c0 / block + 1) * block);
  std::fill(d, d + (firstEnd - c0), s[0] | kOpaque);
  const long long whole = (c1 - firstEnd) / block, lastStart = firstEnd + whole * block;
  wholeSquares(d + (firstEnd - c0), s + (firstEnd - c0), whole, block);
  if (lastStart < c1) std::fill(d + (lastStart - c0), d + (c1 - c0), s[lastStart - c0] | kOpaque);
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

// The light is the same at the same distance on either side of its centre,
// across and down: each distance is worked out once, a chunk at a time, and
// added to up to four places.
constexpr int kLightChunk = 256;

// Whole distances k, from 0, such that centre + k falls in [lo, hi), and from
// 1, such that centre − k does: first > last when there are none.
struct Reach {
  long long first, last;
  long long plusFirst, plusLast;    // centre + k
  long long minusFirst, minusLast;  // centre − k
};

Reach reachWithin(long long centre, long long lo, long long hi, long long limit) {
  Reach r;
  r.plusFirst = std::max(lo - centre, 0LL);
  r.plusLast = std::min(hi - 1 - centre, limit);
  r.minusFirst = std::max(centre - (hi - 1), 1LL);
  r.minusLast = std::min(centre - lo, limit);
  r.first = r.plusFirst <= r.plusLast ? r.plusFirst : r.minusFirst;
  r.last = r.plusFirst <= r.plusLast ? r.plusLast : r.minusLast;
  if (r.minusFirst <= r.minusLast) {
    r.first = std::min(r.first, r.minusFirst);
    r.last = std::max(r.last, r.minusLast);
  }
  return r;
}

// Light for distances k0 .. k0 + n − 1 from the centre: adds[i] for k0 + i,
// and the same backwards, mirrored[i] for k0 + n − 1 − i, for the side
// where distances run against the columns.
struct LightChunk {
  long long k0, k1;
  Pixel adds[kLightChunk];
  Pixel mirrored[kLightChunk];
};

// Adds the chunk's light to row at centre ± k, for the k within reach.
void addLightChunk(Pixel* row, long long centre, const Reach& r, const LightChunk& c) {
  const long long p0 = std::max(c.k0, r.plusFirst), p1 = std::min(c.k1, r.plusLast);
  if (p0 <= p1) addSaturatedRow(row + (centre + p0), c.adds + (p0 - c.k0), int(p1 - p0 + 1));
  const long long m0 = std::max(c.k0, r.minusFirst), m1 = std::min(c.k1, r.minusLast);
  if (m0 <= m1) addSaturatedRow(row + (centre - m1), c.mirrored + (c.k1 - m1), int(m1 - m0 + 1));
}

void lightRowPair(Surface& dst, long long x, long long y, long long dy, const LightShape& l) {
  const long long reach = (long long)std::sqrt(double(l.r2 - dy * dy));
  const Reach across = reachWithin(x, 0, dst.w, reach);
  Pixel* below = y + dy < dst.h && y + dy >= 0 ? dst.row(int(y + dy)) : nullptr;
  Pixel* above = dy > 0 && y - dy >= 0 && y - dy < dst.h ? dst.row(int(y - dy)) : nullptr;
  LightChunk chunk;
  for (long long k0 = across.first; k0 <= across.last; k0 += kLightChunk) {
    const int n = int(std::min<long long>(kLightChunk, across.last - k0 + 1));
    chunk.k0 = k0;
    chunk.k1 = k0 + n - 1;
    lightAddsRow(chunk.adds, int(k0), int(dy), n, l);
    if (across.minusFirst <= std::min(chunk.k1, across.minusLast))
      reverseRow(chunk.mirrored, chunk.adds, n);
    if (below) addLightChunk(below, x, across, chunk);
    if (above) addLightChunk(above, x, across, chunk);
  }
}

// Lights too wide for 32-bit squared distances: pixel by pixel.
void lightHugeRow(Pixel* row, long long dx, long long dy, int n, const LightShape& l) {
  for (int i = 0; i < n; ++i, ++dx) {
    const int level = lightLevel(dx * dx + dy * dy, l);
    Pixel out = row[i] & kOpaque;
    for (int ch = 0; ch < 3; ++ch) {
      const int shift = 16 - 8 * ch;
      const int v = int((row[i] >> shift) & 0xFF) + ((l.full[ch] * level + 128) >> 8);
      out |= Pixel(std::min(v, 255)) << shift;
    }
    row[i] = out;
  }
}

void lightHuge(Surface& dst, long long x, long long y, const LightShape& l) {
  const long long y0 = std::max<long long>(0, y - l.radius + 1);
  const long long y1 = std::min<long long>(dst.h, y + l.radius);
  for (long long py = y0; py < y1; ++py) {
    const long long dy = py - y;
    const long long reach = (long long)std::sqrt(double(l.r2 - dy * dy));
    const long long x0 = std::max<long long>(0, x - reach);
    const long long x1 = std::min<long long>(dst.w, x + reach + 1);
    if (x1 > x0) lightHugeRow(dst.row(int(py)) + x0, x0 - x, dy, int(x1 - x0), l);
  }
}

void lightRows(Surface& dst, long long x, long long y, const LightShape& l) {
  if (l.radius >= kWideLightRadius) {
    lightHuge(dst, x, y, l);
    return;
  }
  const Reach down = reachWithin(y, 0, dst.h, l.radius - 1);
  for (long long dy = down.first; dy <= down.last; ++dy) lightRowPair(dst, x, y, dy, l);
}

// The filters take the overlap of the destination and source rectangles.
bool clipFilter(const Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                int sw, int sh, CopyRect& c) {
  return clipCopy(dst, x, y, std::min(w, sw), std::min(h, sh), src, sx, sy, c);
}

}  // namespace

namespace fxdetail {

const KeyedRuns* keyedRunsFor(const Surface& src, Pixel keyRgb) {
  const KeyedRuns* k = src.keyedRuns.get();
  if (!k || k->pixels != src.px.data() || k->w != src.w || k->h != src.h || k->keyRgb != keyRgb)
    return nullptr;
  return k;
}

void keyedCopy(Surface& dst, const Surface& src, const CopyRect& c, Pixel keyRgb) {
  const KeyedRuns* k = keyedRunsFor(src, keyRgb);
  if (!k) {
    forEachRow(dst, src, c,
               [&](Pixel* d, const Pixel* s, int n) { keyedCopyRow(d, s, n, keyRgb); });
  } else if (coversWholeRows(c, *k)) {
    const WholeRowRuns w = wholeRowRuns(dst, src, c, *k);
    copyRuns(dst.px.data(), w.origin, w.rowStep, w.first, w.last, k->pixels);
  } else {
    forEachRun(dst, src, c, *k, [](Pixel* d, const Pixel* s, int n) { copyRun(d, s, n); });
  }
}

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
  out = {int(x + left), int(y + top),      int(sx + left),
         int(sy + top), int(right - left), int(bottom - top)};
  return true;
}

}  // namespace fxdetail

void indexKeyedRuns(Surface& picture, ColorRef key) {
  picture.keyedRuns.reset();
  if (usable(picture)) picture.keyedRuns = findRuns(picture, pixelFromColorRef(key) & kRgbMask);
}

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
    case SRCCOPY:
      copyRows(dst, src, c);
      break;
    case MERGEPAINT:
      forEachRow(dst, src, c, mergePaintRow);
      break;
    case SRCAND:
      forEachRow(dst, src, c, andRow);
      break;
    default:
      break;
  }
}

void fxAlphaBlend(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                  int sw, int sh, int alpha, ColorRef key, int /*flags*/) {
  CopyRect c;
  if (alpha <= 0 || !clipFilter(dst, x, y, w, h, src, sx, sy, sw, sh, c)) return;
  const Pixel keyRgb = pixelFromColorRef(key) & kRgbMask;
  if (alpha >= 255) {
    keyedCopy(dst, src, c, keyRgb);
    return;
  }
  auto blend = [&](Pixel* d, const Pixel* s, int n) { blendRow(d, s, n, alpha, keyRgb); };
  keyedRows(dst, src, c, keyRgb, blend, blend);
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
  const int gain = saturationGain(amount);
  forEachRow(dst, src, c, [&](Pixel* d, const Pixel* s, int n) { saturationRow(d, s, n, gain); });
}

void fxLight(Surface& dst, int x, int y, ColorRef colour, int radius, int strength, int core,
             int /*mode*/) {
  if (radius <= 0 || strength <= 0 || !usable(dst)) return;
  const LightShape l = lightShape(colour, radius, strength, core);
  lightRows(dst, x, y, l);
}

}  // namespace skyrend
