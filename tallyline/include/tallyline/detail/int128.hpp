// tallyline/detail/int128.hpp: 128-bit integers with overflow-checked arithmetic.
// Internal: not part of the public interface.
//
// They hold exact durations and fractions.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace tallyline::detail {

// GCC and Clang provide these as an extension; the typedefs keep -Wpedantic quiet.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

inline constexpr Int128 kInt128Max = static_cast<Int128>(~UInt128{0} >> 1);
inline constexpr Int128 kInt128Min = -kInt128Max - 1;

// Checked operations throw instead of wrapping, so an exact value is never
// silently replaced by a wrong one.
constexpr Int128 checkedAdd(Int128 a, Int128 b) {
  Int128 r = 0;
  if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("tallyline: duration overflow");
  return r;
}

constexpr Int128 checkedSub(Int128 a, Int128 b) {
  Int128 r = 0;
  if (__builtin_sub_overflow(a, b, &r)) throw std::overflow_error("tallyline: duration overflow");
  return r;
}

constexpr Int128 checkedMul(Int128 a, Int128 b) {
  Int128 r = 0;
  if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("tallyline: duration overflow");
  return r;
}

// n / d and n % d, truncating; d must not be 0, nor -1 when n is the minimum.
struct QuotientRemainder {
  std::int64_t quotient;
  std::int64_t remainder;
};
constexpr QuotientRemainder divide(std::int64_t n, std::int64_t d) noexcept {
  // Through a 32-bit division where both fit, as the counts of a bar usually
  // do: on many x86 cores a 64-bit division takes several times as long.
  if (static_cast<std::uint64_t>(n) <= UINT32_MAX && static_cast<std::uint64_t>(d) <= UINT32_MAX) {
    const auto a = static_cast<std::uint32_t>(n), b = static_cast<std::uint32_t>(d);
    return {a / b, a % b};
  }
  return {n / d, n % d};
}

// a * b / c rounded down, for a * b beyond 128 bits: the product is formed in
// four 64-bit limbs and divided limb by limb. Throws std::overflow_error when
// the quotient needs more than 128 bits.
UInt128 mulDivFloor(UInt128 a, UInt128 b, std::uint64_t c);

// Quotient rounded toward negative infinity; d must not be 0 and the
// quotient must be representable.
constexpr Int128 floorDiv(Int128 n, Int128 d) noexcept {
  const Int128 q = n / d;
  return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

}  // namespace tallyline::detail
