#include <tallyline/detail/scaled_number.hpp>

#include <algorithm>
#include <cstdint>

#include <tallyline/detail/decimal.hpp>

namespace tallyline::detail {

namespace {

// Writes tenths as "12.5" or "12" from `out` on and returns the end: the
// shown value of the last unit, which may be of any size.
char* tenthsAt(char* out, UInt128 tenths) noexcept {
  char digits[kMaxDecimalLength];
  char* const end = digits + sizeof digits;
  const char* const first = decimalFormBefore(end, static_cast<Int128>(tenths / 10));
  out = std::copy(first, static_cast<const char*>(end), out);
  if (tenths % 10 != 0) {
    out[0] = '.';
    out[1] = static_cast<char>('0' + static_cast<int>(tenths % 10));
    out += 2;
  }
  return out;
}

template <Scale kScale>
char* scaledAt(char* out, bool negative, UInt128 magnitude, UInt128 den) noexcept {
  if (magnitude <= kMaxNarrowScaled && den <= UINT64_MAX) {
    const Scaled<std::uint64_t> number = narrowScaled<kScale>(static_cast<std::uint64_t>(magnitude),
                                                              static_cast<std::uint64_t>(den));
    if (negative && number.shown != 0) *out++ = '-';
    return narrowScaledTextAt<kScale>(out, number);
  }
  const UInt128 tenths = magnitude * 10, quotient = tenths / den;
  const Scaled<UInt128> number = scaled<kScale>(quotient, tenths - quotient * den, den);
  if (negative && number.shown != 0) *out++ = '-';
  return unitAt<kScale>(tenthsAt(out, number.shown), number.unit);
}

}  // namespace

char* scaledNumberAt(char* out, Int128 num, Int128 den, Scale scale) noexcept {
  // Tenths of |num / den|, so one decimal survives the division: in 64 bits
  // where they fit, as a 128-bit division is a library call.
  const UInt128 magnitude =
      num < 0 ? UInt128{0} - static_cast<UInt128>(num) : static_cast<UInt128>(num);
  const auto d = static_cast<UInt128>(den);
  return scale == Scale::kSiPrefixes ? scaledAt<Scale::kSiPrefixes>(out, num < 0, magnitude, d)
                                     : scaledAt<Scale::kBinaryBytes>(out, num < 0, magnitude, d);
}

}  // namespace tallyline::detail
