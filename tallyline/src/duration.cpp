#include <tallyline/duration.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>

#include <tallyline/detail/decimal.hpp>

namespace tallyline {

namespace {

using detail::Int128;

// Whole seconds of d, an exact half going to the even neighbour: in 64 bits
// for spans below 106 days, as a 128-bit division is a library call.
// (The remainder is taken directly so that no product can overflow.)
Int128 roundedSeconds(Duration d) noexcept {
  const Int128 ps = d.picoseconds();
  constexpr auto kPerSecond = static_cast<std::int64_t>(detail::kPicosPerSecond);
  Int128 seconds = 0, rest = 0;
  if (ps >= INT64_MIN && ps <= INT64_MAX) {
    seconds = static_cast<std::int64_t>(ps) / kPerSecond;
    rest = static_cast<std::int64_t>(ps) % kPerSecond;
  } else {
    seconds = ps / kPerSecond;
    rest = ps % kPerSecond;
  }
  if (rest < 0) {
    --seconds;
    rest += kPerSecond;
  }
  const Int128 twiceRest = 2 * rest;
  if (twiceRest > kPerSecond || (twiceRest == kPerSecond && seconds % 2 != 0)) {
    ++seconds;
  }
  return seconds;
}

// A field of a duration, written just before `end`.
struct Field {
  Int128 value;
  bool twoDigits;  // zero-filled to two characters (the sign counts)
};

// sign, then the fields of a duration text each followed by its separator,
// written backwards into one buffer.
std::string fieldsText(std::string_view sign,
                       std::initializer_list<std::pair<Field, std::string_view>> fields) {
  // Three fields of an Int128 each, separators of one or two characters.
  char text[3 * (detail::kMaxDecimalLength + 3)];
  char* const end = text + sizeof text;
  char* first = end;
  for (auto it = std::rbegin(fields); it != std::rend(fields); ++it) {
    const auto& [field, separator] = *it;
    first -= separator.size();
    std::copy(separator.begin(), separator.end(), first);
    char* const fieldEnd = first;
    first = detail::decimalFormBefore(fieldEnd, field.value);
    if (field.twoDigits && fieldEnd - first < 2) *--first = '0';
  }
  first -= sign.size();
  std::copy(sign.begin(), sign.end(), first);
  return std::string(first, end);
}

}  // namespace

std::string renderDuration(Duration d) {
  const Int128 seconds = roundedSeconds(d);
  // Truncating splits, so every field of a negative span is negative itself.
  const auto split = [](auto s) {
    const auto hours = s / 3600;
    const auto belowHour = s - 3600 * hours;
    const auto minutes = belowHour / 60;
    return std::array<Int128, 3>{hours, minutes, belowHour - 60 * minutes};
  };
  const auto [hours, minutes, secs] = seconds >= INT64_MIN && seconds <= INT64_MAX
                                          ? split(static_cast<std::int64_t>(seconds))
                                          : split(seconds);
  const Field h{hours, true}, m{minutes, true}, s{secs, true};
  if (hours != 0 && minutes != 0) return fieldsText("", {{h, ":"}, {m, ":"}, {s, ""}});
  if (hours != 0) return fieldsText("", {{h, ":"}, {s, ""}});
  if (minutes != 0) return fieldsText("", {{m, ":"}, {s, ""}});
  return fieldsText("", {{s, ""}});
}

std::string renderDurationWithUnits(Duration d) {
  const Int128 seconds = roundedSeconds(d);
  // |seconds| < 2^88, so the magnitude cannot overflow.
  const Int128 magnitude = seconds < 0 ? -seconds : seconds;
  const auto split = [](auto s) { return std::array<Int128, 3>{s / 3600, s % 3600 / 60, s % 60}; };
  const auto [hours, minutes, secs] =
      magnitude <= INT64_MAX ? split(static_cast<std::int64_t>(magnitude)) : split(magnitude);
  const std::string_view sign = seconds < 0 ? "-" : "";
  if (hours != 0) {
    return fieldsText(sign, {{{hours, false}, "h"}, {{minutes, true}, "m"}, {{secs, true}, "s"}});
  }
  if (minutes != 0) return fieldsText(sign, {{{minutes, false}, "m"}, {{secs, true}, "s"}});
  return fieldsText(sign, {{{secs, false}, "s"}});
}

}  // namespace tallyline
