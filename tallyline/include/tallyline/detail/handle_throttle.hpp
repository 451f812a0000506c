// tallyline/detail/handle_throttle.hpp: when time alone calls for a render.
// Internal: not part of the public interface.
#pragma once

#include <cstdint>

#include <tallyline/export.hpp>
#include <tallyline/records.hpp>

namespace tallyline::detail {

// to - from in seconds. Exactly the nearest double to the true difference while
// it is below 2^53 ns (about 104 days); beyond that within a rounding or two.
inline double secondsBetween(Timestamp from, Timestamp to) noexcept {
  const std::int64_t a = to.time_since_epoch().count();
  const std::int64_t b = from.time_since_epoch().count();
  std::int64_t nanoseconds = 0;
  if (__builtin_sub_overflow(a, b, &nanoseconds)) {
    return (static_cast<double>(a) - static_cast<double>(b)) / 1e9;
  }
  return static_cast<double>(nanoseconds) / 1e9;
}

// A render is due when secondsBetween(last render, now) is strictly greater than
// the delay, or the comparison is unordered (a NaN delay). Away from the delay
// a comparison of nanosecond counts gives the same answer without the
// division, which would otherwise be most of the cost of an update that does
// not draw.
class RefreshThrottle {
 public:
  TALLYLINE_EXPORT explicit RefreshThrottle(double delaySeconds) noexcept;

  double delay() const noexcept { return delay_; }

  bool isDue(Timestamp lastRender, Timestamp now) const noexcept {
    std::int64_t elapsed = 0;
    if (!__builtin_sub_overflow(now.time_since_epoch().count(),
                                lastRender.time_since_epoch().count(), &elapsed)) {
      if (elapsed > surelyDueAbove_) return true;
      if (elapsed < surelyQuietBelow_) return false;
    }
    return !(delay_ >= secondsBetween(lastRender, now));
  }

 private:
  double delay_;
  std::int64_t surelyQuietBelow_;
  std::int64_t surelyDueAbove_;
};

}  // namespace tallyline::detail
