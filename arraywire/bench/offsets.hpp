// Benchmark helper: copies of one input placed at several offsets within a
// page, so that a loop cycling through them averages over how its input
// lies against its output modulo 4096 bytes. A byte-swap loop over a few MiB
// runs up to twice as slow when its loads alias its recent stores in the low
// twelve address bits ("4K aliasing"); comparing runs that happen to sit at
// different offsets would measure that, not the code.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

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
    std::shared_ptr<std::byte[]> block(
        static_cast<std::byte*>(::operator new[](bytes.size() + shift, std::align_val_t{4096})),
        [](std::byte* p) { ::operator delete[](p, std::align_val_t{4096}); });
    std::memcpy(block.get() + shift, bytes.data(), bytes.size());
    const std::byte* data = block.get() + shift;
    copies.emplace_back(std::move(block), data, bytes.size());
  }
  return copies;
}

}  // namespace arraywire_bench
