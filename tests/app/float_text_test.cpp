#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/state_access.h"

namespace skyrend {
namespace {

std::string byPrintf(float v) {
  char buf[48];
  return std::string(buf, shortestFloatByPrintf(v, buf));
}

std::string byToChars(float v) {
  char buf[48];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The browser build writes dumps through the printf fallback: it must give
// the desktop's text for every float, or the two builds' dumps differ.
TEST(ShortestFloatText, MatchesToCharsOnTheValuesGamesHold) {
  const float table[] = {0.0f,   -0.0f,  1.0f,       -1.0f, 0.1f,     1e-5f,    123456.0f,
                         1e6f,   1e7f,   1234567.0f, 0.5f,  16.6667f, -2048.0f, 3.4e38f,
                         1e-38f, 1e-45f, 100.0f,     1e16f, 0.001f,   9.5e-7f};
  for (float v : table) EXPECT_EQ(byPrintf(v), byToChars(v)) << byToChars(v);
}

TEST(ShortestFloatText, MatchesToCharsOverASweepOfBitPatterns) {
  int mismatches = 0;
  for (std::uint64_t bits = 0; bits < 0x100000000ull; bits += 9973) {
    float v;
    const auto b = std::uint32_t(bits);
    std::memcpy(&v, &b, sizeof v);
    if (v != v || v - v != 0) continue;  // NaN and infinities: the dump writes null
    if (byPrintf(v) != byToChars(v) && ++mismatches < 10) ADD_FAILURE() << byToChars(v);
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace skyrend
