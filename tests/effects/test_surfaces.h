#pragma once
// Small fixtures shared by the effects tests.
#include <random>

#include "services/surface.h"

namespace skyrend::test {

// Every pixel different, so a pixel read from the wrong place shows.
inline Surface numbered(int w, int h, Pixel salt = 0) {
  Surface s(w, h);
  for (int i = 0; i < w * h; ++i)
    s.px[std::size_t(i)] = kOpaque | ((Pixel(i) * 2654435761u + salt) & 0xFFFFFF);
  return s;
}

// Pixels from a few colours, one of them the key, so keyed runs and holes
// occur often.
inline Surface fewColours(int w, int h, std::mt19937& rng, Pixel key) {
  const Pixel colours[] = {key, key, rgbPixel(200, 30, 40), rgbPixel(10, 220, 90),
                           rgbPixel(5, 6, 250)};
  std::uniform_int_distribution<int> pick(0, 4);
  Surface s(w, h);
  for (auto& p : s.px) p = colours[pick(rng)];
  return s;
}

inline Surface randomPixels(int w, int h, std::mt19937& rng) {
  Surface s(w, h);
  for (auto& p : s.px) p = kOpaque | (Pixel(rng()) & 0xFFFFFF);
  return s;
}

}  // namespace skyrend::test
