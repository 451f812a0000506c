// tallyline/duration.hpp: exact spans of time and their clock-style texts.
//
// A Duration is a whole number of picoseconds in a checked 128-bit integer:
// arithmetic that leaves the range throws std::overflow_error instead of
// wrapping, and nothing is rounded.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <chrono>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <tallyline/detail/decimal.hpp>
#include <tallyline/detail/int128.hpp>
#include <tallyline/export.hpp>
#include <tallyline/records.hpp>

namespace tallyline {

namespace detail {

inline constexpr Int128 kPicosPerSecond = 1'000'000'000'000;

// Whether one tick of Period is a whole number of picoseconds.
template <class Period>
inline constexpr bool kWholePicoseconds = (kPicosPerSecond * Period::num) % Period::den == 0;

}  // namespace detail

/// A signed span of time, exact to the picosecond.
class Duration {
 public:
  /// The type of the picosecond count.
  using rep = detail::Int128;

  /// Zero.
  constexpr Duration() noexcept = default;

  /// The span of an integral std::chrono duration whose tick is a whole
  /// number of picoseconds (seconds, milliseconds, nanoseconds, ...).
  template <std::integral Rep, class Period>
  requires detail::kWholePicoseconds<Period>
  constexpr Duration(std::chrono::duration<Rep, Period> d)  // NOLINT(google-explicit-constructor)
      : ps_(detail::checkedMul(static_cast<rep>(d.count()),
                               detail::kPicosPerSecond * Period::num / Period::den)) {}

  /// The span of ps picoseconds.
  static constexpr Duration fromPicoseconds(rep ps) noexcept {
    Duration d;
    d.ps_ = ps;
    return d;
  }

  /// The span in picoseconds.
  constexpr rep picoseconds() const noexcept { return ps_; }

  /// The exact sum; std::overflow_error outside the range.
  friend constexpr Duration operator+(Duration a, Duration b) {
    return fromPicoseconds(detail::checkedAdd(a.ps_, b.ps_));
  }
  /// The exact difference; std::overflow_error outside the range.
  friend constexpr Duration operator-(Duration a, Duration b) {
    return fromPicoseconds(detail::checkedSub(a.ps_, b.ps_));
  }
  /// The exact negation; std::overflow_error outside the range.
  friend constexpr Duration operator-(Duration a) {
    return fromPicoseconds(detail::checkedSub(0, a.ps_));
  }
  /// Durations compare by their picoseconds.
  friend constexpr bool operator==(Duration a, Duration b) noexcept = default;
  /// Orders durations by their picoseconds.
  friend constexpr std::strong_ordering operator<=>(Duration a, Duration b) noexcept = default;

 private:
  rep ps_ = 0;
};

/// to - from, exactly, for any two timestamps (negative when to lies before from).
constexpr Duration durationBetween(Timestamp from, Timestamp to) noexcept {
  const detail::Int128 nanos = static_cast<detail::Int128>(to.time_since_epoch().count()) -
                               static_cast<detail::Int128>(from.time_since_epoch().count());
  return Duration::fromPicoseconds(nanos * 1000);
}

/// A clock-style text of optional hours, optional minutes and seconds, such as
/// "05", "01:05" or "01:01:05", from d rounded to whole seconds (half to even).
/// Each field is left out exactly when it is zero; negative fields carry their
/// own sign ("-1:-5").
TALLYLINE_EXPORT std::string renderDuration(Duration d);

/// Hours, minutes and seconds with their units, such as "7s", "4m05s" or
/// "1h05m03s", from d rounded to whole seconds as renderDuration does. Fields
/// below the first are two digits; a negative span has one leading "-"
/// ("-4m05s"). Unlike renderDuration's "01:05", it cannot be misread.
TALLYLINE_EXPORT std::string renderDurationWithUnits(Duration d);

namespace detail {

// Room for either text of any duration: three fields of an Int128, their
// separators and a sign.
inline constexpr std::size_t kMaxDurationLength = 3 * (kMaxDecimalLength + 3);

// The texts of renderDuration and renderDurationWithUnits, written from
// `out` on without a string of their own; each returns the end.
TALLYLINE_EXPORT char* clockDurationAt(char* out, Duration d) noexcept;
TALLYLINE_EXPORT char* unitsDurationAt(char* out, Duration d) noexcept;

// Nanoseconds rounded to whole seconds, an exact half to the even one.
[[gnu::always_inline]] inline std::uint64_t roundedSecondsOfNanoseconds(
    std::uint64_t nanoseconds) noexcept {
  constexpr std::uint64_t kPerSecond = 1'000'000'000;
  std::uint64_t seconds = nanoseconds / kPerSecond;
  const std::uint64_t rest = nanoseconds % kPerSecond;
  if (rest > kPerSecond / 2 || (rest == kPerSecond / 2 && seconds % 2 != 0)) ++seconds;
  return seconds;
}

// Writes value < 100 in one or two digits from `out` on; returns the end.
[[gnu::always_inline]] inline char* smallDigitsAt(char* out, std::uint64_t value) noexcept {
  if (value < 10) {
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  std::memcpy(out, &kDigitPairs[2 * value], 2);
  return out + 2;
}

// The text of unitsDurationAt for whole seconds, written from `out` on;
// returns the end.
[[gnu::always_inline]] inline char* unitsSecondsAt(char* out, std::uint64_t seconds) noexcept {
  const std::uint64_t hours = seconds / 3600, minutes = seconds % 3600 / 60;
  const std::uint64_t secs = seconds % 60;
  if (hours == 0 && minutes == 0) {
    out = smallDigitsAt(out, secs);
  } else {
    if (hours == 0) {
      out = smallDigitsAt(out, minutes);
    } else {
      out = digitsAt(out, hours);
      *out++ = 'h';
      std::memcpy(out, &kDigitPairs[2 * minutes], 2);
      out += 2;
    }
    *out++ = 'm';
    std::memcpy(out, &kDigitPairs[2 * secs], 2);
    out += 2;
  }
  *out++ = 's';
  return out;
}

}  // namespace detail

}  // namespace tallyline
