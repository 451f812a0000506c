// byte_swap_kernels.hpp: the kernels behind serial/detail/byte_swap.hpp, one table per instruction
// set.
#pragma once

#include <cstddef>

#include <serial/detail/byte_swap.hpp>

namespace serial::detail {

using ReverseKernel = void (*)(std::byte* dst, const std::byte* src, std::size_t n) noexcept;
using ShuffleKernel = void (*)(std::byte* dst, const std::byte* src, std::size_t bytes,
                               const ShuffleMask& mask) noexcept;

struct SwapKernels {
  SwapPath path;
  ReverseKernel reverse2;
  ReverseKernel reverse4;
  ReverseKernel reverse8;
  ShuffleKernel shuffle;
};

// Byte by byte: the portable shuffle, and the vector kernels' way with runs
// shorter than one vector.
void shuffleBytewise(std::byte* dst, const std::byte* src, std::size_t bytes,
                     const ShuffleMask& mask) noexcept;

extern const SwapKernels kPortableKernels;
#if defined(__x86_64__)
extern const SwapKernels kSsse3Kernels;
extern const SwapKernels kAvx2Kernels;
#endif

}  // namespace serial::detail
