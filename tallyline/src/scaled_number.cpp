#include <tallyline/detail/scaled_number.hpp>

#include <array>

#include <tallyline/detail/decimal.hpp>

namespace tallyline::detail {

namespace {

constexpr std::array<std::string_view, 11> kSiPrefixes = {"",  "k", "M", "G", "T", "P",
                                                          "E", "Z", "Y", "R", "Q"};
constexpr std::array<std::string_view, 9> kBinaryByteUnits = {
    " B", " KiB", " MiB", " GiB", " TiB", " PiB", " EiB", " ZiB", " YiB"};

// (quotient + rest / den) / scale rounded to the nearest integer, an exact
// half to the even one; rest < den, and scale is 1 or even. Taking the
// quotient first keeps den * scale, which can exceed 128 bits, out of it.
UInt128 roundScaled(UInt128 quotient, UInt128 rest, UInt128 den, UInt128 scale) noexcept {
  UInt128 rounded = quotient / scale;
  bool up = false;
  if (scale == 1) {
    // rest < den <= 2^127, so den - rest cannot overflow where 2 * rest might.
    up = rest > den - rest || (rest == den - rest && rounded % 2 != 0);
  } else {
    const UInt128 below = quotient % scale, half = scale / 2;
    up = below > half || (below == half && (rest != 0 || rounded % 2 != 0));
  }
  return up ? rounded + 1 : rounded;
}

}  // namespace

std::span<const std::string_view> siPrefixes() noexcept { return kSiPrefixes; }

std::span<const std::string_view> binaryByteUnits() noexcept { return kBinaryByteUnits; }

std::string scaledNumber(Int128 num, Int128 den, unsigned base,
                         std::span<const std::string_view> units) {
  // Tenths of |num / den|, so one decimal survives the division.
  const UInt128 tenths =
      (num < 0 ? UInt128{0} - static_cast<UInt128>(num) : static_cast<UInt128>(num)) * 10;
  const auto d = static_cast<UInt128>(den);
  const UInt128 quotient = tenths / d, rest = tenths % d;
  std::size_t unit = 0;
  UInt128 scale = 1;
  UInt128 shown = roundScaled(quotient, rest, d, scale);
  // The shown value only shrinks as the unit grows, so the first unit that
  // keeps it below base is the smallest; rounding up to base moves on too.
  while (shown >= UInt128{10} * base && unit + 1 < units.size()) {
    ++unit;
    scale *= base;
    shown = roundScaled(quotient, rest, d, scale);
  }
  std::string out = num < 0 && shown != 0 ? "-" : "";
  out += decimalForm(static_cast<Int128>(shown / 10));
  if (shown % 10 != 0) {
    out += '.';
    out += static_cast<char>('0' + static_cast<int>(shown % 10));
  }
  out += units[unit];
  return out;
}

}  // namespace tallyline::detail
