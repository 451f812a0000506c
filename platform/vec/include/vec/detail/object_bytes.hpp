// vec/detail/object_bytes.hpp: element access to a block that holds its elements as their object
// representation, at any alignment.
// Internal: not part of the public interface.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace vec::detail {

// Element i of the block at `base`, A trivially copyable. Copied out
// bytewise: the block need not hold an A object there, nor be aligned for one.
template <class A>
A loadElement(const std::byte* base, std::size_t i) noexcept {
  std::array<std::byte, sizeof(A)> raw;
  std::memcpy(raw.data(), base + i * sizeof(A), sizeof(A));
  return std::bit_cast<A>(raw);
}

// Writes `x` as element i of the block at `base`.
template <class A>
void storeElement(std::byte* base, std::size_t i, const A& x) noexcept {
  std::memcpy(base + i * sizeof(A), &x, sizeof(A));
}

}  // namespace vec::detail
