// Mosaic, hue, saturation and light.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "services/effects.h"
#include "test_surfaces.h"

namespace skyrend {
namespace {

// These take red from bits 16–23, matching the pixel layout shown by pixelFromColorRef.
int red(Pixel p) { return int(p >> 16) & 0xFF; }
int green(Pixel p) { return int(p >> 8) & 0xFF; }
int blue(Pixel p) { return int(p) & 0xFF; }

// Blocks 0, 1 and a negative size are all expected to give a plain copy.
TEST(FxMosaic, BlockZeroOrOneCopiesUnchanged) {
  const Surface src = test::numbered(30, 20);
  for (int block : {0, 1, -7}) {
    Surface dst(30, 20);
    fxMosaic(dst, 0, 0, 30, 20, src, 0, 0, 30, 20, block, 0);
    EXPECT_EQ(dst.px, src.px) << "block " << block;
  }
}

// Worked: rectangle pixel (i, j) = (6, 5) lies in the square starting at (4, 4), so it takes
// source (1 + 4, 4) = (5, 4). The last squares are partial, since 19 = 4·4 + 3.
TEST(FxMosaic, SquaresTakeTheirTopLeftSourcePixel) {
  const Surface src = test::numbered(20, 14);
  Surface dst(24, 16);
  fxMosaic(dst, 2, 1, 19, 13, src, 1, 0, 19, 13, 4, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const int i = x - 2, j = y - 1;
      const bool inside = i >= 0 && j >= 0 && i < 19 && j < 13;
      // Pixels outside the rectangle are expected to keep the value a new Surface holds, compared
      // here as kOpaque.
      const Pixel want = inside ? src.at(1 + i / 4 * 4, j / 4 * 4) : kOpaque;
      ASSERT_EQ(dst.at(x, y), want) << x << "," << y;
    }
}

TEST(FxMosaic, SquaresStayAlignedToTheRectangleWhenItIsClipped) {
  // The rectangle starts 2 px left of the canvas: its first square shows one
  // column, coloured by the first pixel that is drawn.
  const Surface src = test::numbered(12, 3);
  Surface dst(8, 3);
  fxMosaic(dst, -2, 0, 12, 3, src, 0, 0, 12, 3, 3, 0);
  for (int x = 0; x < 8; ++x) {
    const int i = x + 2;
    // Worked: x = 0 is i = 2, inside the square that starts at 0, but columns 0 and 1 are off the
    // canvas. That square is therefore coloured by source column 2; later squares start at
    // multiples of 3 as usual.
    const int first = std::max(i / 3 * 3, 2);
    for (int y = 0; y < 3; ++y) ASSERT_EQ(dst.at(x, y), src.at(first, 0)) << x << "," << y;
  }
}

// Shift counts turns: 0, 1 and −2 are whole turns, and NaN and infinity must give the same copy.
TEST(FxHue, WholeTurnsAndBadShiftsCopyUnchanged) {
  std::mt19937 rng(5);
  const Surface src = test::randomPixels(33, 9, rng);
  for (double shift : {0.0, 1.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
    Surface dst(33, 9);
    fxHue(dst, 0, 0, 33, 9, src, 0, 0, 33, 9, shift, 0);
    EXPECT_EQ(dst.px, src.px) << "shift " << shift;
  }
}

// Runs the hue routine on a single pixel to get its result directly.
Pixel hueOf(Pixel p, double shift) {
  Surface src(1, 1, p), dst(1, 1);
  fxHue(dst, 0, 0, 1, 1, src, 0, 0, 1, 1, shift, 0);
  return dst.px[0];
}

// Allows a per-channel rounding slack, reporting the failing pixel in hex.
void expectNear(Pixel got, int r, int g, int b, int tolerance) {
  EXPECT_NEAR(red(got), r, tolerance) << std::hex << got;
  EXPECT_NEAR(green(got), g, tolerance) << std::hex << got;
  EXPECT_NEAR(blue(got), b, tolerance) << std::hex << got;
}

// A third of a turn moves red to green and two thirds move it to blue, each within one level.
TEST(FxHue, ThirdsOfATurnCycleThePrimaries) {
  expectNear(hueOf(rgbPixel(255, 0, 0), 1.0 / 3), 0, 255, 0, 1);
  expectNear(hueOf(rgbPixel(255, 0, 0), 2.0 / 3), 0, 0, 255, 1);
  expectNear(hueOf(rgbPixel(0, 255, 0), -1.0 / 3), 255, 0, 0, 1);
  // Blue to red keeps the channel value, so 200 stays 200.
  expectNear(hueOf(rgbPixel(0, 0, 200), 1.0 / 3), 200, 0, 0, 1);
}

// The half-turn check below is worked as follows: the mean of 150, 100 and 90 is 113.3, and
// reflecting each channel about it gives 76.7, 126.7 and 136.7, which round to 77, 127 and 137.
TEST(FxHue, GreysStayAndBrightnessIsKept) {
  for (double shift : {-0.65, -0.5, 0.1, 0.25}) {
    for (int v : {0, 77, 255}) EXPECT_EQ(hueOf(rgbPixel(v, v, v), shift), rgbPixel(v, v, v));
    // Muted colours do not clamp, so their channel sum survives the turn.
    const Pixel p = hueOf(rgbPixel(150, 100, 90), shift);
    // 150 + 100 + 90 = 340; the turn may only change that sum by rounding.
    EXPECT_NEAR(red(p) + green(p) + blue(p), 340, 2) << "shift " << shift;
  }
  // Half a turn gives the complement about grey: (150,100,90) → (77,127,137).
  expectNear(hueOf(rgbPixel(150, 100, 90), 0.5), 77, 127, 137, 1);
}

TEST(FxSaturation, ZeroCopiesAndMinusHundredGivesTheLuma) {
  std::mt19937 rng(9);
  const Surface src = test::randomPixels(29, 7, rng);
  Surface same(29, 7), grey(29, 7);
  fxSaturation(same, 0, 0, 29, 7, src, 0, 0, 29, 7, 0, 0);
  fxSaturation(grey, 0, 0, 29, 7, src, 0, 0, 29, 7, -100, 0);
  EXPECT_EQ(same.px, src.px);
  for (std::size_t i = 0; i < src.px.size(); ++i) {
    const Pixel s = src.px[i];
    // The weights 77 + 150 + 29 sum to 256, so adding 128 and shifting by 8 gives a rounded
    // weighted mean.
    const int luma = (77 * red(s) + 150 * green(s) + 29 * blue(s) + 128) >> 8;
    ASSERT_EQ(grey.px[i], rgbPixel(luma, luma, luma)) << i;
  }
}

TEST(FxSaturation, HundredDoublesTheDistanceFromGreyAndClamps) {
  auto saturate = [](Pixel p, int amount) {
    Surface src(1, 1, p), dst(1, 1);
    fxSaturation(dst, 0, 0, 1, 1, src, 0, 0, 1, 1, amount, 0);
    return dst.px[0];
  };
  // Luma of (120, 100, 80) is 104: the channels move to 136, 96, 56.
  expectNear(saturate(rgbPixel(120, 100, 80), 100), 136, 96, 56, 1);
  // −50 halves the distance from luma 104: 120 → 112, 100 → 102 and 80 → 92.
  expectNear(saturate(rgbPixel(120, 100, 80), -50), 112, 102, 92, 1);
  // Luma here is 82, so doubling the distances gives 418 and −62, which clamp to 255 and 0.
  expectNear(saturate(rgbPixel(250, 10, 10), 100), 255, 0, 0, 0);
  // Out-of-range amounts are clamped, not wrapped.
  EXPECT_EQ(saturate(rgbPixel(120, 100, 80), -500), saturate(rgbPixel(120, 100, 80), -100));
  // 1 << 30 behaves exactly like 1000, so the upper clamp lies at or below 1000.
  EXPECT_EQ(saturate(rgbPixel(120, 100, 80), 1 << 30), saturate(rgbPixel(120, 100, 80), 1000));
}

TEST(FxFilters, WideRowsMatchPixelByPixel) {
  // Long rows may take a wider path than single pixels; both must agree.
  std::mt19937 rng(13);
  const Surface src = test::randomPixels(67, 4, rng);
  // Runs the same routine once over whole 67-wide rows and once per pixel; the two pictures must
  // match.
  auto check = [&](const char* what, auto run) {
    Surface whole(67, 4), single(67, 4);
    run(whole, 0, 0, 67, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 67; ++x) run(single, x, y, 1, 1);
    EXPECT_EQ(whole.px, single.px) << what;
  };
  for (double shift : {-0.65, -0.5, 0.2, 0.9})
    check("hue", [&](Surface& d, int x, int y, int w, int h) {
      fxHue(d, x, y, w, h, src, x, y, w, h, shift, 0);
    });
  for (int amount : {-100, -30, 100, 1000})
    check("saturation", [&](Surface& d, int x, int y, int w, int h) {
      fxSaturation(d, x, y, w, h, src, x, y, w, h, amount, 0);
    });
}

// A red light centred at (50, 40): full strength up to the core radius, nothing at or beyond
// radius 30.
TEST(FxLight, AddsAroundTheCentreAndNothingFromTheRadiusOn) {
  const Pixel base = rgbPixel(10, 20, 30);
  Surface dst(120, 100, base);
  const int cx = 50, cy = 40, radius = 30, core = 8;
  fxLight(dst, cx, cy, fxRGB(255, 0, 0), radius, 180, core, 1);
  for (int y = 0; y < dst.h; ++y)
    for (int x = 0; x < dst.w; ++x) {
      const Pixel p = dst.at(x, y);
      ASSERT_EQ(green(p), 20);  // a red light leaves green and blue alone
      ASSERT_EQ(blue(p), 30);
      const double d = std::hypot(x - cx, y - cy);
      if (d >= radius) {
        ASSERT_EQ(p, base) << x << "," << y;
      }
      if (d <= core) {
        // Within the core, the full strength of 180 is added to the base red of 10.
        ASSERT_EQ(red(p), 10 + 180) << x << "," << y;
      }
    }
  // The glow fades smoothly along a ray: never rising, and down to nothing.
  int previous = red(dst.at(cx, cy));
  for (int x = cx; x < cx + radius; ++x) {
    const int r = red(dst.at(x, cy));
    EXPECT_LE(r, previous) << x;
    // A fall of at most 14 per pixel over 30 pixels, from 190 down to base, rules out a hard step.
    EXPECT_LE(previous - r, 14) << "a hard step at " << x;
    previous = r;
  }
  // By the last pixel inside the radius, at most 1 level of glow is left above the base red of 10.
  EXPECT_LE(previous, 11);
}

TEST(FxLight, IsRoundHoweverTheRowsAreSplit) {
  // Rows are lit several pixels at a time with single pixels at their ends;
  // a round light shows any disagreement between the two as asymmetry.
  for (auto [radius, core] :
       {std::pair{37, 5}, std::pair{50, 10}, std::pair{100, 30}, std::pair{9, 9}}) {
    // A 221-square canvas centred at 110 holds even radius 100 whole, so the symmetry checks meet
    // no clipping.
    const int c = 110;
    Surface dst(2 * c + 1, 2 * c + 1, rgbPixel(3, 60, 250));
    fxLight(dst, c, c, fxRGB(255, 128, 7), radius, 200, core, 1);
    for (int b = 0; b <= radius; ++b)
      for (int a = 0; a <= radius; ++a) {
        const Pixel p = dst.at(c + a, c + b);
        ASSERT_EQ(dst.at(c - a, c + b), p) << radius << ": " << a << "," << b;
        ASSERT_EQ(dst.at(c + a, c - b), p) << radius << ": " << a << "," << b;
        // Swapping a and b tests the diagonal as well, so the glow must be round and not merely
        // mirrored.
        ASSERT_EQ(dst.at(c + b, c + a), p) << radius << ": " << a << "," << b;
      }
  }
}

TEST(FxLight, SaturatesAndClipsAtTheCanvasEdges) {
  Surface dst(40, 30, rgbPixel(200, 250, 0));
  fxLight(dst, -10, 5, fxRGB(0, 255, 0), 50, 200, 10, 1);
  // 250 plus the green glow saturates at 255 rather than wrapping.
  EXPECT_EQ(dst.at(0, 5), rgbPixel(200, 255, 0));
  // (0, 29) is 26 from the centre (−10, 5), inside radius 50. Since red and blue are unchanged, a
  // larger pixel means green rose.
  EXPECT_GT(dst.at(0, 29), rgbPixel(200, 250, 0));
  // Centres and radii near the int limits only touch what the canvas holds.
  Surface far(10, 10, kOpaque);
  // From INT_MIN, every canvas column is more than INT_MAX away, so nothing lies inside the
  // radius.
  fxLight(far, std::numeric_limits<int>::min(), 0, kKeyWhite, std::numeric_limits<int>::max(), 255,
          0, 1);
  fxLight(far, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), kKeyWhite, 100,
          255, 5, 1);
  fxLight(far, 5, 5, kKeyWhite, 0, 255, 5, 1);
  fxLight(far, 5, 5, kKeyWhite, 3, -10, 5, 1);
  // Far centres, radius 0 and a negative strength must all have left this pixel as it was.
  EXPECT_EQ(far.at(9, 9), kOpaque);
  fxLight(far, 5, 5, kKeyWhite, std::numeric_limits<int>::max(), 255,
          std::numeric_limits<int>::max(), 1);
  // With an INT_MAX radius and core the whole canvas is core, and full white strength saturates
  // it.
  EXPECT_EQ(far.at(0, 0), rgbPixel(255, 255, 255));
}

}  // namespace
}  // namespace skyrend
