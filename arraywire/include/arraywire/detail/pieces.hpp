// arraywire/detail/pieces.hpp: fixed-width elements decoded from the input's buffered pieces where
// they lie, as runs of whole elements per piece, without joining the pieces first.
// Internal: not part of the public interface.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

#include <serial/input.hpp>

namespace arraywire::detail {

// Calls onRun(p, count) for the next n elements of `width` bytes in the
// buffered input, in order, each run `count` whole elements at p: the
// elements lying in one piece, or one element that spans pieces, gathered
// into `spanning` (room for one element). Reads the input without consuming
// it. Precondition: n * width <= in.buffered(). Always inlined, so that a
// width known when compiled divides as a constant: a record's short arrays
// take this path once each.
template <class F>
[[gnu::always_inline]] inline void forEachRunOf(const serial::Input& in, std::size_t n,
                                                std::size_t width, std::byte* spanning, F&& onRun) {
  std::size_t gathered = 0;  // bytes of a spanning element found so far
  for (std::size_t k = 0; n > 0; ++k) {
    const std::span<const std::byte> piece = in.piece(k);
    const std::byte* p = piece.data();
    std::size_t size = piece.size();
    if (gathered > 0) {
      const std::size_t part = width - gathered < size ? width - gathered : size;
      std::memcpy(spanning + gathered, p, part);
      gathered += part;
      p += part;
      size -= part;
      if (gathered < width) continue;
      onRun(static_cast<const std::byte*>(spanning), std::size_t{1});
      gathered = 0;
      --n;
    }
    const std::size_t whole = n < size / width ? n : size / width;
    if (whole > 0) {
      onRun(p, whole);
      n -= whole;
      p += whole * width;
      size -= whole * width;
    }
    if (n > 0 && size > 0) {
      std::memcpy(spanning, p, size);
      gathered = size;
    }
  }
}

// forEachRunOf for elements of width W.
template <std::size_t W, class F>
void forEachRun(const serial::Input& in, std::size_t n, F&& onRun) {
  std::array<std::byte, W> spanning;
  forEachRunOf(in, n, W, spanning.data(), std::forward<F>(onRun));
}

}  // namespace arraywire::detail
