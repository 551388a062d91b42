#pragma once
// The number rules used everywhere: Int floors, CLng rounds to the nearest
// whole number with halves to even, Rnd is uniform in [0, 1).
#include <cmath>
#include <cstdint>
#include <limits>

namespace skyrend {

// Largest whole number not above x.
inline double Int(double x) { return std::floor(x); }

// Nearest whole number, halves to even, as a 32-bit Long. Values beyond the
// Long range (or NaN) are pinned to its ends rather than left undefined.
inline std::int32_t CLng(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::nearbyint(x);  // the default rounding mode: halves to even
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

// The whole part of r * span + base as the Single the game stores. Worked
// out in double, where it is exact: summed in float it can round up onto the
// next whole number, and a draw just under 1 would then land one past the
// range the rule means to give (a missile at x 1100 instead of 800..1099).
inline float randomWhole(float r, double span, double base) {
  return static_cast<float>(Int(static_cast<double>(r) * span + base));
}

// The one random generator of a run, seeded once. A small xorshift keeps the
// sequence identical on every platform, which replays and tests rely on.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { reseed(seed); }
  void reseed(std::uint64_t seed) {
    state_ = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    if (state_ == 0) state_ = 1;
  }
  // Uniform in [0, 1), 24 bits of resolution like a float's mantissa.
  float next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(r >> 40) * (1.0f / 16777216.0f);
  }
  // Where the sequence stands: two generators with the same state draw the
  // same numbers from here on.
  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_ = 1;
};

}  // namespace skyrend
