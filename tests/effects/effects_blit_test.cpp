// Colour conversions, raster operations and the clipping that every routine
// shares, checked against a per-pixel model that knows nothing of clipping.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "services/effects.h"
#include "test_surfaces.h"

namespace skyrend {
namespace {

using test::numbered;

// fxRGB packs red into the low byte, so (0x12, 0x34, 0x56) gives 0x563412. pixelFromColorRef swaps
// the bytes into red-high order and sets the top byte to 0xFF. colorRefFromPixel drops that top
// byte and swaps back.
TEST(FxColourRef, RedInTheLowByteAndBackAgain) {
  EXPECT_EQ(fxRGB(0x12, 0x34, 0x56), 0x563412);
  // Worked: 257 is 0x101 and keeps 0x01 as red, and -1 keeps 0xFF as green, giving 0x00FF01.
  EXPECT_EQ(fxRGB(256 + 1, -1, 0), 0x00FF01);  // each channel keeps its low byte
  EXPECT_EQ(pixelFromColorRef(kKeyGreen), 0xFF00FF00u);
  EXPECT_EQ(pixelFromColorRef(kKeyMagenta), 0xFFFF00FFu);
  EXPECT_EQ(pixelFromColorRef(fxRGB(255, 0, 0)), 0xFFFF0000u);
  EXPECT_EQ(colorRefFromPixel(0xFF123456u), 0x563412);
  // Round trip: 0x00ABCDEF becomes the pixel 0xFFEFCDAB, and dropping the 0xFF alpha on the way
  // back restores the ColorRef exactly.
  EXPECT_EQ(colorRefFromPixel(pixelFromColorRef(0x00ABCDEF)), 0x00ABCDEF);
}

// The fixed seed makes both random surfaces the same on every run, so a failing pixel index can be
// reproduced.
TEST(FxBitBlt, RasterOperationsAreExactOnEveryBit) {
  std::mt19937 rng(7);
  const Surface src = test::randomPixels(16, 16, rng);
  const Surface before = test::randomPixels(16, 16, rng);
  struct Case {
    std::int32_t rop;
    // Given a destination pixel's old value d and the source pixel s, this is the value the blit
    // must leave there.
    std::function<Pixel(Pixel d, Pixel s)> expect;
  };
  // The MERGEPAINT model ORs in kOpaque after the inversion, so alpha ends opaque whatever the
  // source's alpha was. The SRCAND model has no such OR. The unsupported raster operation must
  // leave the destination untouched.
  const Case cases[] = {
      {SRCCOPY, [](Pixel, Pixel s) { return s; }},
      {MERGEPAINT, [](Pixel d, Pixel s) { return (d | ~s) | kOpaque; }},
      {SRCAND, [](Pixel d, Pixel s) { return d & s; }},
      {0x00EE0086 /* SRCPAINT: not supported */, [](Pixel d, Pixel) { return d; }},
  };
  for (const Case& c : cases) {
    // A fresh copy per case, so one raster operation's output never becomes the next one's input.
    Surface dst = before;
    fxBitBlt(dst, 0, 0, 16, 16, src, 0, 0, c.rop);
    for (std::size_t i = 0; i < dst.px.size(); ++i)
      ASSERT_EQ(dst.px[i], c.expect(before.px[i], src.px[i]))
          << "rop " << std::hex << c.rop << " pixel " << i;
  }
}

// By the models above, the black mask pixel turns the middle pixel into d | ~kOpaque | kOpaque,
// with every bit set. ANDing red into that leaves red, while the white pixels must pass the sky
// through both steps.
TEST(FxBitBlt, MaskAndSpritePairDrawsTheSpriteOverTheBackground) {
  // A 3×1 sprite: white (transparent), red, white; its mask: white, black, white.
  const Pixel white = pixelFromColorRef(kKeyWhite), black = kOpaque, red = rgbPixel(255, 0, 0);
  Surface mask(3, 1, white), sprite(3, 1, white);
  mask.px[1] = black;
  sprite.px[1] = red;
  const Pixel sky = rgbPixel(40, 90, 160);
  Surface canvas(5, 1, sky);
  // The mask pass has to run first. It whitens the sprite's spot so that the AND which follows
  // leaves exactly the sprite colour there.
  fxBitBlt(canvas, 1, 0, 3, 1, mask, 0, 0, MERGEPAINT);
  fxBitBlt(canvas, 1, 0, 3, 1, sprite, 0, 0, SRCAND);
  EXPECT_EQ(canvas.px, (std::vector<Pixel>{sky, sky, red, sky, sky}));
}

// Each routine run with parameters that make it act pixel by pixel, so the
// picture it leaves can be predicted from a 1×1 call on each source pixel.
struct Routine {
  // Shown in failure traces, and compared against "rotate0" to skip cases whose centre leaves int
  // range.
  std::string name;
  // Takes long long so the clip table can pass sums and extremes unchanged. Each routine narrows
  // to int itself.
  std::function<void(Surface& d, long long x, long long y, long long w, long long h,
                     const Surface& s, long long sx, long long sy)>
      run;
};

// Parameters are chosen so that each output pixel depends only on the destination and source pixel
// at that spot. Blend uses the destination size as its source size (no scaling), mosaic uses block
// 1, and rotate uses a whole turn.
std::vector<Routine> pixelwiseRoutines() {
  // Every value the clip table passes lies within int, so this narrowing keeps it. rotate0 checks
  // its derived centre before narrowing.
  auto i = [](long long v) { return int(v); };
  return {
      {"copy", [=](auto& d, auto x, auto y, auto w, auto h, auto& s, auto sx,
                   auto sy) { fxBitBlt(d, i(x), i(y), i(w), i(h), s, i(sx), i(sy), SRCCOPY); }},
      {"mergepaint",
       [=](auto& d, auto x, auto y, auto w, auto h, auto& s, auto sx, auto sy) {
         fxBitBlt(d, i(x), i(y), i(w), i(h), s, i(sx), i(sy), MERGEPAINT);
       }},
      {"and", [=](auto& d, auto x, auto y, auto w, auto h, auto& s, auto sx,
                  auto sy) { fxBitBlt(d, i(x), i(y), i(w), i(h), s, i(sx), i(sy), SRCAND); }},
      {"blend",
       [=](auto& d, auto x, auto y, auto w, auto h, auto& s, auto sx, auto sy) {
         // Alpha 100 is a partial mix, so both the source and destination pixels affect the
         // result.
         fxAlphaBlend(d, i(x), i(y), i(w), i(h), s, i(sx), i(sy), i(w), i(h), 100, kKeyGreen, 0);
       }},
      {"mosaic1",
       [=](auto& d, auto x, auto y, auto w, auto h, auto& s, auto sx, auto sy) {
         // Block 1 leaves every square one pixel wide, which makes the mosaic a plain copy.
         fxMosaic(d, i(x), i(y), i(w), i(h), s, i(sx), i(sy), i(w), i(h), 1, 0);
       }},
      {"hue",
       [=](auto& d, auto x, auto y, auto w, auto h, auto& s, auto sx, auto sy) {
         // A shift of 0.3 is not a whole turn, so colours really change and the one-pixel model is
         // exercised.
         fxHue(d, i(x), i(y), i(w), i(h), s, i(sx), i(sy), i(w), i(h), 0.3, 0);
       }},
      {"saturation",
       [=](auto& d, auto x, auto y, auto w, auto h, auto& s, auto sx, auto sy) {
         // Amount 70 is neither 0 (a copy) nor a clamp bound, so pixels change.
         fxSaturation(d, i(x), i(y), i(w), i(h), s, i(sx), i(sy), i(w), i(h), 70, 0);
       }},
      {"rotate0",
       [=](auto& d, auto x, auto y, auto w, auto h, auto& s, auto sx, auto sy) {
         // The keyed rotate at angle 0 is placed by its centre.
         const long long cx = x + w / 2, cy = y + h / 2;
         // With x = kMax and w = kMax the centre is about 3.2e9, beyond int. Such calls are
         // skipped, and the test skips the same cases.
         if (cx < INT_MIN || cx > INT_MAX || cy < INT_MIN || cy > INT_MAX) return;
         // An angle of 360 acts as a keyed copy whose top-left lies at cx - w/2. For example, x =
         // 1 and w = 3 give cx = 2, so the left edge is at 2 - 1 = 1, as the model expects.
         fxRotate(d, i(cx), i(cy), s, i(sx), i(sy), i(w), i(h), 360.0, kKeyGreen, 0);
       }},
  };
}

// Rectangle fields are long long so the model below can add and subtract extremes without
// overflow.
struct ClipCase {
  const char* what;
  int dstW, dstH, srcW, srcH;
  long long x, y, w, h, sx, sy;
};

// Held as long long so expressions such as c.x + c.w / 2 are computed without int overflow.
constexpr long long kMin = INT_MIN, kMax = INT_MAX;

// Worked examples: "left of dst" (x = -2, w = 4) writes only destination columns 0 and 1, from
// source columns 2 and 3. "Cell past the sheet's edge" reads from sx = 129 on a 256-wide sheet, so
// only 127 of its 128 columns are drawn. "Huge sx" starts past the sheet, so nothing changes.
const ClipCase kClipCases[] = {
    {"inside", 8, 6, 5, 4, 1, 1, 3, 2, 1, 1},
    {"left of dst", 8, 6, 5, 4, -2, 1, 4, 3, 0, 0},
    {"right of dst", 8, 6, 5, 4, 6, 1, 4, 3, 0, 0},
    {"above dst", 8, 6, 5, 4, 1, -3, 4, 4, 0, 0},
    {"below dst", 8, 6, 5, 4, 1, 4, 4, 4, 0, 0},
    {"left of src", 8, 6, 5, 4, 2, 1, 5, 3, -2, 0},
    {"right of src", 8, 6, 5, 4, 1, 1, 4, 3, 3, 0},
    {"above src", 8, 6, 5, 4, 1, 1, 3, 3, 0, -1},
    {"below src", 8, 6, 5, 4, 1, 1, 3, 5, 0, 2},
    {"every side", 8, 6, 5, 4, -1, -1, 20, 20, -3, -2},
    {"wholly right of dst", 8, 6, 5, 4, 8, 0, 3, 3, 0, 0},
    {"wholly left of dst", 8, 6, 5, 4, -5, 0, 5, 3, 0, 0},
    {"wholly right of src", 8, 6, 5, 4, 0, 0, 3, 3, 5, 0},
    {"wholly above src", 8, 6, 5, 4, 0, 0, 3, 4, 0, -4},
    {"zero width", 8, 6, 5, 4, 0, 0, 0, 3, 0, 0},
    {"negative height", 8, 6, 5, 4, 0, 0, 3, -3, 0, 0},
    {"huge negative x", 8, 6, 5, 4, kMin, 0, kMax, 3, 0, 0},
    {"huge x, huge negative sx", 8, 6, 5, 4, kMax, 0, kMax, 3, kMin, 0},
    {"huge size", 8, 6, 5, 4, 0, 0, kMax, kMax, 0, 0},
    {"huge sx", 8, 6, 5, 4, 0, 0, kMax, kMax, kMax - 1, kMax},
    {"huge negative source, huge size", 8, 6, 5, 4, 2, 2, kMax, kMax, kMin, kMin},
    {"map scrolled left", 800, 600, 2048, 600, -1000, 0, 2048, 600, 0, 0},
    {"cell past the sheet's edge", 800, 600, 256, 128, 300, 200, 128, 100, 129, 0},
};

// The model: every dst pixel whose rectangle position also lies inside the
// source takes f(dst, src pixel); every other pixel keeps its value.
Surface predicted(const Surface& before, const Surface& src, const ClipCase& c,
                  const std::function<Pixel(Pixel, Pixel)>& f) {
  // Starts from the old picture, so every pixel the loop skips keeps its value.
  Surface out = before;
  for (int py = 0; py < out.h; ++py)
    for (int px = 0; px < out.w; ++px) {
      // (i, j) is the pixel's place in the rectangle and (u, v) is its source pixel. Long long
      // keeps px - kMin exact.
      const long long i = px - c.x, j = py - c.y;
      const long long u = c.sx + i, v = c.sy + j;
      // A pixel outside either the rectangle or the source is skipped. This single test is the
      // clipping that every routine must reproduce.
      if (i < 0 || j < 0 || i >= c.w || j >= c.h || u < 0 || v < 0 || u >= src.w || v >= src.h)
        continue;
      // f only ever sees in-range pixels, so the model needs no clipping logic of its own.
      out.at(px, py) = f(before.at(px, py), src.at(int(u), int(v)));
    }
  return out;
}

TEST(FxClipping, EveryRoutineTouchesExactlyTheOverlapOfBothSurfaces) {
  for (const Routine& r : pixelwiseRoutines()) {
    // Derives the routine's per-pixel function by running it on 1×1 surfaces. This is valid only
    // because pixelwiseRoutines makes each routine act pixel by pixel.
    auto onePixel = [&](Pixel d, Pixel s) {
      Surface dst(1, 1, d), src(1, 1, s);
      r.run(dst, 0, 0, 1, 1, src, 0, 0);
      return dst.px[0];
    };
    for (const ClipCase& c : kClipCases) {
      SCOPED_TRACE(r.name + ": " + c.what);
      const Surface src = numbered(c.srcW, c.srcH, 0x5A5A5A);
      const Surface before = numbered(c.dstW, c.dstH, 0x123456);
      // Mirrors rotate0's own guard: there the routine draws nothing, so the model's prediction
      // would not apply.
      if (r.name == "rotate0" && (c.x + c.w / 2 < kMin || c.x + c.w / 2 > kMax)) continue;
      Surface dst = before;
      r.run(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy);
      const Surface want = predicted(before, src, c, onePixel);
      ASSERT_EQ(dst.px, want.px);
    }
  }
}

// Each routine is run with an empty or hollow surface on either side. None may touch the good
// surface or add pixels to the bad ones.
TEST(FxClipping, EmptyOrMisbuiltSurfacesAreLeftAlone) {
  Surface empty;
  Surface hollow;  // claims a size but holds no pixels
  hollow.w = 4;
  hollow.h = 4;
  Surface fine = numbered(4, 4);
  const Surface fineBefore = fine;
  for (const Routine& r : pixelwiseRoutines()) {
    SCOPED_TRACE(r.name);
    r.run(empty, 0, 0, 4, 4, fine, 0, 0);
    r.run(hollow, 0, 0, 4, 4, fine, 0, 0);
    r.run(fine, 0, 0, 4, 4, empty, 0, 0);
    r.run(fine, 0, 0, 4, 4, hollow, 0, 0);
    // Only the runs with fine as the destination could change it, and they must not, since their
    // source holds no pixels.
    EXPECT_EQ(fine.px, fineBefore.px);
  }
  // Light and rotate are called directly because pixelwiseRoutines includes rotate only at a whole
  // turn and does not include light.
  fxLight(empty, 0, 0, kKeyWhite, 10, 255, 2, 1);
  fxLight(hollow, 0, 0, kKeyWhite, 10, 255, 2, 1);
  fxRotate(fine, 2, 2, hollow, 0, 0, 4, 4, 30.0, kKeyGreen, 0);
  fxRotate(hollow, 2, 2, fine, 0, 0, 4, 4, 30.0, kKeyGreen, 0);
  // The routines must not have resized the pixel store to match the claimed size.
  EXPECT_TRUE(empty.px.empty());
  EXPECT_TRUE(hollow.px.empty());
}

// Worked numbers at alpha 128: red 100 + 100·128/255 = 150.2 gives 150, green 255 − 255·128/255
// gives 127, and blue 255·128/255 gives 128. At alpha 1, green drops to 254 and blue rises to 1.
// Alphas above 255 and below 0 are expected to clamp.
TEST(FxAlphaBlend, OpacityMixesRoundedAndKeyedPixelsStayOut) {
  const Pixel key = pixelFromColorRef(kKeyWhite);
  Surface src(3, 1, rgbPixel(200, 0, 255));
  src.px[1] = key;
  const Surface before(3, 1, rgbPixel(100, 255, 0));
  struct Case {
    int alpha;
    Pixel mixed;
  };
  const Case cases[] = {
      {255, rgbPixel(200, 0, 255)},   {300, rgbPixel(200, 0, 255)},  // clamped
      {128, rgbPixel(150, 127, 128)},                                // 150.2, 127.0, 128.0
      {1, rgbPixel(100, 254, 1)},     {0, rgbPixel(100, 255, 0)},   {-5, rgbPixel(100, 255, 0)},
  };
  for (const Case& c : cases) {
    Surface dst = before;
    fxAlphaBlend(dst, 0, 0, 3, 1, src, 0, 0, 3, 1, c.alpha, kKeyWhite, 0);
    // The middle source pixel is the key, so its destination pixel is kept at every opacity.
    EXPECT_EQ(dst.px, (std::vector<Pixel>{c.mixed, before.px[1], c.mixed})) << "alpha " << c.alpha;
  }
}

// At alpha 255 each non-key source pixel is copied and each key pixel keeps the destination. At
// alpha 0 nothing changes.
TEST(FxAlphaBlend, FullOpacityIsAKeyedCopyAndNoneChangesNothing) {
  std::mt19937 rng(3);
  const Pixel key = pixelFromColorRef(kKeyGreen);
  const Surface src = test::fewColours(37, 23, rng, key);
  const Surface before = test::randomPixels(40, 30, rng);
  Surface dst = before;
  fxAlphaBlend(dst, 2, 3, 37, 23, src, 0, 0, 37, 23, 255, kKeyGreen, 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // The 37×23 rectangle at (2, 3) fits the 40×30 canvas, so nothing is clipped and the bounds
      // are simply x < 39 and y < 26.
      const bool inside = x >= 2 && y >= 3 && x < 39 && y < 26;
      // Treating pixels outside the rectangle as the key lets one comparison cover both "outside"
      // and "keyed".
      const Pixel s = inside ? src.at(x - 2, y - 3) : key;
      ASSERT_EQ(dst.at(x, y), s == key ? before.at(x, y) : s) << x << "," << y;
    }
  dst = before;
  fxAlphaBlend(dst, 2, 3, 37, 23, src, 0, 0, 37, 23, 0, kKeyGreen, 0);
  EXPECT_EQ(dst.px, before.px);
}

TEST(FxAlphaBlend, WideRowsMatchPixelByPixel) {
  // Long rows may take a wider path than single pixels; both must agree.
  std::mt19937 rng(11);
  const Surface src = test::fewColours(61, 5, rng, pixelFromColorRef(kKeyGreen));
  const Surface before = test::randomPixels(61, 5, rng);
  // Alphas 0 and 255 are left out; this test covers only the mixing cases.
  for (int alpha : {1, 77, 128, 180, 254}) {
    Surface whole = before, single = before;
    fxAlphaBlend(whole, 0, 0, 61, 5, src, 0, 0, 61, 5, alpha, kKeyGreen, 0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 61; ++x)
        fxAlphaBlend(single, x, y, 1, 1, src, x, y, 1, 1, alpha, kKeyGreen, 0);
    // The 61-pixel rows are odd in length, so any wide loop also has to handle a leftover tail.
    ASSERT_EQ(whole.px, single.px) << "alpha " << alpha;
  }
}

}  // namespace
}  // namespace skyrend
