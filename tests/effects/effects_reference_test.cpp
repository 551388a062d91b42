// Every routine against its slow reference, pixel for pixel, on random
// surfaces, rectangles, clips, keys and parameters: whatever the fast row
// loops do (vector lanes, channel pairs, mirrored light) must not change a
// picture.
#include "services/effects_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

#include "services/effects.h"
#include "services/effects_internal.h"
#include "test_surfaces.h"

namespace skyrend {
namespace {

// One random drawing: surfaces, where it goes, what it reads, a key.
struct Case {
  Surface dst, src;
  int x, y, w, h, sx, sy, sw, sh;
  ColorRef key;

  std::string describe() const {
    std::ostringstream o;
    o << "dst " << dst.w << "x" << dst.h << " src " << src.w << "x" << src.h << " at (" << x << ","
      << y << ") " << w << "x" << h << " from (" << sx << "," << sy << ") " << sw << "x" << sh
      << " key " << std::hex << key;
    return o.str();
  }
};

class Cases {
 public:
  explicit Cases(unsigned seed) : rng_(seed) {}

  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

  Case next() {
    Case c;
    // Rows long enough for the vector loops and their tails, short enough
    // that the reference stays quick.
    c.dst = test::randomPixels(between(1, 140), between(1, 40), rng_);
    const ColorRef keys[] = {kKeyGreen, kKeyMagenta, kKeyWhite, fxRGB(200, 30, 40)};
    c.key = keys[between(0, 3)];
    const int sw = between(1, 140), sh = between(1, 40);
    c.src = between(0, 1) ? test::fewColours(sw, sh, rng_, pixelFromColorRef(c.key))
                          : test::randomPixels(sw, sh, rng_);
    c.x = between(-60, c.dst.w + 5);
    c.y = between(-30, c.dst.h + 5);
    c.w = between(-2, 150);
    c.h = between(-2, 45);
    // Sheets are indexed at start-up, mostly for the key they are drawn
    // with: keyed draws then go run by run.
    const int index = between(0, 3);
    if (index == 1) indexKeyedRuns(c.src, c.key);
    if (index == 2) indexKeyedRuns(c.src, keys[between(0, 3)]);
    c.sx = between(-60, c.src.w + 5);
    c.sy = between(-30, c.src.h + 5);
    if (between(0, 3) == 0) {
      // The whole picture, as a sprite of one cell is drawn.
      c.sx = c.sy = 0;
      c.w = c.src.w;
      c.h = c.src.h;
    }
    // Mostly equal sizes as the game passes them, sometimes not.
    c.sw = between(0, 3) ? c.w : between(-2, 150);
    c.sh = between(0, 3) ? c.h : between(-2, 45);
    return c;
  }

 private:
  std::mt19937 rng_;
};

// Runs `fast` and `slow` on copies of the same cases and compares, with
// each set of row loops the processor can run.
void expectSame(const char* what, int cases, unsigned seed,
                const std::function<void(Cases&, Case&, Surface&)>& fast,
                const std::function<void(Cases&, Case&, Surface&)>& slow) {
  using fxdetail::RowLoopSet;
  const std::pair<RowLoopSet, const char*> sets[] = {{RowLoopSet::Baseline, "baseline"},
                                                     {RowLoopSet::Avx2, "AVX2"},
                                                     {RowLoopSet::Avx512, "AVX-512"}};
  for (const auto& [set, setName] : sets) {
    if (!fxdetail::rowLoopSetAvailable(set)) continue;
    fxdetail::useRowLoopSet(set);
    Cases gen(seed);
    for (int i = 0; i < cases; ++i) {
      Case c = gen.next();
      Surface a = c.dst, b = c.dst;
      // Both draw the same random parameters.
      const unsigned paramSeed = unsigned(gen.between(0, std::numeric_limits<int>::max()));
      Cases pa(paramSeed), pb(paramSeed);
      fast(pa, c, a);
      slow(pb, c, b);
      ASSERT_EQ(a.px, b.px) << what << " (" << setName << " loops) case " << i << ": "
                            << c.describe();
    }
  }
  fxdetail::useWidestRowLoopSet();  // as at start
}

TEST(FxMatchesReference, BitBltInEveryRasterOperation) {
  const std::int32_t rops[] = {SRCCOPY, MERGEPAINT, SRCAND, 0x660046};
  auto run = [&](bool fast) {
    return [&, fast](Cases& p, Case& c, Surface& d) {
      const std::int32_t rop = rops[p.between(0, 3)];
      if (fast)
        fxBitBlt(d, c.x, c.y, c.w, c.h, c.src, c.sx, c.sy, rop);
      else
        reference::bitBlt(d, c.x, c.y, c.w, c.h, c.src, c.sx, c.sy, rop);
    };
  };
  expectSame("bitblt", 1500, 1, run(true), run(false));
}

// Copies too big for the caches take other stores (streaming where the
// source is read as one stream); they must still copy every pixel made
// opaque, whatever the rows' alignment and length.
TEST(FxMatchesReference, CopiesBiggerThanTheCaches) {
  struct Big {
    const char* what;
    int dstW, srcW, x, y, sx;
  };
  const Big cases[] = {
      {"a picture as wide as the canvas", 800, 800, 0, 0, 0},
      {"odd widths, moved by a pixel", 803, 801, 1, 2, 0},
      {"a row-long picture cut on the canvas's right", 640, 701, 5, 0, 0},
      {"a scrolled map", 800, 2048, 0, 0, 1000},
  };
  std::mt19937 rng(5);
  using fxdetail::RowLoopSet;
  for (const RowLoopSet set : {RowLoopSet::Baseline, RowLoopSet::Avx2, RowLoopSet::Avx512}) {
    if (!fxdetail::rowLoopSetAvailable(set)) continue;
    fxdetail::useRowLoopSet(set);
    for (const Big& c : cases) {
      // Tall enough that source and destination pass the threshold.
      const int h = int(fxdetail::streamCopyThreshold() / (8 * std::size_t(c.dstW))) + 9;
      Surface src(c.srcW, h), fast(c.dstW, h);
      for (auto& p : src.px) p = Pixel(rng());  // any alpha: the copy makes it opaque
      for (auto& p : fast.px) p = Pixel(rng());
      Surface slow = fast;
      fxBitBlt(fast, c.x, c.y, c.srcW, h, src, c.sx, 0, SRCCOPY);
      reference::bitBlt(slow, c.x, c.y, c.srcW, h, src, c.sx, 0, SRCCOPY);
      EXPECT_EQ(fast.px, slow.px) << c.what << " (" << fxdetail::rowLoopSetName() << ")";
    }
  }
  fxdetail::useWidestRowLoopSet();
}

TEST(FxMatchesReference, AlphaBlendAtEveryOpacity) {
  auto run = [&](bool fast) {
    return [&, fast](Cases& p, Case& c, Surface& d) {
      const int alpha = p.between(0, 5) ? p.between(1, 254) : p.between(-3, 300);
      if (fast)
        fxAlphaBlend(d, c.x, c.y, c.w, c.h, c.src, c.sx, c.sy, c.sw, c.sh, alpha, c.key, 0);
      else
        reference::alphaBlend(d, c.x, c.y, c.w, c.h, c.src, c.sx, c.sy, c.sw, c.sh, alpha, c.key);
    };
  };
  expectSame("alpha blend", 1500, 2, run(true), run(false));
}

TEST(FxMatchesReference, MosaicOfEveryBlockSize) {
  auto run = [&](bool fast) {
    return [&, fast](Cases& p, Case& c, Surface& d) {
      const int block = p.between(-2, 20);
      if (fast)
        fxMosaic(d, c.x, c.y, c.w, c.h, c.src, c.sx, c.sy, c.sw, c.sh, block, 0);
      else
        reference::mosaic(d, c.x, c.y, c.w, c.h, c.src, c.sx, c.sy, c.sw, c.sh, block);
    };
  };
  expectSame("mosaic", 1500, 3, run(true), run(false));
}

TEST(FxMatchesReference, KeyedCopyOfIndexedAndPlainPictures) {
  auto run = [&](bool fast) {
    return [&, fast](Cases&, Case& c, Surface& d) {
      if (fast)
        fxRotate(d, c.x, c.y, c.src, c.sx, c.sy, c.w, c.h, 0, c.key, 0);
      else
        fxRotateReference(d, c.x, c.y, c.src, c.sx, c.sy, c.w, c.h, 0, c.key);
    };
  };
  expectSame("keyed copy", 1500, 7, run(true), run(false));
}

TEST(FxKeyedRuns, ACopyOrAChangedPictureIsNeverDrawnFromAStaleIndex) {
  std::mt19937 rng(8);
  Surface sheet = test::fewColours(90, 30, rng, pixelFromColorRef(kKeyGreen));
  indexKeyedRuns(sheet, kKeyGreen);
  Surface copy = sheet;  // a new pixel store: drawn pixel by pixel
  copy.px[5] = rgbPixel(1, 2, 3);
  Surface drawn(100, 40), expected(100, 40);
  fxRotate(drawn, 50, 20, copy, 0, 0, 90, 30, 0, kKeyGreen, 0);
  fxRotateReference(expected, 50, 20, copy, 0, 0, 90, 30, 0, kKeyGreen);
  EXPECT_EQ(drawn.px, expected.px);
#ifdef SKYREND_CHECK_KEYED_RUNS
  // Changed in place after indexing: a stale index is a fault, caught loudly.
  sheet.px[0] = sheet.px[0] == pixelFromColorRef(kKeyGreen) ? rgbPixel(9, 9, 9)
                                                            : pixelFromColorRef(kKeyGreen);
  EXPECT_DEATH(fxRotate(drawn, 50, 20, sheet, 0, 0, 90, 30, 0, kKeyGreen, 0),
               "changed after indexKeyedRuns");
#endif
}

TEST(FxMatchesReference, HueAtAnyShift) {
  const double odd[] = {0.0,
                        1.0,
                        -0.65,
                        -0.5,
                        std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(),
                        1e300};
  auto run = [&](bool fast) {
    return [&, fast](Cases& p, Case& c, Surface& d) {
      const double shift = p.between(0, 3) ? p.real(-3, 3) : odd[p.between(0, 6)];
      if (fast)
        fxHue(d, c.x, c.y, c.w, c.h, c.src, c.sx, c.sy, c.sw, c.sh, shift, 0);
      else
        reference::hue(d, c.x, c.y, c.w, c.h, c.src, c.sx, c.sy, c.sw, c.sh, shift);
    };
  };
  expectSame("hue", 1500, 4, run(true), run(false));
}

TEST(FxMatchesReference, SaturationAtAnyAmount) {
  auto run = [&](bool fast) {
    return [&, fast](Cases& p, Case& c, Surface& d) {
      const int amount = p.between(0, 3) ? p.between(-100, 1000) : p.between(-5000, 5000);
      if (fast)
        fxSaturation(d, c.x, c.y, c.w, c.h, c.src, c.sx, c.sy, c.sw, c.sh, amount, 0);
      else
        reference::saturation(d, c.x, c.y, c.w, c.h, c.src, c.sx, c.sy, c.sw, c.sh, amount);
    };
  };
  expectSame("saturation", 1500, 5, run(true), run(false));
}

TEST(FxMatchesReference, LightOfAnyShapeAndPlace) {
  auto run = [&](bool fast) {
    return [&, fast](Cases& p, Case&, Surface& d) {
      // Centres inside, near and far outside; radii from none to wider
      // than the surface, and now and then too wide for 32-bit distances.
      const int x = p.between(-200, d.w + 200), y = p.between(-100, d.h + 100);
      const int radius = p.between(0, 9) ? p.between(-5, 220) : p.between(46000, 47000);
      const int strength = p.between(-10, 300), core = p.between(-10, 240);
      const ColorRef colour = fxRGB(p.between(0, 255), p.between(0, 255), p.between(0, 255));
      if (fast)
        fxLight(d, x, y, colour, radius, strength, core, 1);
      else
        reference::light(d, x, y, colour, radius, strength, core);
    };
  };
  expectSame("light", 1500, 6, run(true), run(false));
}

}  // namespace
}  // namespace skyrend
