// tallyline/detail/scaled_number.hpp: numbers in a unit scaled by powers of a base.
// Internal: not part of the public interface.
//
// "3.2k", "12.5 MiB": the formatting behind the rate and byte-size labels.
// The usual numbers, whose tenths fit 64 bits, are formatted inline.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <tallyline/detail/decimal.hpp>
#include <tallyline/detail/int128.hpp>
#include <tallyline/export.hpp>

namespace tallyline::detail {

// The units a number is shown in.
enum class Scale {
  kSiPrefixes,   // powers of 1000: "", "k", "M", ... "Q"
  kBinaryBytes,  // powers of 1024, with their leading space: " B", " KiB", ... " YiB"
};

// Room for any scaled number with its unit.
inline constexpr std::size_t kMaxScaledNumberLength = 48;

// Writes num / den (den > 0, |num| < 2^120) from `out` on as a multiple of
// base^k followed by its unit, for the smallest k whose shown value stays
// below 10 * base tenths (or the last unit): rounded to one decimal place,
// an exact half to the even tenth, and a zero decimal left out ("12.5",
// "100", "-3.2"). A value that rounds to zero shows no sign. Returns the
// end; kMaxScaledNumberLength characters from `out` suffice.
TALLYLINE_EXPORT char* scaledNumberAt(char* out, Int128 num, Int128 den, Scale scale) noexcept;

// A unit's text padded to one four-byte word, so that it is written as one.
struct UnitText {
  char text[4];
  std::size_t size;
};

inline constexpr std::array<UnitText, 11> kSiPrefixes = {{{"", 0},
                                                          {"k", 1},
                                                          {"M", 1},
                                                          {"G", 1},
                                                          {"T", 1},
                                                          {"P", 1},
                                                          {"E", 1},
                                                          {"Z", 1},
                                                          {"Y", 1},
                                                          {"R", 1},
                                                          {"Q", 1}}};
inline constexpr std::array<UnitText, 9> kBinaryByteUnits = {{{{' ', 'B'}, 2},
                                                              {{' ', 'K', 'i', 'B'}, 4},
                                                              {{' ', 'M', 'i', 'B'}, 4},
                                                              {{' ', 'G', 'i', 'B'}, 4},
                                                              {{' ', 'T', 'i', 'B'}, 4},
                                                              {{' ', 'P', 'i', 'B'}, 4},
                                                              {{' ', 'E', 'i', 'B'}, 4},
                                                              {{' ', 'Z', 'i', 'B'}, 4},
                                                              {{' ', 'Y', 'i', 'B'}, 4}}};

template <class UInt>
struct Scaled {
  UInt shown;  // tenths in the unit
  std::size_t unit;
};

// Whether the tenths (t * scale + below + rest / den), shown as t in units
// of scale, round up: an exact half goes to the even t.
template <class UInt>
[[gnu::always_inline]] inline bool roundsUp(UInt t, UInt below, UInt scale, UInt rest,
                                            UInt den) noexcept {
  // rest < den, so den - rest cannot overflow where 2 * rest might.
  if (scale == 1) return rest > den - rest || (rest == den - rest && t % 2 != 0);
  const UInt half = scale / 2;
  return below > half || (below == half && (rest != 0 || t % 2 != 0));
}

// The tenths quotient + rest / den (rest < den) in the smallest of `kUnits`
// units, powers of kBase, that shows them below 10 * kBase once rounded.
// The truncated value only shrinks as the unit grows, so the unit is found
// from it alone; rounding can then lift it to the limit, one unit further.
template <class UInt, unsigned kBase, std::size_t kUnits>
[[gnu::always_inline]] inline Scaled<UInt> scaleDown(UInt quotient, UInt rest, UInt den) noexcept {
  constexpr UInt kLimit = UInt{10} * kBase;
  UInt shown = quotient, scale = 1;
  std::size_t unit = 0;
  const auto next = [&] {
    shown /= kBase;
    scale *= kBase;  // below quotient, as shown was at least kBase
    ++unit;
  };
  while (shown >= kLimit && unit + 1 < kUnits) next();
  bool up = roundsUp(shown, quotient - shown * scale, scale, rest, den);
  if (shown + up >= kLimit && unit + 1 < kUnits) {
    next();
    up = roundsUp(shown, quotient - shown * scale, scale, rest, den);
  }
  return {shown + up, unit};
}

template <Scale kScale, class UInt>
[[gnu::always_inline]] inline Scaled<UInt> scaled(UInt quotient, UInt rest, UInt den) noexcept {
  if constexpr (kScale == Scale::kSiPrefixes) {
    return scaleDown<UInt, 1000, kSiPrefixes.size()>(quotient, rest, den);
  } else {
    return scaleDown<UInt, 1024, kBinaryByteUnits.size()>(quotient, rest, den);
  }
}

// magnitude / den (den > 0) in tenths: within 64 bits no unit reaches the
// last one, so every shown value is below 10 * 1024 tenths.
template <Scale kScale>
[[gnu::always_inline]] inline Scaled<std::uint64_t> narrowScaled(std::uint64_t magnitude,
                                                                 std::uint64_t den) noexcept {
  const std::uint64_t tenths = magnitude * 10;
  // A size is a count of whole bytes: no division.
  const std::uint64_t quotient = den == 1 ? tenths : tenths / den;
  return scaled<kScale>(quotient, tenths - quotient * den, den);
}

// Writes the text of unit from `out` on, with 4 bytes of room; returns its end.
template <Scale kScale>
[[gnu::always_inline]] inline char* unitAt(char* out, std::size_t unit) noexcept {
  const UnitText& text =
      (kScale == Scale::kSiPrefixes ? kSiPrefixes.data() : kBinaryByteUnits.data())[unit];
  std::memcpy(out, text.text, sizeof text.text);
  return out + text.size;
}

// Writes shown tenths below 10 * 1024 as "12.5" or "12", then the unit, from
// `out` on, with 4 bytes of room past the unit; returns the end.
template <Scale kScale>
[[gnu::always_inline]] inline char* narrowScaledTextAt(char* out,
                                                       Scaled<std::uint64_t> number) noexcept {
  const auto tenths = static_cast<std::uint32_t>(number.shown);
  const std::uint32_t whole = tenths / 10, decimal = tenths % 10;
  if (whole >= 100) {
    const std::uint32_t high = whole / 100;
    if (high >= 10) {
      std::memcpy(out, &kDigitPairs[2 * high], 2);
      out += 2;
    } else {
      *out++ = static_cast<char>('0' + high);
    }
    std::memcpy(out, &kDigitPairs[2 * (whole % 100)], 2);
    out += 2;
  } else if (whole >= 10) {
    std::memcpy(out, &kDigitPairs[2 * whole], 2);
    out += 2;
  } else {
    *out++ = static_cast<char>('0' + whole);
  }
  if (decimal != 0) {
    out[0] = '.';
    out[1] = static_cast<char>('0' + decimal);
    out += 2;
  }
  return unitAt<kScale>(out, number.unit);
}

// The largest magnitude whose tenths fit 64 bits.
inline constexpr std::uint64_t kMaxNarrowScaled = UINT64_MAX / 10;

// The most bytes narrowScaledNumberAt touches: four digits, a decimal and
// a unit's four-byte word.
inline constexpr std::size_t kMaxNarrowScaledLength = 10;

// scaledNumberAt of magnitude / den for magnitude <= kMaxNarrowScaled, inline.
template <Scale kScale>
[[gnu::always_inline]] inline char* narrowScaledNumberAt(char* out, std::uint64_t magnitude,
                                                         std::uint64_t den) noexcept {
  return narrowScaledTextAt<kScale>(out, narrowScaled<kScale>(magnitude, den));
}

}  // namespace tallyline::detail
