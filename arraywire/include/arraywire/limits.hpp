// arraywire/limits.hpp: the limit on arrays whose elements read no input.
//
// An element codec that reads no input at all (a unit type, say) leaves an
// array's count unbounded by the input: every element is there for free.
// Such an array is read up to kMaxCountWithoutInput elements; a larger count
// fails at once with "Failed reading: genericGetVector: N elements that read
// no input exceed the maximum of 1048576", unless it is one no array of the
// kind could hold, which throws the kind's size error (std::length_error).
// Callers limit the counts of all array reads with serial::withCountLimit.
#pragma once

#include <arraywire/requires_cxx20.hpp>

#include <cstdint>

namespace arraywire {

/// The most elements an array read accepts when its elements read no input: a larger count fails
/// with "Failed reading: genericGetVector: N elements that read no input exceed the maximum of
/// 1048576".
inline constexpr std::uint64_t kMaxCountWithoutInput = std::uint64_t{1} << 20;

}  // namespace arraywire
