#pragma once
// Deadline arithmetic of the frame pacer, kept free of SDL so it can be
// checked without sleeping. Times are nanoseconds of the monotonic clock.
#include <cstdint>

namespace skyrend::pacing {

// The deadline after `previous`: one period later, so rounding errors do not
// add up. When `now` is already past that by more than `stallLimit` (a pause,
// a debugger, a slow disk), the deadline restarts at `now` instead of letting
// the game race through the missed steps.
constexpr std::uint64_t nextDeadline(std::uint64_t previous, std::uint64_t now,
                                     std::uint64_t period, std::uint64_t stallLimit) {
  const std::uint64_t next = previous + period;
  // Signed difference: correct on either side of the deadline, and across a
  // wrap of the counter.
  const auto late = static_cast<std::int64_t>(now - next);
  if (late > 0 && static_cast<std::uint64_t>(late) > stallLimit) return now;
  return next;
}

}  // namespace skyrend::pacing
