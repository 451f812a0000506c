// The portable kernels: scalar loops that compilers may vectorise for the
// target they were built for, and nothing more.
#include <cstddef>

#include <serial/detail/byte_swap.hpp>

#include "byte_swap_kernels.hpp"

namespace serial::detail {

namespace {

template <std::size_t W>
void reverseRun(std::byte* __restrict dst, const std::byte* __restrict src,
                std::size_t n) noexcept {
  for (std::size_t i = 0; i < n; ++i) reverseField<W>(dst + i * W, src + i * W);
}

}  // namespace

void shuffleBytewise(std::byte* dst, const std::byte* src, std::size_t bytes,
                     const ShuffleMask& mask) noexcept {
  std::size_t block = 0;
  for (; block + 16 <= bytes; block += 16) {
    for (std::size_t k = 0; k < 16; ++k) dst[block + k] = src[block + mask[k]];
  }
  // Whole records remain, and the mask keeps each byte within its record.
  for (std::size_t k = 0; block + k < bytes; ++k) dst[block + k] = src[block + mask[k]];
}

const SwapKernels kPortableKernels = {SwapPath::portable, reverseRun<2>, reverseRun<4>,
                                      reverseRun<8>, shuffleBytewise};

}  // namespace serial::detail
