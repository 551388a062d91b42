#pragma once
// Whole numbers read from text the player or a test wrote: the whole text,
// in decimal, inside [min, max] and the type's own range, or nothing.
#include <charconv>
#include <limits>
#include <string_view>

namespace skyrend {

template <typename T>
bool parseWhole(std::string_view text, T& out, T min = std::numeric_limits<T>::lowest(),
                T max = std::numeric_limits<T>::max()) {
  T v{};
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace skyrend
