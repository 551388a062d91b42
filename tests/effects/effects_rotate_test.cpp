// The keyed rotate: placement, sense, hard edges, and the fast row walk held
// to the plain reference.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "services/effects.h"
#include "test_surfaces.h"

namespace skyrend {
namespace {

// The same value pixelFromColorRef(kKeyGreen) gives, so sheet pixels compared with it are the
// keyed ones.
const Pixel kGreen = 0xFF00FF00u;  // the usual key
const Pixel kCanvas = rgbPixel(10, 20, 30);

// The model puts the cell's top-left at the centre minus half its size, rounded down. For example,
// 15×9 lands at (13, 14). Every listed angle must give exactly that keyed copy.
TEST(FxRotate, WholeTurnsAndBadAnglesAreAKeyedCopyByTheCentre) {
  std::mt19937 rng(1);
  const Surface sheet = test::fewColours(40, 30, rng, kGreen);
  for (auto [w, h] : {std::pair{16, 10}, std::pair{15, 9}}) {
    Surface want(50, 40, kCanvas);
    for (int v = 0; v < h; ++v)
      for (int u = 0; u < w; ++u)
        if (sheet.at(3 + u, 2 + v) != kGreen)
          want.at(20 - w / 2 + u, 18 - h / 2 + v) = sheet.at(3 + u, 2 + v);
    for (double angle : {0.0, -0.0, 360.0, -720.0, std::numeric_limits<double>::quiet_NaN(),
                         -std::numeric_limits<double>::infinity()}) {
      Surface dst(50, 40, kCanvas);
      fxRotate(dst, 20, 18, sheet, 3, 2, w, h, angle, kKeyGreen, 0);
      EXPECT_EQ(dst.px, want.px) << w << "x" << h << " at " << angle;
    }
  }
}

TEST(FxRotate, QuarterTurnsMoveEveryPixelOfAnEvenCellClockwise) {
  // A 6×4 cell centred on (10, 10): cell pixel (u, v) has its centre at
  // (u + 0.5 − 3, v + 0.5 − 2) from the drawing point, and a clockwise
  // quarter turn on a y-down screen takes (px, py) to (−py, px).
  const Surface cell = test::numbered(6, 4);
  struct Case {
    double angle;
    int (*dx)(int u, int v);
    int (*dy)(int u, int v);
  };
  // Worked at 90: pixel (0, 0) has its centre at (−2.5, −1.5). Turning takes it to (1.5, −2.5), so
  // it lands at offset (1, −3), which is what the lambdas give.
  const Case cases[] = {
      {90, [](int, int v) { return 2 - 1 - v; }, [](int u, int) { return u - 3; }},
      {-270, [](int, int v) { return 2 - 1 - v; }, [](int u, int) { return u - 3; }},
      {180, [](int u, int) { return 3 - 1 - u; }, [](int, int v) { return 2 - 1 - v; }},
      {270, [](int, int v) { return v - 2; }, [](int u, int) { return 3 - 1 - u; }},
      {-90, [](int, int v) { return v - 2; }, [](int u, int) { return 3 - 1 - u; }},
  };
  for (const Case& c : cases) {
    Surface want(20, 20, kCanvas), dst(20, 20, kCanvas);
    for (int v = 0; v < 4; ++v)
      for (int u = 0; u < 6; ++u) want.at(10 + c.dx(u, v), 10 + c.dy(u, v)) = cell.at(u, v);
    fxRotate(dst, 10, 10, cell, 0, 0, 6, 4, c.angle, kKeyGreen, 0);
    EXPECT_EQ(dst.px, want.px) << "angle " << c.angle;
  }
  // Spelled out once: the top-middle pixel goes to the right of the centre.
  Surface marked(8, 8, kGreen), dst(20, 20, kCanvas);
  marked.at(4, 0) = rgbPixel(255, 255, 0);
  fxRotate(dst, 10, 10, marked, 0, 0, 8, 8, 90, kKeyGreen, 0);
  // Pixel (4, 0) of the 8×8 cell has its centre at (0.5, −3.5), which turns to (3.5, 0.5), i.e.
  // pixel (13, 10).
  EXPECT_EQ(dst.at(13, 10), rgbPixel(255, 255, 0));
}

TEST(FxRotate, EdgesStayHardWithNoHolesAndNoKeyFringe) {
  // A solid red 40×30 body in a green border, turned onto a blue canvas.
  const Pixel body = rgbPixel(220, 0, 0), canvas = rgbPixel(0, 0, 200);
  Surface cell(44, 34, kGreen);
  for (int v = 2; v < 32; ++v)
    for (int u = 2; u < 42; ++u) cell.at(u, v) = body;
  for (double angle : {37.0, 123.4, -15.0, 1.0, 89.5}) {
    Surface dst(90, 90, canvas);
    fxRotate(dst, 45, 45, cell, 0, 0, 44, 34, angle, kKeyGreen, 0);
    const double a = angle * std::acos(-1.0) / 180.0;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 90; ++x) {
        const Pixel p = dst.at(x, y);
        // Only body or canvas colours may appear: no blending and no key-coloured fringe.
        ASSERT_TRUE(p == body || p == canvas)
            << std::hex << p << " at " << std::dec << x << "," << y;
        // Where the pixel's centre falls in the body, turned back (cell centre 22,17).
        const double px = x + 0.5 - 45, py = y + 0.5 - 45;
        // Turns the pixel centre back by the angle into cell coordinates.
        const double u = px * std::cos(a) + py * std::sin(a) + 22;
        const double v = -px * std::sin(a) + py * std::cos(a) + 17;
        // The signed distance to the nearest body edge, positive inside.
        const double inside = std::min({u - 2, 42 - u, v - 2, 32 - v});
        // Within 0.1 of an edge a pixel centre may go either way, so that band is not checked.
        if (inside > 0.1) {
          ASSERT_EQ(p, body) << "hole at " << x << "," << y << " angle " << angle;
        } else if (inside < -0.1) {
          ASSERT_EQ(p, canvas) << "spill at " << x << "," << y << " angle " << angle;
        }
      }
  }
}

struct RandomCase {
  int dstW, dstH, srcW, srcH, x, y, sx, sy, w, h;
  double angle;
};

RandomCase randomCase(std::mt19937& rng) {
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  RandomCase c;
  c.dstW = in(1, 48);
  c.dstH = in(1, 48);
  c.srcW = in(1, 40);
  c.srcH = in(1, 40);
  c.w = in(1, 45);
  c.h = in(1, 45);
  c.sx = in(-8, c.srcW);  // cells may run past any edge of the sheet
  c.sy = in(-8, c.srcH);
  c.x = in(-30, c.dstW + 30);  // and be drawn partly or wholly off the canvas
  c.y = in(-30, c.dstH + 30);
  // Angles are multiples of 90, tiny ones near zero, huge ones, or ordinary ones.
  switch (in(0, 5)) {
    case 0:
      c.angle = 90.0 * in(-8, 8);
      break;
    case 1:
      c.angle = in(-1000, 1000) * 1e-6;
      break;
    case 2:
      c.angle = std::uniform_real_distribution<double>(-1e4, 1e4)(rng);
      break;
    default:
      c.angle = std::uniform_real_distribution<double>(-360, 360)(rng);
      break;
  }
  return c;
}

TEST(FxRotate, FastPathEqualsReferenceOnRandomInputs) {
  std::mt19937 rng(2024);
  // The fixed seed makes all 4000 cases repeatable; the message prints each failing case's
  // parameters.
  for (int n = 0; n < 4000; ++n) {
    const RandomCase c = randomCase(rng);
    const Surface sheet = test::fewColours(c.srcW, c.srcH, rng, kGreen);
    Surface fast(c.dstW, c.dstH, kCanvas), reference(c.dstW, c.dstH, kCanvas);
    fxRotate(fast, c.x, c.y, sheet, c.sx, c.sy, c.w, c.h, c.angle, kKeyGreen, 0);
    fxRotateReference(reference, c.x, c.y, sheet, c.sx, c.sy, c.w, c.h, c.angle, kKeyGreen);
    ASSERT_EQ(fast.px, reference.px)
        << "case " << n << ": dst " << c.dstW << "x" << c.dstH << " src " << c.srcW << "x" << c.srcH
        << " at " << c.x << "," << c.y << " cell " << c.sx << "," << c.sy << " " << c.w << "x"
        << c.h << " angle " << c.angle;
  }
}

TEST(FxRotate, FastPathEqualsReferenceAtTheIntLimits) {
  const Surface sheet = test::numbered(30, 30);
  const int lo = INT_MIN, hi = INT_MAX;
  struct Case {
    int x, y, sx, sy, w, h;
  };
  // Positions, source offsets and sizes at the int limits, where the fast walk's sums could
  // overflow.
  const Case cases[] = {
      {lo, lo, 0, 0, 30, 30},   {hi, hi, 0, 0, 30, 30},  {10, 10, lo, lo, hi, hi},
      {10, 10, 0, 0, hi, hi},   {10, 10, -hi, 0, hi, 5}, {lo, 10, 0, 0, hi, 30},
      {10, 10, hi, hi, hi, hi}, {10, 10, 5, 5, 1, hi},
  };
  for (const Case& c : cases)
    for (double angle : {0.0, 37.0, 90.0, -123.0}) {
      // Fresh surfaces per angle keep each comparison independent.
      Surface fast(24, 24, kCanvas), reference(24, 24, kCanvas);
      fxRotate(fast, c.x, c.y, sheet, c.sx, c.sy, c.w, c.h, angle, kKeyGreen, 0);
      fxRotateReference(reference, c.x, c.y, sheet, c.sx, c.sy, c.w, c.h, angle, kKeyGreen);
      ASSERT_EQ(fast.px, reference.px) << c.x << "," << c.y << " cell " << c.sx << "," << c.sy
                                       << " " << c.w << "x" << c.h << " angle " << angle;
    }
}

}  // namespace
}  // namespace skyrend
