// Exact durations and the number formatting of the labels: decimal form,
// padLeft, renderDecimal, renderDuration and renderDurationWithUnits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <tallyline/detail/decimal.hpp>
#include <tallyline/tallyline.hpp>

namespace tallyline::testing {
namespace {

using namespace std::chrono_literals;
using detail::Int128;

// One second in picoseconds. A signed 64-bit count of picoseconds ends after about 9.2 million
// seconds, while the tables below go past INT64_MAX seconds, so the factor is 128-bit and carries
// that width into each product.
constexpr Int128 kPs = 1'000'000'000'000;

// One row of either rendering table: an exact span and the full text expected for it.
struct DurationCase {
  Int128 picoseconds;
  const char* text;
};

// Rounding goes to whole seconds, with ties to the even second: 0.5 s gives 0, 1.5 s and 2.5 s
// both give 2. It happens before the split into fields, so 59.6 s carries over to "01:00". Each
// nonzero field of a negative span has its own sign, as in "-1:-5" for -65 s.
TEST(DurationTest, RenderDuration) {
  constexpr Int128 kMin = 60 * kPs, kHour = 3600 * kPs;
  // Fractions multiply before they divide, since the arithmetic is integral: kPs * 3 / 2 is
  // exactly 1.5 s, whereas 3 / 2 * kPs would be 1 s. The kInt128Max row ends in 3303.7 s after its
  // whole hours, rounded to 3304 s, which is 55 * 60 + 4.
  constexpr DurationCase kCases[] = {
      {0, "00"},
      {kPs * 4 / 10, "00"},
      {kPs / 2, "00"},
      {kPs / 2 + 1, "01"},
      {kPs * 3 / 2, "02"},
      {kPs * 5 / 2, "02"},
      {-kPs * 3 / 2, "-2"},
      {-kPs / 2, "00"},
      {5 * kPs, "05"},
      {59 * kPs + kPs * 6 / 10, "01:00"},
      {65 * kPs, "01:05"},
      {59 * kMin + 59 * kPs, "59:59"},
      {kHour, "01:00"},
      {kHour + 5 * kPs, "01:05"},
      {kHour + kMin, "01:01:00"},
      {kHour + kMin + 5 * kPs, "01:01:05"},
      {24 * kHour, "24:00"},
      {25 * kHour, "25:00"},
      {100 * kHour + 39 * kMin + 5 * kPs, "100:39:05"},
      {-5 * kPs, "-5"},
      {-65 * kPs, "-1:-5"},
      {-(kHour + kMin + 40 * kPs), "-1:-1:-40"},
      // Beyond 64-bit seconds the fields keep growing exactly.
      {Int128{INT64_MAX} * kPs, "2562047788015215:30:07"},
      {(Int128{INT64_MAX} + 1) * kPs, "2562047788015215:30:08"},
      {Int128{INT64_MIN} * kPs, "-2562047788015215:-30:-8"},
      {detail::kInt128Max, "47261439850130342147690:55:04"},
      {detail::kInt128Min, "-47261439850130342147690:-55:-4"},
  };
  for (const DurationCase& c : kCases) {
    SCOPED_TRACE(detail::decimalForm(c.picoseconds) + " ps");
    EXPECT_EQ(renderDuration(Duration::fromPicoseconds(c.picoseconds)), c.text);
  }
}

// The rounding matches renderDuration, but the sign stands once in front and vanishes when the
// span rounds to zero. The leading field is unpadded and the later ones have two digits: 7 s is
// "7s", 65 s is "1m05s".
TEST(DurationTest, RenderDurationWithUnits) {
  constexpr Int128 kMin = 60 * kPs, kHour = 3600 * kPs;
  constexpr DurationCase kCases[] = {
      {0, "0s"},
      {kPs / 2, "0s"},
      {kPs * 3 / 2, "2s"},
      {kPs * 5 / 2, "2s"},
      {7 * kPs, "7s"},
      {59 * kPs + kPs * 6 / 10, "1m00s"},
      {65 * kPs, "1m05s"},
      {4 * kMin + 5 * kPs, "4m05s"},
      {kHour, "1h00m00s"},
      {kHour + 5 * kPs, "1h00m05s"},
      {kHour + 5 * kMin + 3 * kPs, "1h05m03s"},
      {100 * kHour + 39 * kMin + 5 * kPs, "100h39m05s"},
      // One sign for the whole span.
      {-kPs / 2, "0s"},
      {-kPs * 3 / 2, "-2s"},
      {-(4 * kMin + 5 * kPs), "-4m05s"},
      {-(kHour + kMin + 40 * kPs), "-1h01m40s"},
      {Int128{INT64_MAX} * kPs, "2562047788015215h30m07s"},
      {(Int128{INT64_MAX} + 1) * kPs, "2562047788015215h30m08s"},
      {Int128{INT64_MIN} * kPs, "-2562047788015215h30m08s"},
      {detail::kInt128Max, "47261439850130342147690h55m04s"},
      {detail::kInt128Min, "-47261439850130342147690h55m04s"},
  };
  for (const DurationCase& c : kCases) {
    SCOPED_TRACE(detail::decimalForm(c.picoseconds) + " ps");
    EXPECT_EQ(renderDurationWithUnits(Duration::fromPicoseconds(c.picoseconds)), c.text);
  }
}

// Two columns are the minimum and a minus sign fills one of them, so 7 gains a zero while -5 stays
// "-5".
TEST(DurationTest, RenderDecimal) {
  const std::pair<Int128, const char*> cases[] = {
      {0, "00"},
      {7, "07"},
      {42, "42"},
      {100, "100"},
      {-5, "-5"},
      {-12, "-12"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(detail::renderDecimal(n), text);
}

TEST(DurationTest, DecimalForm) {
  EXPECT_EQ(detail::decimalForm(0), "0");
  EXPECT_EQ(detail::decimalForm(-1), "-1");
  EXPECT_EQ(detail::decimalForm(INT64_MAX), "9223372036854775807");
  EXPECT_EQ(detail::decimalForm(INT64_MIN), "-9223372036854775808");
  // Widening comes before the addition; in 64 bits UINT64_MAX + 1 would wrap to 0 instead of
  // reaching 2^64.
  EXPECT_EQ(detail::decimalForm(Int128{UINT64_MAX} + 1), "18446744073709551616");
  // The magnitude here is 2^127, one more than kInt128Max, so the digits cannot be had by negating
  // the value within Int128.
  EXPECT_EQ(detail::decimalForm(detail::kInt128Min), "-170141183460469231731687303715884105728");
}

TEST(DurationTest, PadLeftMeasuresCodePointsAndNeverShortens) {
  EXPECT_EQ(detail::padLeft("ab", 4, U' '), "  ab");
  EXPECT_EQ(detail::padLeft("abcd", 4, U' '), "abcd");
  EXPECT_EQ(detail::padLeft("abcde", 4, U' '), "abcde");
  EXPECT_EQ(detail::padLeft("ab", 0, U'x'), "ab");
  // The extreme width catches a padding count taken as width minus length in 64 bits, which would
  // overflow here.
  EXPECT_EQ(detail::padLeft("ab", INT64_MIN, U'x'), "ab");
  EXPECT_EQ(detail::padLeft("", 2, U'0'), "00");
  // Two code points in four bytes: width 3 still needs one fill character, which a byte count
  // would miss.
  EXPECT_EQ(detail::padLeft("\xC3\xA9\xC3\xA9", 3, U'-'), "-\xC3\xA9\xC3\xA9");
  EXPECT_EQ(detail::padLeft("\xC3\xA9\xC3\xA9", 2, U'-'), "\xC3\xA9\xC3\xA9");
  // The fill character takes four UTF-8 bytes. The expected literal is split because "\x80a" would
  // read the letter as another hex digit.
  EXPECT_EQ(detail::padLeft("a", 3, U'\U0001F600'),
            "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
            "a");
}

TEST(DurationTest, ChronoDurationsConvertExactly) {
  EXPECT_EQ(Duration(1s).picoseconds(), kPs);
  EXPECT_EQ(Duration(-3ms).picoseconds(), -3'000'000'000);
  EXPECT_EQ(Duration(7ns).picoseconds(), 7000);
  EXPECT_EQ(Duration(std::chrono::duration<int, std::pico>{5}).picoseconds(), 5);
  // About 3.3e34 ps, far beyond 64 bits but within the 1.7e38 of Int128.
  EXPECT_EQ(Duration(std::chrono::hours{INT64_MAX}).picoseconds(), Int128{INT64_MAX} * 3600 * kPs);
  // Floating-point and finer-than-picosecond durations have no exact picosecond count in general,
  // so they must be rejected at compile time.
  static_assert(!std::is_constructible_v<Duration, std::chrono::duration<double>>);
  static_assert(!std::is_constructible_v<Duration, std::chrono::duration<int, std::femto>>);
}

TEST(DurationTest, ArithmeticIsCheckedNotWrapped) {
  const Duration max = Duration::fromPicoseconds(detail::kInt128Max);
  const Duration min = Duration::fromPicoseconds(detail::kInt128Min);
  EXPECT_EQ((Duration(2s) - Duration(500ms)).picoseconds(), kPs * 3 / 2);
  EXPECT_EQ((-Duration(2s)).picoseconds(), -2 * kPs);
  EXPECT_LT(Duration(-1ns), Duration());
  EXPECT_THROW((void)(max + Duration::fromPicoseconds(1)), std::overflow_error);
  EXPECT_THROW((void)(min - Duration::fromPicoseconds(1)), std::overflow_error);
  // Negating -2^127 would need 2^127, one past the maximum.
  EXPECT_THROW((void)(-min), std::overflow_error);
  EXPECT_EQ((max + min).picoseconds(), -1);
}

TEST(DurationTest, TimestampsAnywhereInTheRangeDifferExactly) {
  const Timestamp first{std::chrono::nanoseconds{INT64_MIN}};
  const Timestamp last{std::chrono::nanoseconds{INT64_MAX}};
  // The minuend is widened first, since the difference, 2^64 - 1 ns, does not fit in 64 bits; the
  // factor 1000 turns it into picoseconds.
  const Int128 span = (Int128{INT64_MAX} - INT64_MIN) * 1000;
  EXPECT_EQ(durationBetween(first, last).picoseconds(), span);
  EXPECT_EQ(durationBetween(last, first).picoseconds(), -span);
  EXPECT_EQ(durationBetween(last, last).picoseconds(), 0);
}

}  // namespace
}  // namespace tallyline::testing
