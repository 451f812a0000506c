/*
 * Turns 128-bit integers into decimal text, written backwards from the end of a buffer, and pads
 * text on the left by code points rather than bytes.
 */
#include <tallyline/detail/decimal.hpp>

#include <cstdint>

#include <tallyline/detail/utf8.hpp>

namespace tallyline::detail {

// The caller must leave room for kMaxDecimalLength characters before `end`; the result starts at
// the returned pointer.
char* decimalFormBefore(char* end, Int128 value) noexcept {
  // The magnitude is taken unsigned, so the minimum value needs no special case.
  UInt128 magnitude =
      value < 0 ? UInt128{0} - static_cast<UInt128>(value) : static_cast<UInt128>(value);
  char* first = end;
  // Peels low digits only until the rest fits 64 bits: 2^64 + 5 loses its final 1 here, and
  // digitsBefore writes the others.
  while (magnitude > UINT64_MAX) {
    *--first = static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  }
  first = digitsBefore(first, static_cast<std::uint64_t>(magnitude));
  if (value < 0) *--first = '-';
  return first;
}

std::string decimalForm(Int128 value) {
  char digits[kMaxDecimalLength];
  char* const end = digits + sizeof digits;
  return std::string(decimalFormBefore(end, value), end);
}

std::string padLeft(std::string_view text, std::int64_t width, char32_t fill) {
  const std::size_t length = codePointCount(text);
  // The sign is tested first, as a negative width cast to unsigned would look huge.
  if (width <= 0 || static_cast<std::uint64_t>(width) <= length) return std::string(text);
  const Utf8Char unit(fill);
  const std::size_t copies = static_cast<std::size_t>(width) - length;
  std::string out;
  out.reserve(copies * unit.size + text.size());
  for (std::size_t i = 0; i < copies; ++i) out += unit.view();
  out += text;
  return out;
}

// A minus sign counts towards the two characters: 7 gives "07", -7 stays "-7".
std::string renderDecimal(Int128 value) { return padLeft(decimalForm(value), 2, U'0'); }

}  // namespace tallyline::detail
