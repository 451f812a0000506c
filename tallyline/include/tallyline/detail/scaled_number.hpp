// tallyline/detail/scaled_number.hpp: numbers in a unit scaled by powers of a base.
// Internal: not part of the public interface.
//
// "3.2k", "12.5 MiB": the formatting behind the rate and byte-size labels.
#pragma once

#include <cstddef>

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

}  // namespace tallyline::detail
