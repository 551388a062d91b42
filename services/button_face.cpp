#include "services/button_face.h"

#include <algorithm>

namespace skyrend {

namespace {

constexpr int kRim = 2;
constexpr Pixel kRimColour = rgbPixel(255, 236, 150);
constexpr int kGainPercent = 135;

// Brighter by a gain rather than paler: the reds glow, the dark plate behind
// the English line stays dark and its white letters stay white.
Pixel lighten(Pixel p) {
  Pixel out = kOpaque;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int v = int((p >> shift) & 0xFF) * kGainPercent / 100;
    out |= Pixel(std::min(v, 255)) << shift;
  }
  return out;
}

}  // namespace

std::optional<Button> buttonUnder(const WindowLayout& layout, int x, int y) {
  for (const auto& [b, which] : buttonsOf(layout)) {
    if (b->visible && x >= b->x && x < b->x + b->w && y >= b->y && y < b->y + b->h) return which;
  }
  return std::nullopt;
}

Surface litFace(const Surface& face) {
  Surface lit = face;
  lit.keyedRuns.reset();
  for (int y = 0; y < lit.h; ++y) {
    for (int x = 0; x < lit.w; ++x) {
      const bool rim = x < kRim || y < kRim || x >= lit.w - kRim || y >= lit.h - kRim;
      lit.at(x, y) = rim ? kRimColour : lighten(lit.at(x, y));
    }
  }
  return lit;
}

const Surface& ButtonFaces::face(Button which, const ButtonControl& b,
                                 std::optional<Button> pointed) {
  if (pointed != which) return *b.face;
  Lit& lit = lit_[std::size_t(which)];
  if (lit.from != b.face) {
    lit.face = litFace(*b.face);
    lit.from = b.face;
  }
  return lit.face;
}

}  // namespace skyrend
