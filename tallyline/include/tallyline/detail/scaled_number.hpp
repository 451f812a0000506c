// tallyline/detail/scaled_number.hpp: numbers in a unit scaled by powers of a base.
//
// "3.2k", "12.5 MiB": the formatting behind the rate and byte-size labels.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include <tallyline/detail/int128.hpp>
#include <tallyline/export.hpp>

namespace tallyline::detail {

// The decimal prefixes of the SI, one per power of 1000 ("", "k", "M", ... "Q").
TALLYLINE_EXPORT std::span<const std::string_view> siPrefixes() noexcept;

// Byte units with their leading space, one per power of 1024 (" B", " KiB", ... " YiB").
TALLYLINE_EXPORT std::span<const std::string_view> binaryByteUnits() noexcept;

// Room for any scaled number with units of up to four characters.
inline constexpr std::size_t kMaxScaledNumberLength = 48;

// Writes num / den (den > 0, |num| < 2^120) just before `end` as a multiple
// of base^k followed by units[k], for the smallest k whose shown value stays
// below base (or the last unit): rounded to one decimal place, an exact half
// to the even tenth, and a zero decimal left out ("12.5", "100", "-3.2"). A
// value that rounds to zero shows no sign. Returns the first character;
// kMaxScaledNumberLength characters before `end` suffice.
TALLYLINE_EXPORT char* scaledNumberBefore(char* end, Int128 num, Int128 den, unsigned base,
                                          std::span<const std::string_view> units) noexcept;

}  // namespace tallyline::detail
