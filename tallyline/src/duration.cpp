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
    first = detail::decimalFormBefore(fieldEnd, it->value);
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

// Any span; magnitude >= 0, sign is "-" or "".
char* wideWithUnitsBefore(char* end, std::string_view sign, Int128 magnitude) noexcept {
  using Int = Int128;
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

// The text that `write` puts just before an end, copied to `out`: the rarer
// texts, which have no writer of their own from the front.
template <class Write>
char* copiedAt(char* out, Write write) noexcept {
  char text[detail::kMaxDurationLength];
  char* const end = text + sizeof text;
  const char* const first = write(end);
  return std::copy(first, static_cast<const char*>(end), out);
}

}  // namespace

namespace detail {

char* clockDurationAt(char* out, Duration d) noexcept {
  const Int128 seconds = roundedSeconds(d);
  return copiedAt(out, [seconds](char* end) {
    return fitsInt64(seconds) ? clockBefore(end, static_cast<std::int64_t>(seconds))
                              : clockBefore(end, seconds);
  });
}

char* unitsDurationAt(char* out, Duration d) noexcept {
  const Int128 ps = d.picoseconds();
  if (fitsInt64(ps)) {
    // |seconds| < 2^24.
    const std::int64_t seconds = roundedSecondsOf(static_cast<std::int64_t>(ps));
    if (seconds < 0) *out++ = '-';
    return unitsSecondsAt(out, static_cast<std::uint64_t>(seconds < 0 ? -seconds : seconds));
  }
  const Int128 seconds = roundedSecondsOf(ps);
  // |seconds| < 2^88, so the magnitude cannot overflow.
  return copiedAt(out, [seconds](char* end) {
    return wideWithUnitsBefore(end, seconds < 0 ? "-" : "", seconds < 0 ? -seconds : seconds);
  });
}

}  // namespace detail

std::string renderDuration(Duration d) {
  char text[detail::kMaxDurationLength];
  return std::string(text, detail::clockDurationAt(text, d));
}

std::string renderDurationWithUnits(Duration d) {
  char text[detail::kMaxDurationLength];
  return std::string(text, detail::unitsDurationAt(text, d));
}

}  // namespace tallyline
