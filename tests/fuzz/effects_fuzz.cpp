// Drives every effects routine with surfaces and arguments taken from the
// fuzz input, with any set of row loops and with or without an index of the
// source's keyed runs. Besides the sanitizers' checks it aborts when a
// routine changes a pixel outside what it may touch, leaves a pixel not
// opaque, or draws anything else than its slow reference.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "services/effects.h"
#include "services/effects_internal.h"
#include "services/effects_reference.h"

namespace skyrend {
namespace {

// The routine prints the message and aborts, so the fuzzer records the input as a crash with its
// reason.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "effects_fuzz: %s\n", what);
  std::abort();
}

// One case in eight takes any int and one takes an int extreme. The other six take -48..48, so
// most rectangles overlap the surfaces of at most 40×40.
int coordinate(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return in.ConsumeIntegral<int>();
    case 1:
      return in.PickValueInArray({std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                  std::numeric_limits<int>::min() + 1,
                                  std::numeric_limits<int>::max() - 1});
    default:
      return in.ConsumeIntegralInRange(-48, 48);
  }
}

// One fifth of the draws give any double, one fifth NaN, an infinity, a huge or a tiny value, and
// one fifth a multiple of 90 from -810 to 810. The remaining two fifths fall within ±720.
double angleOrShift(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      return in.ConsumeFloatingPoint<double>();
    case 1:
      return in.PickValueInArray({std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), 1e300, -1e-300});
    case 2:
      return 90.0 * in.ConsumeIntegralInRange(-9, 9);
    default:
      return in.ConsumeFloatingPointInRange(-720.0, 720.0);
  }
}

// Mostly well-formed surfaces; now and then one whose store is too short.
Surface surface(FuzzedDataProvider& in, bool opaque) {
  // Either side may be 0, which gives an empty surface.
  Surface s(in.ConsumeIntegralInRange(0, 40), in.ConsumeIntegralInRange(0, 40));
  for (auto& p : s.px) {
    p = in.ConsumeIntegral<Pixel>();
    // Destination pixels start opaque, so the opacity check in checkChanges judges only what the
    // routine wrote. Source pixels keep any alpha.
    if (opaque) p |= kOpaque;
  }
  // One surface in sixteen has its store halved, so its store is shorter than w×h; a one-pixel
  // store becomes empty.
  if (in.ConsumeIntegralInRange(0, 15) == 0 && !s.px.empty()) s.px.resize(s.px.size() / 2);
  return s;
}

// Whether dst pixel (px, py) lies in the w×h copy from (sx, sy) to (x, y).
bool inCopy(int px, int py, long long x, long long y, long long w, long long h, const Surface& src,
            long long sx, long long sy) {
  // The offsets i and j lie in the destination rectangle, and u, v is the source pixel they read.
  // Everything is done in long long so that int extremes such as 0 - INT_MIN do not overflow.
  const long long i = px - x, j = py - y;
  const long long u = sx + i, v = sy + j;
  return i >= 0 && j >= 0 && i < w && j < h && u >= 0 && v >= 0 && u < src.w && v < src.h;
}

bool usable(const Surface& s) {
  return s.w > 0 && s.h > 0 && s.px.size() >= std::size_t(s.w) * std::size_t(s.h);
}

template <class MayChange>
void checkChanges(const Surface& before, const Surface& after, MayChange mayChange) {
  require(after.w == before.w && after.h == before.h && after.px.size() == before.px.size(),
          "surface resized");
  // A misbuilt destination must come back byte for byte unchanged.
  if (!usable(before)) {
    require(after.px == before.px, "a misbuilt surface was written");
    return;
  }
  for (int py = 0; py < before.h; ++py)
    for (int px = 0; px < before.w; ++px) {
      const Pixel b = before.at(px, py), a = after.at(px, py);
      // The routine's region is consulted only for pixels that changed, while opacity is required
      // of every pixel.
      if (a != b) require(mayChange(px, py), "pixel changed outside the drawn region");
      require((a & kOpaque) == kOpaque, "pixel left not opaque");
    }
}

// Runs `fast` on dst and `slow` on a copy of it, which must then agree.
template <class Fast, class Slow>
void againstReference(Surface& dst, Fast fast, Slow slow, const char* what) {
  // The reference copy is taken before the fast routine runs, so both start from the same pixels.
  Surface reference = dst;
  fast(dst);
  slow(reference);
  require(dst.px == reference.px, what);
}

void runOne(FuzzedDataProvider& in, Surface& dst, const Surface& src) {
  const Surface before = dst;
  const int x = coordinate(in), y = coordinate(in), w = coordinate(in), h = coordinate(in);
  const int sx = coordinate(in), sy = coordinate(in);
  const ColorRef colour = in.ConsumeIntegral<ColorRef>();
  const bool srcOk = usable(src);
  // The predicate allows changes only inside a cw×ch copy. When the source is not usable it
  // returns false for every pixel, so any change aborts.
  auto copied = [&](long long cw, long long ch) {
    return
        [&, cw, ch](int px, int py) { return srcOk && inCopy(px, py, x, y, cw, ch, src, sx, sy); };
  };
  // The source size equals w or h half the time and is otherwise drawn on its own.
  const int sw = in.ConsumeBool() ? w : coordinate(in), sh = in.ConsumeBool() ? h : coordinate(in);
  // Changes may fall only in the overlap of the two sizes: with w 10 and sw 6, at most 6 columns.
  const long long fw = std::min(w, sw), fh = std::min(h, sh);
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: {
      // The value 0 is passed alongside the three named operations.
      const std::int32_t rop = in.PickValueInArray({SRCCOPY, MERGEPAINT, SRCAND, 0});
      againstReference(
          dst, [&](Surface& d) { fxBitBlt(d, x, y, w, h, src, sx, sy, rop); },
          [&](Surface& d) { reference::bitBlt(d, x, y, w, h, src, sx, sy, rop); },
          "fxBitBlt differs from the reference");
      checkChanges(before, dst, copied(w, h));
      break;
    }
    case 1: {
      // Rotation is checked against its reference directly. Any pixel may change, but each must
      // stay opaque.
      const double angle = angleOrShift(in);
      Surface reference = before;
      fxRotate(dst, x, y, src, sx, sy, w, h, angle, colour, 0);
      fxRotateReference(reference, x, y, src, sx, sy, w, h, angle, colour);
      require(dst.px == reference.px, "fast rotate differs from the reference");
      checkChanges(before, dst, [](int, int) { return true; });
      break;
    }
    case 2: {
      // Alpha reaches beyond 0..255 on both sides.
      const int alpha = in.ConsumeIntegralInRange(-300, 300);
      againstReference(
          dst,
          [&](Surface& d) { fxAlphaBlend(d, x, y, w, h, src, sx, sy, sw, sh, alpha, colour, 0); },
          [&](Surface& d) {
            reference::alphaBlend(d, x, y, w, h, src, sx, sy, sw, sh, alpha, colour);
          },
          "fxAlphaBlend differs from the reference");
    }
      checkChanges(before, dst, copied(fw, fh));
      break;
    case 3: {
      // The block size comes half the time from coordinate and otherwise from 0..9.
      const int block = in.ConsumeBool() ? coordinate(in) : in.ConsumeIntegralInRange(0, 9);
      againstReference(
          dst, [&](Surface& d) { fxMosaic(d, x, y, w, h, src, sx, sy, sw, sh, block, 0); },
          [&](Surface& d) { reference::mosaic(d, x, y, w, h, src, sx, sy, sw, sh, block); },
          "fxMosaic differs from the reference");
    }
      checkChanges(before, dst, copied(fw, fh));
      break;
    case 4: {
      const double shift = angleOrShift(in);
      againstReference(
          dst, [&](Surface& d) { fxHue(d, x, y, w, h, src, sx, sy, sw, sh, shift, 0); },
          [&](Surface& d) { reference::hue(d, x, y, w, h, src, sx, sy, sw, sh, shift); },
          "fxHue differs from the reference");
    }
      checkChanges(before, dst, copied(fw, fh));
      break;
    case 5: {
      const int amount = coordinate(in);
      againstReference(
          dst, [&](Surface& d) { fxSaturation(d, x, y, w, h, src, sx, sy, sw, sh, amount, 0); },
          [&](Surface& d) { reference::saturation(d, x, y, w, h, src, sx, sy, sw, sh, amount); },
          "fxSaturation differs from the reference");
    }
      checkChanges(before, dst, copied(fw, fh));
      break;
    case 6: {
      const int radius = coordinate(in), strength = coordinate(in), core = coordinate(in);
      // Only the fast routine receives mode, so its result must not depend on it.
      const int mode = in.ConsumeIntegral<int>();
      againstReference(
          dst, [&](Surface& d) { fxLight(d, x, y, colour, radius, strength, core, mode); },
          [&](Surface& d) { reference::light(d, x, y, colour, radius, strength, core); },
          "fxLight differs from the reference");
      // Only pixels strictly inside the radius may change, and none may change when the radius is
      // 0 or less. The square is taken in long long.
      checkChanges(before, dst, [&](int px, int py) {
        const long long dx = px - (long long)x, dy = py - (long long)y;
        return radius > 0 && dx * dx + dy * dy < (long long)radius * radius;
      });
      break;
    }
    default:
      // Converting a ColorRef to a Pixel and back must keep its low 24 bits, and fxRGB must
      // rebuild the same value from its three bytes.
      require(colorRefFromPixel(pixelFromColorRef(colour)) == (colour & 0xFFFFFF),
              "colour round trip");
      require(
          fxRGB(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF) == (colour & 0xFFFFFF),
          "fxRGB");
      break;
  }
}

}  // namespace
}  // namespace skyrend

// One row-loop set is chosen, then an opaque destination and a source, possibly indexed by its
// keyed runs. Up to six operations run on the same destination, each starting from what the one
// before left, and they stop early when the input runs out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using skyrend::fxdetail::RowLoopSet;
  FuzzedDataProvider in(data, size);
  // A set the processor lacks falls back to the baseline.
  skyrend::fxdetail::useRowLoopSet(in.PickValueInArray(
      {RowLoopSet::Baseline, RowLoopSet::Sse42, RowLoopSet::Avx2, RowLoopSet::Avx512}));
  skyrend::Surface dst = skyrend::surface(in, true);
  skyrend::Surface src = skyrend::surface(in, false);
  // The source is indexed with a key taken from the input, which need not match any of its pixels.
  if (in.ConsumeBool()) skyrend::indexKeyedRuns(src, in.ConsumeIntegral<skyrend::ColorRef>());
  for (int n = in.ConsumeIntegralInRange(1, 6); n > 0 && in.remaining_bytes() > 0; --n)
    skyrend::runOne(in, dst, src);
  return 0;
}
