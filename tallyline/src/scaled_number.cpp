#include <tallyline/detail/scaled_number.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include <tallyline/detail/decimal.hpp>
#include <tallyline/detail/short_copy.hpp>

namespace tallyline::detail {

namespace {

constexpr std::array<std::string_view, 11> kSiPrefixes = {"",  "k", "M", "G", "T", "P",
                                                          "E", "Z", "Y", "R", "Q"};
constexpr std::array<std::string_view, 9> kBinaryByteUnits = {
    " B", " KiB", " MiB", " GiB", " TiB", " PiB", " EiB", " ZiB", " YiB"};

template <class UInt>
struct Scaled {
  UInt shown;  // tenths in the unit
  std::size_t unit;
};

// Whether the tenths (t * scale + below + rest / den), shown as t in units
// of scale, round up: an exact half goes to the even t.
template <class UInt>
bool roundsUp(UInt t, UInt below, UInt scale, UInt rest, UInt den) noexcept {
  // rest < den, so den - rest cannot overflow where 2 * rest might.
  if (scale == 1) return rest > den - rest || (rest == den - rest && t % 2 != 0);
  const UInt half = scale / 2;
  return below > half || (below == half && (rest != 0 || t % 2 != 0));
}

// The tenths quotient + rest / den (rest < den) in the smallest of `units`
// units, powers of kBase, that shows them below 10 * kBase once rounded.
// The truncated value only shrinks as the unit grows, so the unit is found
// from it alone; rounding can then lift it to the limit, one unit further.
template <class UInt, unsigned kBase>
Scaled<UInt> scaleDown(UInt quotient, UInt rest, UInt den, std::size_t units) noexcept {
  constexpr UInt kLimit = UInt{10} * kBase;
  UInt shown = quotient, scale = 1;
  std::size_t unit = 0;
  const auto next = [&] {
    shown /= kBase;
    scale *= kBase;  // below quotient, as shown was at least kBase
    ++unit;
  };
  while (shown >= kLimit && unit + 1 < units) next();
  bool up = roundsUp(shown, quotient - shown * scale, scale, rest, den);
  if (shown + up >= kLimit && unit + 1 < units) {
    next();
    up = roundsUp(shown, quotient - shown * scale, scale, rest, den);
  }
  return {shown + up, unit};
}

template <class UInt>
Scaled<UInt> scaled(UInt quotient, UInt rest, UInt den, Scale scale) noexcept {
  if (scale == Scale::kSiPrefixes) {
    return scaleDown<UInt, 1000>(quotient, rest, den, kSiPrefixes.size());
  }
  return scaleDown<UInt, 1024>(quotient, rest, den, kBinaryByteUnits.size());
}

// Writes tenths as "12.5" or "12" from `out` on and returns the end.
char* tenthsAt(char* out, std::uint64_t tenths) noexcept {
  out = digitsAt(out, tenths / 10);
  if (tenths % 10 != 0) {
    out[0] = '.';
    out[1] = static_cast<char>('0' + tenths % 10);
    out += 2;
  }
  return out;
}

char* tenthsAt(char* out, UInt128 tenths) noexcept {
  if (tenths <= UINT64_MAX) return tenthsAt(out, static_cast<std::uint64_t>(tenths));
  // Beyond 64 bits only for rates of more than 10^18 units a second.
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

}  // namespace

char* scaledNumberAt(char* out, Int128 num, Int128 den, Scale scale) noexcept {
  // Tenths of |num / den|, so one decimal survives the division: in 64 bits
  // where they fit, as a 128-bit division is a library call.
  const UInt128 magnitude =
      num < 0 ? UInt128{0} - static_cast<UInt128>(num) : static_cast<UInt128>(num);
  const auto d = static_cast<UInt128>(den);
  UInt128 shown = 0;
  std::size_t unit = 0;
  if (magnitude <= UINT64_MAX / 10 && d <= UINT64_MAX) {
    const std::uint64_t tenths = static_cast<std::uint64_t>(magnitude) * 10;
    const auto narrowDen = static_cast<std::uint64_t>(d);
    // A size is a count of whole bytes: no division.
    const std::uint64_t quotient = narrowDen == 1 ? tenths : tenths / narrowDen;
    const Scaled<std::uint64_t> narrow =
        scaled<std::uint64_t>(quotient, tenths - quotient * narrowDen, narrowDen, scale);
    shown = narrow.shown;
    unit = narrow.unit;
  } else {
    const UInt128 tenths = magnitude * 10, quotient = tenths / d;
    const Scaled<UInt128> wide = scaled<UInt128>(quotient, tenths - quotient * d, d, scale);
    shown = wide.shown;
    unit = wide.unit;
  }
  const std::string_view text =
      scale == Scale::kSiPrefixes ? kSiPrefixes[unit] : kBinaryByteUnits[unit];
  if (num < 0 && shown != 0) *out++ = '-';
  out = tenthsAt(out, shown);
  copyShort(out, text);
  return out + text.size();
}

}  // namespace tallyline::detail
