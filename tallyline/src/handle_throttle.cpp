#include <tallyline/detail/handle_throttle.hpp>

#include <cmath>
#include <limits>

namespace tallyline::detail {

namespace {

std::int64_t saturate(double nanoseconds) noexcept {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (nanoseconds >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
  if (nanoseconds <= -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(nanoseconds);
}

}  // namespace

RefreshThrottle::RefreshThrottle(double delaySeconds) noexcept : delay_(delaySeconds) {
  if (std::isnan(delaySeconds)) {
    surelyQuietBelow_ = surelyDueAbove_ = std::numeric_limits<std::int64_t>::min();
    return;
  }
  // Far wider than the rounding of either side, so outside it the integer
  // answer is the double one.
  constexpr double kMarginNanoseconds = 1e6;
  const double nanoseconds = delaySeconds * 1e9;
  surelyQuietBelow_ = saturate(nanoseconds - kMarginNanoseconds);
  surelyDueAbove_ = saturate(nanoseconds + kMarginNanoseconds);
}

}  // namespace tallyline::detail
