// The effects routines on the sizes the game gives them, with a plain memcpy
// of the canvas as the floor. Run with --benchmark_repetitions to get medians.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "services/effects.h"

namespace skyrend {
namespace {

// The canvas size that the whole-canvas cases are timed on.
constexpr int kW = 800, kH = 600;

// Gives each pixel random RGB under kOpaque. A fixed seed means every run times the same picture.
Surface noisy(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  Surface s(w, h);
  for (auto& p : s.px) p = kOpaque | (Pixel(rng()) & 0xFFFFFF);
  return s;
}

// A sprite sheet cell as the game's are: a shape on a green key background.
Surface sprite(int size) {
  // Pixels outside a centred circle of radius 0.45·size become key green. For size 116 the radius
  // is 52.2 around 58, so the corners are key and the middle is shape, and routines given
  // kKeyGreen meet both cases.
  Surface s = noisy(size, size, 3);
  const double r = size * 0.45, c = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if ((x - c) * (x - c) + (y - c) * (y - c) > r * r) s.at(x, y) = pixelFromColorRef(kKeyGreen);
  return s;
}

// The floor every canvas case is compared with. DoNotOptimize and ClobberMemory stop the copy from
// being dropped as unused.
void BM_MemcpyCanvas(benchmark::State& state) {
  const Surface src = noisy(kW, kH, 1);
  Surface dst(kW, kH);
  for (auto _ : state) {
    std::memcpy(dst.px.data(), src.px.data(), src.px.size() * sizeof(Pixel));
    benchmark::DoNotOptimize(dst.px.data());
    benchmark::ClobberMemory();
  }
}

void BM_CopyCanvas(benchmark::State& state) {
  const Surface src = noisy(kW, kH, 1);
  Surface dst(kW, kH);
  for (auto _ : state) {
    // A full-canvas SRCCOPY, to set against the plain memcpy above.
    fxBitBlt(dst, 0, 0, kW, kH, src, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
}

void BM_CopyMapClipped(benchmark::State& state) {
  const Surface map = noisy(2048, kH, 2);
  Surface dst(kW, kH);
  for (auto _ : state) {
    // Places the 2048-wide map 1000 pixels left of the canvas, so the rectangle overhangs the
    // 800-wide canvas on both sides.
    fxBitBlt(dst, -1000, 0, 2048, kH, map, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
}

void BM_MaskAndSprite128(benchmark::State& state) {
  const Surface mask = noisy(128, 128, 4), cell = noisy(128, 128, 5);
  Surface dst = noisy(kW, kH, 1);
  for (auto _ : state) {
    // Times the MERGEPAINT and SRCAND passes together, in this order, as one 128x128 sprite draw
    // over a busy canvas.
    fxBitBlt(dst, 300, 200, 128, 128, mask, 0, 0, MERGEPAINT);
    fxBitBlt(dst, 300, 200, 128, 128, cell, 0, 0, SRCAND);
    benchmark::ClobberMemory();
  }
}

void BM_Rotate(benchmark::State& state) {
  // The size and angle come from the registered Args. Angle 0 and angle 37 are timed at each size.
  const int size = int(state.range(0));
  const double angle = double(state.range(1));
  const Surface cell = sprite(size);
  Surface dst = noisy(kW, kH, 1);
  for (auto _ : state) {
    fxRotate(dst, 400, 300, cell, 0, 0, size, size, angle, kKeyGreen, 0);
    benchmark::ClobberMemory();
  }
}

void BM_AlphaBlend256(benchmark::State& state) {
  const Surface cell = sprite(256);
  Surface dst = noisy(kW, kH, 1);
  for (auto _ : state) {
    fxAlphaBlend(dst, 300, 200, 256, 256, cell, 0, 0, 256, 256, 210, kKeyGreen, 0);
    benchmark::ClobberMemory();
  }
}

void BM_MosaicCanvas(benchmark::State& state) {
  const Surface src = noisy(kW, kH, 1);
  Surface dst(kW, kH);
  for (auto _ : state) {
    // The block size comes from the registered Args: 2, 4 and 6.
    fxMosaic(dst, 0, 0, kW, kH, src, 0, 0, kW, kH, int(state.range(0)), 0);
    benchmark::ClobberMemory();
  }
}

void BM_HueCanvas(benchmark::State& state) {
  const Surface src = noisy(kW, kH, 1);
  Surface dst(kW, kH);
  for (auto _ : state) {
    fxHue(dst, 0, 0, kW, kH, src, 0, 0, kW, kH, -0.65, 0);
    benchmark::ClobberMemory();
  }
}

void BM_SaturationCanvas(benchmark::State& state) {
  const Surface src = noisy(kW, kH, 1);
  Surface dst(kW, kH);
  for (auto _ : state) {
    fxSaturation(dst, 0, 0, kW, kH, src, 0, 0, kW, kH, 100, 0);
    benchmark::ClobberMemory();
  }
}

// The title spotlight (radius 100), and a light reaching the whole canvas.
void BM_Light(benchmark::State& state) {
  Surface dst = noisy(kW, kH, 1);
  const int radius = int(state.range(0));
  for (auto _ : state) {
    // The light is centred at 400,300, so the farthest corner is sqrt(400²+300²) = 500 away.
    // Radius 1000 therefore reaches every pixel of the canvas.
    fxLight(dst, 400, 300, fxRGB(255, 0, 0), radius, 180, 30, 1);
    benchmark::ClobberMemory();
  }
}

// Reports each case in milliseconds.
#define CANVAS_BENCH(b) BENCHMARK(b)->Unit(benchmark::kMillisecond)
CANVAS_BENCH(BM_MemcpyCanvas);
CANVAS_BENCH(BM_CopyCanvas);
CANVAS_BENCH(BM_CopyMapClipped);
CANVAS_BENCH(BM_MaskAndSprite128);
// Four cases: sizes 116 and 256, each at angles 0 and 37.
CANVAS_BENCH(BM_Rotate)
    ->ArgNames({"size", "angle"})
    ->Args({116, 0})
    ->Args({116, 37})
    ->Args({256, 0})
    ->Args({256, 37});
CANVAS_BENCH(BM_AlphaBlend256);
CANVAS_BENCH(BM_MosaicCanvas)->ArgName("block")->Arg(2)->Arg(4)->Arg(6);
CANVAS_BENCH(BM_HueCanvas);
CANVAS_BENCH(BM_SaturationCanvas);
CANVAS_BENCH(BM_Light)->ArgName("radius")->Arg(100)->Arg(1000);

}  // namespace
}  // namespace skyrend
