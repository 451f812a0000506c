// Benchmark helper: copies of one input placed at several offsets within a
// page, so that a loop cycling through them averages over how its input
// lies against its output modulo 4096 bytes. A byte-swap loop over a few MiB
// runs up to twice as slow when its loads alias its recent stores in the low
// twelve address bits ("4K aliasing"); comparing runs that happen to sit at
// different offsets would measure that, not the code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

#include <retain/shared.hpp>
#include <serial/bytes.hpp>

namespace arraywire_bench {

inline constexpr std::size_t kPlacements = 8;

// `bytes` copied to `count` blocks, starting 0, s, 2s, ... bytes (modulo
// 4096) into a page-aligned allocation, s being 4096 / count + 8: 520 for
// the default 8 copies.
inline std::vector<serial::Bytes> placed(std::span<const std::byte> bytes,
                                         std::size_t count = kPlacements) {
  const std::size_t step = 4096 / count + 8;
  std::vector<serial::Bytes> copies;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t shift = k * step % 4096;
    retain::ByteBlock block = retain::ByteBlock::allocate(bytes.size() + shift, 4096);
    std::byte* data = block.bytes + shift;
    std::memcpy(data, bytes.data(), bytes.size());
    copies.emplace_back(std::move(block.keeper), data, bytes.size());
  }
  return copies;
}

// Each of `copies` cut into chunks of `chunkSize` bytes (the last one
// shorter). A copy's chunks lie back to back in memory, as blocks allocated
// one after another do, but each is a chunk of its own for the reader.
inline std::vector<std::vector<serial::Bytes>> chunked(const std::vector<serial::Bytes>& copies,
                                                       std::size_t chunkSize) {
  std::vector<std::vector<serial::Bytes>> inputs(copies.size());
  for (std::size_t k = 0; k < copies.size(); ++k) {
    const std::size_t size = copies[k].size();
    for (std::size_t at = 0; at < size; at += chunkSize) {
      inputs[k].push_back(copies[k].slice(at, std::min(chunkSize, size - at)));
    }
  }
  return inputs;
}

}  // namespace arraywire_bench
