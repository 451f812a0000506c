#include <tallyline/detail/decimal.hpp>

#include <cstdint>

#include <tallyline/detail/utf8.hpp>

namespace tallyline::detail {

std::string decimalForm(Int128 value) {
  // The magnitude is taken unsigned, so the minimum value needs no special case.
  UInt128 magnitude =
      value < 0 ? UInt128{0} - static_cast<UInt128>(value) : static_cast<UInt128>(value);
  char digits[40];
  char* first = digits + sizeof digits;
  while (magnitude > UINT64_MAX) {
    *--first = static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  }
  auto small = static_cast<std::uint64_t>(magnitude);
  do {
    *--first = static_cast<char>('0' + static_cast<int>(small % 10));
    small /= 10;
  } while (small != 0);
  if (value < 0) *--first = '-';
  return std::string(first, digits + sizeof digits);
}

std::string padLeft(std::string_view text, std::int64_t width, char32_t fill) {
  const std::size_t length = codePointCount(text);
  if (width <= 0 || static_cast<std::uint64_t>(width) <= length) return std::string(text);
  std::string unit;
  appendUtf8(unit, fill);
  const std::size_t copies = static_cast<std::size_t>(width) - length;
  std::string out;
  out.reserve(copies * unit.size() + text.size());
  for (std::size_t i = 0; i < copies; ++i) out += unit;
  out += text;
  return out;
}

std::string renderDecimal(Int128 value) { return padLeft(decimalForm(value), 2, U'0'); }

}  // namespace tallyline::detail
