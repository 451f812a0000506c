// The portable kernels: scalar loops that compilers may vectorise for the
// target they were built for, and nothing more.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <serial/detail/byte_swap.hpp>

#include "byte_swap_kernels.hpp"

namespace serial::detail {

namespace {

template <class U>
U reversed(U v) noexcept {
  if constexpr (sizeof(U) == 2) {
    return __builtin_bswap16(v);
  } else if constexpr (sizeof(U) == 4) {
    return __builtin_bswap32(v);
  } else {
    return __builtin_bswap64(v);
  }
}

template <class U>
void reverseRun(std::byte* __restrict dst, const std::byte* __restrict src,
                std::size_t n) noexcept {
  for (std::size_t i = 0; i < n; ++i) {
    U v;
    std::memcpy(&v, src + i * sizeof(U), sizeof(U));
    v = reversed(v);
    std::memcpy(dst + i * sizeof(U), &v, sizeof(U));
  }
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

const SwapKernels kPortableKernels = {SwapPath::portable, reverseRun<std::uint16_t>,
                                      reverseRun<std::uint32_t>, reverseRun<std::uint64_t>,
                                      shuffleBytewise};

}  // namespace serial::detail
