// The throttle's integer shortcut must agree everywhere with its definition:
// a render is due when !(delay >= elapsed seconds rounded to a double).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <tallyline/detail/handle_throttle.hpp>

#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

Timestamp at(std::int64_t nanoseconds) { return Timestamp{std::chrono::nanoseconds{nanoseconds}}; }

TEST(HandleThrottle, SecondsBetweenIsTheNearestDoubleToTheExactDifference) {
  EXPECT_EQ(detail::secondsBetween(kT0, kT0 + 100ms), 0.1);
  EXPECT_EQ(detail::secondsBetween(kT0 + 100ms, kT0), -0.1);
  EXPECT_EQ(detail::secondsBetween(kT0, kT0 + 1ns), 1e-9);
  // A difference beyond the 64-bit range still has its sign and size.
  EXPECT_NEAR(detail::secondsBetween(at(kMin), at(kMax)), 1.8446744073709552e10, 1.0);
}

TEST(HandleThrottle, TheShortcutAgreesWithTheDefinitionAroundEveryDelay) {
  const double inf = std::numeric_limits<double>::infinity();
  const double delays[] = {0.1,
                           1.0 / 3,
                           1e-9,
                           0.0,
                           -0.0,
                           -0.25,
                           2.0,
                           1e10,
                           9.2e9,
                           -1e10,
                           inf,
                           -inf,
                           std::numeric_limits<double>::quiet_NaN(),
                           1.5e-3,
                           1e-6};
  for (const double delay : delays) {
    SCOPED_TRACE(delay);
    const detail::RefreshThrottle throttle(delay);
    std::vector<std::int64_t> elapsed = {kMin, kMin + 1, -1, 0, 1, kMax - 1, kMax};
    if (std::abs(delay) <= 9.2e9) {
      const auto boundary = static_cast<std::int64_t>(delay * 1e9);
      // Across the boundary and both edges of the integer shortcut's margin.
      for (const std::int64_t centre : {boundary, boundary - 1'000'000, boundary + 1'000'000}) {
        for (std::int64_t k = -3; k <= 3; ++k) elapsed.push_back(centre + k);
      }
    }
    for (const std::int64_t d : elapsed) {
      // Renders at 0 and at the far end of the range, so both signs of d fit.
      const Timestamp last = d >= 0 ? at(kMin) : at(kMax);
      const Timestamp now = d >= 0 ? at(kMin + d) : at(kMax + d);
      EXPECT_EQ(throttle.isDue(last, now), !(delay >= detail::secondsBetween(last, now)))
          << "elapsed " << d << " ns";
    }
    // A difference that overflows 64 bits takes the exact path.
    EXPECT_EQ(throttle.isDue(at(kMin), at(kMax)),
              !(delay >= detail::secondsBetween(at(kMin), at(kMax))));
  }
}

}  // namespace
}  // namespace tallyline::testing
