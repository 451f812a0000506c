#include <tallyline/duration.hpp>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include <tallyline/detail/decimal.hpp>

namespace tallyline {

namespace {

using detail::Int128;

// Whole seconds of d, an exact half going to the even neighbour: in 64 bits
// for spans below 106 days, as a 128-bit division is a library call.
// (The remainder is taken directly so that no product can overflow.)
template <class Int>
Int roundedSecondsOf(Int ps) noexcept {
  constexpr auto kPerSecond = static_cast<Int>(detail::kPicosPerSecond);
  Int seconds = ps / kPerSecond, rest = ps % kPerSecond;
  if (rest < 0) {
    --seconds;
    rest += kPerSecond;
  }
  if (rest > kPerSecond - rest || (rest == kPerSecond - rest && seconds % 2 != 0)) ++seconds;
  return seconds;
}

Int128 roundedSeconds(Duration d) noexcept {
  const Int128 ps = d.picoseconds();
  if (ps >= INT64_MIN && ps <= INT64_MAX) return roundedSecondsOf(static_cast<std::int64_t>(ps));
  return roundedSecondsOf(ps);
}

bool fitsInt64(Int128 value) noexcept { return value >= INT64_MIN && value <= INT64_MAX; }

char* signedDigitsBefore(char* end, std::int64_t value) noexcept {
  const auto bits = static_cast<std::uint64_t>(value);
  char* first = detail::digitsBefore(end, value < 0 ? 0 - bits : bits);
  if (value < 0) *--first = '-';
  return first;
}

char* signedDigitsBefore(char* end, Int128 value) noexcept {
  return detail::decimalFormBefore(end, value);
}

// A field of a duration text and the separator after it.
template <class Int>
struct Field {
  Int value;
  bool twoDigits;  // zero-filled to two characters (the sign counts)
  std::string_view separator;
};

// sign, then the fields each followed by its separator, written backwards
// just before `end`; returns the first character.
template <class Int>
char* fieldsBefore(char* end, std::string_view sign, std::initializer_list<Field<Int>> fields) {
  char* first = end;
  for (auto it = std::rbegin(fields); it != std::rend(fields); ++it) {
    first -= it->separator.size();
    std::copy(it->separator.begin(), it->separator.end(), first);
    char* const fieldEnd = first;
    first = signedDigitsBefore(fieldEnd, it->value);
    if (it->twoDigits && fieldEnd - first < 2) *--first = '0';
  }
  first -= sign.size();
  std::copy(sign.begin(), sign.end(), first);
  return first;
}

template <class Int>
char* clockBefore(char* end, Int seconds) noexcept {
  // Truncating splits, so every field of a negative span is negative itself.
  const Int hours = seconds / 3600, belowHour = seconds - 3600 * hours;
  const Int minutes = belowHour / 60, secs = belowHour - 60 * minutes;
  using F = Field<Int>;
  const F h{hours, true, ":"}, m{minutes, true, ":"}, s{secs, true, ""};
  if (hours != 0 && minutes != 0) return fieldsBefore<Int>(end, "", {h, m, s});
  if (hours != 0) return fieldsBefore<Int>(end, "", {h, s});
  if (minutes != 0) return fieldsBefore<Int>(end, "", {m, s});
  return fieldsBefore<Int>(end, "", {s});
}

// magnitude >= 0; sign is "-" or "".
template <class Int>
char* withUnitsBefore(char* end, std::string_view sign, Int magnitude) noexcept {
  const Int hours = magnitude / 3600, minutes = magnitude % 3600 / 60, secs = magnitude % 60;
  using F = Field<Int>;
  if (hours != 0) {
    return fieldsBefore<Int>(end, sign,
                             {F{hours, false, "h"}, F{minutes, true, "m"}, F{secs, true, "s"}});
  }
  if (minutes != 0)
    return fieldsBefore<Int>(end, sign, {F{minutes, false, "m"}, F{secs, true, "s"}});
  return fieldsBefore<Int>(end, sign, {F{secs, false, "s"}});
}

}  // namespace

namespace detail {

char* clockDurationBefore(char* end, Duration d) noexcept {
  const Int128 seconds = roundedSeconds(d);
  return fitsInt64(seconds) ? clockBefore(end, static_cast<std::int64_t>(seconds))
                            : clockBefore(end, seconds);
}

char* unitsDurationBefore(char* end, Duration d) noexcept {
  const Int128 seconds = roundedSeconds(d);
  // |seconds| < 2^88, so the magnitude cannot overflow.
  const Int128 magnitude = seconds < 0 ? -seconds : seconds;
  const std::string_view sign = seconds < 0 ? "-" : "";
  return magnitude <= INT64_MAX ? withUnitsBefore(end, sign, static_cast<std::int64_t>(magnitude))
                                : withUnitsBefore(end, sign, magnitude);
}

}  // namespace detail

std::string renderDuration(Duration d) {
  char text[detail::kMaxDurationLength];
  char* const end = text + sizeof text;
  return std::string(detail::clockDurationBefore(end, d), end);
}

std::string renderDurationWithUnits(Duration d) {
  char text[detail::kMaxDurationLength];
  char* const end = text + sizeof text;
  return std::string(detail::unitsDurationBefore(end, d), end);
}

}  // namespace tallyline
