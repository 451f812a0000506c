// arraywire/detail/pieces.hpp: fixed-width elements decoded from the input's buffered pieces where
// they lie, as runs of whole elements per piece, without joining the pieces first.
// Internal: not part of the public interface.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <span>

#include <serial/input.hpp>

namespace arraywire::detail {

// Calls onRun(p, count) for the next n elements of width W in the buffered
// input, in order, each run `count` whole elements at p: the elements lying
// in one piece, or one element that spans pieces, gathered into a copy.
// Reads the input without consuming it. Precondition: n * W <= in.buffered().
template <std::size_t W, class F>
void forEachRun(const serial::Input& in, std::size_t n, F&& onRun) {
  std::array<std::byte, W> spanning;
  std::size_t gathered = 0;  // bytes of a spanning element found so far
  for (std::size_t k = 0; n > 0; ++k) {
    const std::span<const std::byte> piece = in.piece(k);
    const std::byte* p = piece.data();
    std::size_t size = piece.size();
    if (gathered > 0) {
      const std::size_t part = W - gathered < size ? W - gathered : size;
      std::memcpy(spanning.data() + gathered, p, part);
      gathered += part;
      p += part;
      size -= part;
      if (gathered < W) continue;
      onRun(static_cast<const std::byte*>(spanning.data()), std::size_t{1});
      gathered = 0;
      --n;
    }
    const std::size_t whole = n < size / W ? n : size / W;
    if (whole > 0) {
      onRun(p, whole);
      n -= whole;
      p += whole * W;
      size -= whole * W;
    }
    if (n > 0 && size > 0) {
      std::memcpy(spanning.data(), p, size);
      gathered = size;
    }
  }
}

}  // namespace arraywire::detail
