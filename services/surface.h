#pragma once
// A 32-bit drawing surface: the canvas, the picture slots and the sprite sheets.
#include <cstdint>
#include <memory>
#include <vector>

namespace skyrend {

// Pixels are 0xAARRGGBB with alpha always 0xFF, the layout SDL calls ARGB8888,
// so a surface can be streamed to the screen or saved without conversion.
using Pixel = std::uint32_t;

constexpr Pixel kOpaque = 0xFF000000u;

constexpr Pixel rgbPixel(int r, int g, int b) {
  return kOpaque | (Pixel(r & 0xFF) << 16) | (Pixel(g & 0xFF) << 8) | Pixel(b & 0xFF);
}

struct KeyedRuns;  // effects_internal.h

struct Surface {
  int w = 0;
  int h = 0;
  std::vector<Pixel> px;  // row-major, stride == w
  // Where the pixels that are not a key colour lie (indexKeyedRuns in
  // effects.h), or null.
  std::shared_ptr<const KeyedRuns> keyedRuns;

  Surface() = default;
  Surface(int width, int height, Pixel fill = kOpaque)
      : w(width), h(height), px(std::size_t(width) * std::size_t(height), fill) {}

  Pixel& at(int x, int y) { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
  Pixel at(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
  Pixel* row(int y) { return px.data() + std::size_t(y) * std::size_t(w); }
  const Pixel* row(int y) const { return px.data() + std::size_t(y) * std::size_t(w); }
  bool empty() const { return w <= 0 || h <= 0; }
  void fill(Pixel p) { px.assign(px.size(), p); }
};

}  // namespace skyrend
