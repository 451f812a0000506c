#include <tallyline/detail/scaled_number.hpp>

#include <array>
#include <cstdint>
#include <cstring>

#include <tallyline/detail/decimal.hpp>

namespace tallyline::detail {

namespace {

constexpr std::array<std::string_view, 11> kSiPrefixes = {"",  "k", "M", "G", "T", "P",
                                                          "E", "Z", "Y", "R", "Q"};
constexpr std::array<std::string_view, 9> kBinaryByteUnits = {
    " B", " KiB", " MiB", " GiB", " TiB", " PiB", " EiB", " ZiB", " YiB"};

template <class UInt>
struct Scaled {
  UInt shown;  // tenths in units[unit]
  std::size_t unit;
};

// The tenths quotient + rest / den (rest < den) shown in the smallest unit
// that keeps them below 10 * base, each candidate rounded half to even. The
// shown value only shrinks as the unit grows, so the first such unit is the
// smallest; rounding up to 10 * base moves on too. quotient / base^k is
// taken from the previous one, a division by base, and what it drops
// decides the rounding. Inlined where base is a constant, so that it
// divides by multiplying.
template <class UInt>
[[gnu::always_inline]] inline Scaled<UInt> scaleDown(UInt quotient, UInt rest, UInt den,
                                                     unsigned base, std::size_t units) noexcept {
  // rest < den, so den - rest cannot overflow where 2 * rest might.
  bool up = rest > den - rest || (rest == den - rest && quotient % 2 != 0);
  UInt rounded = quotient, scale = 1;
  std::size_t unit = 0;
  // quotient < 2^124, so scale * base stays below quotient / 9: no overflow.
  while (rounded + up >= UInt{10} * base && unit + 1 < units) {
    ++unit;
    scale *= base;
    rounded /= base;
    const UInt below = quotient - rounded * scale, half = scale / 2;
    up = below > half || (below == half && (rest != 0 || rounded % 2 != 0));
  }
  return {rounded + up, unit};
}

template <class UInt>
Scaled<UInt> scaleDownBy(UInt quotient, UInt rest, UInt den, unsigned base,
                         std::size_t units) noexcept {
  if (base == 1024) return scaleDown<UInt>(quotient, rest, den, 1024, units);
  if (base == 1000) return scaleDown<UInt>(quotient, rest, den, 1000, units);
  return scaleDown<UInt>(quotient, rest, den, base, units);
}

// Writes tenths as "12.5" or "12" just before `end`.
char* tenthsBefore(char* end, UInt128 tenths) noexcept {
  if (tenths % 10 != 0) {
    *--end = static_cast<char>('0' + static_cast<int>(tenths % 10));
    *--end = '.';
  }
  return tenths / 10 <= UINT64_MAX ? digitsBefore(end, static_cast<std::uint64_t>(tenths / 10))
                                   : decimalFormBefore(end, static_cast<Int128>(tenths / 10));
}

}  // namespace

std::span<const std::string_view> siPrefixes() noexcept { return kSiPrefixes; }

std::span<const std::string_view> binaryByteUnits() noexcept { return kBinaryByteUnits; }

char* scaledNumberBefore(char* end, Int128 num, Int128 den, unsigned base,
                         std::span<const std::string_view> units) noexcept {
  // Tenths of |num / den|, so one decimal survives the division: in 64 bits
  // where they fit, as a 128-bit division is a library call.
  const UInt128 tenths =
      (num < 0 ? UInt128{0} - static_cast<UInt128>(num) : static_cast<UInt128>(num)) * 10;
  const auto d = static_cast<UInt128>(den);
  UInt128 quotient = 0;
  if (tenths <= UINT64_MAX && d <= UINT64_MAX) {
    quotient = static_cast<std::uint64_t>(tenths) / static_cast<std::uint64_t>(d);
  } else {
    quotient = tenths / d;
  }
  const UInt128 rest = tenths - quotient * d;
  Scaled<UInt128> scaled{};
  if (quotient <= UINT64_MAX / 2 && d <= UINT64_MAX) {
    const Scaled<std::uint64_t> narrow = scaleDownBy<std::uint64_t>(
        static_cast<std::uint64_t>(quotient), static_cast<std::uint64_t>(rest),
        static_cast<std::uint64_t>(d), base, units.size());
    scaled = {narrow.shown, narrow.unit};
  } else {
    scaled = scaleDownBy<UInt128>(quotient, rest, d, base, units.size());
  }
  const std::string_view unit = units[scaled.unit];
  end -= unit.size();
  if (!unit.empty()) std::memcpy(end, unit.data(), unit.size());
  char* first = tenthsBefore(end, scaled.shown);
  if (num < 0 && scaled.shown != 0) *--first = '-';
  return first;
}

}  // namespace tallyline::detail
