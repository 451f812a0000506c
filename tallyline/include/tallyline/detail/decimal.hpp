// tallyline/detail/decimal.hpp: the decimal forms behind the built-in labels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <tallyline/detail/int128.hpp>
#include <tallyline/export.hpp>

namespace tallyline::detail {

// Room for the decimal form of any Int128.
inline constexpr std::size_t kMaxDecimalLength = 40;

// Writes the digits of magnitude to end just before `end` and returns the
// first; two digits a step, as most values a label shows have few.
inline char* digitsBefore(char* end, std::uint64_t magnitude) noexcept {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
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

// Digits of value, with a leading "-" when negative; exact over the whole range.
TALLYLINE_EXPORT std::string decimalForm(Int128 value);

// text preceded by enough fill characters to make it width code points;
// never shortens.
TALLYLINE_EXPORT std::string padLeft(std::string_view text, std::int64_t width, char32_t fill);

// value in at least two characters, zero-filled on the left ("07", "-5").
TALLYLINE_EXPORT std::string renderDecimal(Int128 value);

}  // namespace tallyline::detail
