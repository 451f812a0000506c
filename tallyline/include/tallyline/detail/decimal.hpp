// tallyline/detail/decimal.hpp: the decimal forms behind the built-in labels.
// Internal: not part of the public interface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <tallyline/detail/int128.hpp>
#include <tallyline/export.hpp>

namespace tallyline::detail {

// Room for the decimal form of any Int128.
inline constexpr std::size_t kMaxDecimalLength = 40;

// The two digits of each number below 100, "00" to "99", one after the other.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of magnitude to end just before `end` and returns the
// first; two digits a step, as most values a label shows have few.
inline char* digitsBefore(char* end, std::uint64_t magnitude) noexcept {
  constexpr const char* kPairs = kDigitPairs;
  while (magnitude >= 100) {
    const std::size_t pair = 2 * static_cast<std::size_t>(magnitude % 100);
    magnitude /= 100;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  }
  if (magnitude >= 10) {
    *--end = kPairs[2 * magnitude + 1];
    *--end = kPairs[2 * magnitude];
  } else {
    *--end = static_cast<char>('0' + magnitude);
  }
  return end;
}

// The number of digits of magnitude: from its bits, corrected by one
// comparison (a zero has as many digits as a one).
inline std::size_t digitCount(std::uint64_t magnitude) noexcept {
  static constexpr auto kPowers = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
      p = power;
      power *= 10;  // past the last one it wraps, unused
    }
    return powers;
  }();
  const std::uint64_t odd = magnitude | 1U;
  // floor(bits * log10(2)) is the digit count or one less.
  const auto estimate = static_cast<std::size_t>(((64 - __builtin_clzll(odd)) * 1233) >> 12);
  return estimate + (odd >= kPowers[estimate] ? 1 : 0);
}

// Writes the digits of magnitude from `out` on and returns the end.
inline char* digitsAt(char* out, std::uint64_t magnitude) noexcept {
  char* const end = out + digitCount(magnitude);
  digitsBefore(end, magnitude);
  return end;
}

// Writes the decimal form of value to end just before `end` and returns its
// first character; kMaxDecimalLength characters before `end` always suffice.
char* decimalFormBefore(char* end, Int128 value) noexcept;

// The same for the counts of a bar, inline and in 64 bits.
inline char* decimalFormBefore(char* end, std::int64_t value) noexcept {
  const auto bits = static_cast<std::uint64_t>(value);
  char* first = digitsBefore(end, value < 0 ? 0 - bits : bits);
  if (value < 0) *--first = '-';
  return first;
}

// The same from `out` on, returning the end.
inline char* decimalFormAt(char* out, std::int64_t value) noexcept {
  const auto bits = static_cast<std::uint64_t>(value);
  if (value < 0) *out++ = '-';
  return digitsAt(out, value < 0 ? 0 - bits : bits);
}

// Digits of value, with a leading "-" when negative; exact over the whole range.
TALLYLINE_EXPORT std::string decimalForm(Int128 value);

// text preceded by enough fill characters to make it width code points;
// never shortens.
TALLYLINE_EXPORT std::string padLeft(std::string_view text, std::int64_t width, char32_t fill);

// value in at least two characters, zero-filled on the left ("07", "-5").
TALLYLINE_EXPORT std::string renderDecimal(Int128 value);

}  // namespace tallyline::detail
