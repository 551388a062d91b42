#pragma once
// The seed of a game nobody asked a seed for: the time of day in seconds
// since midnight, as the game has always seeded itself.
#include <cstdint>
#include <ctime>

namespace skyrend {

inline std::uint64_t timeOfDaySeed() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::uint64_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

}  // namespace skyrend
