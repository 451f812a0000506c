/*
 * Out-of-line helpers for drawing a bar: the completed width by 128-bit division, the length
 * error, and a styled line passed on to putLine<false>.
 */
#include <tallyline/detail/bar.hpp>

#include <algorithm>
#include <stdexcept>

#include <tallyline/detail/int128.hpp>

namespace tallyline::detail {

// Exact in 128 bits (|barWidth * done| < 2^126), which is a library call.
std::int64_t wideDoneCount(std::int64_t barWidth, std::int64_t done, std::int64_t todo) noexcept {
  const Int128 q = floorDiv(Int128{barWidth} * done, todo);
  // Clamped before narrowing, since the quotient can exceed 64 bits: width 10 with 5 done of 2
  // gives 25, cut to 10.
  return static_cast<std::int64_t>(std::clamp<Int128>(q, -Int128{barWidth}, barWidth));
}

void throwLineTooLong() { throw std::length_error("tallyline: progress bar line too long"); }

void putStyledLine(char* out, BarPieces p, Fill fill, std::string_view ending) noexcept {
  putLine<false>(out, p, fill, ending);
}

}  // namespace tallyline::detail
