#pragma once
// Deadline arithmetic of the frame pacer, kept free of SDL so it can be
// checked without sleeping. Times are performance-counter ticks.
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

// Whole milliseconds to sleep before spinning out the rest: everything but the
// last (partial) millisecond, which is spun so the deadline is met closely
// without burning a core. Zero when within a millisecond or already past.
constexpr std::uint32_t sleepMs(std::uint64_t now, std::uint64_t deadline,
                                std::uint64_t ticksPerSecond) {
  const auto ahead = static_cast<std::int64_t>(deadline - now);
  if (ahead <= 0) return 0;
  const std::uint64_t roundedUp =
      (static_cast<std::uint64_t>(ahead) * 1000 + ticksPerSecond - 1) / ticksPerSecond;
  return static_cast<std::uint32_t>(roundedUp - 1);
}

}  // namespace skyrend::pacing
