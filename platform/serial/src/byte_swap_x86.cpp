// The x86-64 kernels: byte shuffles (pshufb) over 16 bytes with SSSE3 and
// 32 with AVX2. Each function carries its own target, so the library needs
// no -m flag and runs on any x86-64; the dispatcher calls one only on a
// processor that has its instructions.
#if defined(__x86_64__)

#include <immintrin.h>

#include <cstddef>

#include <serial/detail/byte_swap.hpp>

#include "byte_swap_kernels.hpp"

namespace serial::detail {

namespace {

constexpr ShuffleMask kReverse2 = recordMask<2>();
constexpr ShuffleMask kReverse4 = recordMask<4>();
constexpr ShuffleMask kReverse8 = recordMask<8>();

// Unaligned loads and stores only: the runs lie wherever the input and the
// array put them.
[[gnu::target("ssse3")]] inline __m128i load128(const std::byte* p) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i_u*>(p));
}
[[gnu::target("ssse3")]] inline void store128(std::byte* p, __m128i x) noexcept {
  _mm_storeu_si128(reinterpret_cast<__m128i_u*>(p), x);
}
[[gnu::target("ssse3")]] inline void shuffle16(std::byte* dst, const std::byte* src,
                                               __m128i mask) noexcept {
  store128(dst, _mm_shuffle_epi8(load128(src), mask));
}
[[gnu::target("avx2")]] inline void shuffle32(std::byte* dst, const std::byte* src,
                                              __m256i mask) noexcept {
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i_u*>(src));
  _mm256_storeu_si256(reinterpret_cast<__m256i_u*>(dst), _mm256_shuffle_epi8(x, mask));
}

// The last block of a run that does not end on a block boundary is the one
// ending at the run's end: it starts a whole number of records in (the
// record size divides 16), so the mask still fits, and the bytes it writes
// again get the same values, as dst and src do not overlap.

[[gnu::target("ssse3")]] void shuffleSsse3(std::byte* dst, const std::byte* src, std::size_t bytes,
                                           const ShuffleMask& mask) noexcept {
  if (bytes < 16) {
    shuffleBytewise(dst, src, bytes, mask);
    return;
  }
  const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i_u*>(mask.data()));
  std::size_t i = 0;
  for (; i + 64 <= bytes; i += 64) {
    shuffle16(dst + i, src + i, m);
    shuffle16(dst + i + 16, src + i + 16, m);
    shuffle16(dst + i + 32, src + i + 32, m);
    shuffle16(dst + i + 48, src + i + 48, m);
  }
  for (; i + 16 <= bytes; i += 16) shuffle16(dst + i, src + i, m);
  if (i < bytes) shuffle16(dst + bytes - 16, src + bytes - 16, m);
}

[[gnu::target("avx2")]] void shuffleAvx2(std::byte* dst, const std::byte* src, std::size_t bytes,
                                         const ShuffleMask& mask) noexcept {
  if (bytes < 16) {
    shuffleBytewise(dst, src, bytes, mask);
    return;
  }
  const __m128i m128 = _mm_loadu_si128(reinterpret_cast<const __m128i_u*>(mask.data()));
  if (bytes < 32) {
    shuffle16(dst, src, m128);
    shuffle16(dst + bytes - 16, src + bytes - 16, m128);
    return;
  }
  // vpshufb permutes within each 16-byte lane: the same mask in both.
  const __m256i m = _mm256_broadcastsi128_si256(m128);
  std::size_t i = 0;
  for (; i + 128 <= bytes; i += 128) {
    shuffle32(dst + i, src + i, m);
    shuffle32(dst + i + 32, src + i + 32, m);
    shuffle32(dst + i + 64, src + i + 64, m);
    shuffle32(dst + i + 96, src + i + 96, m);
  }
  for (; i + 32 <= bytes; i += 32) shuffle32(dst + i, src + i, m);
  if (i < bytes) shuffle32(dst + bytes - 32, src + bytes - 32, m);
}

template <ShuffleKernel Shuffle, std::size_t W, const ShuffleMask& Mask>
void reverseWith(std::byte* dst, const std::byte* src, std::size_t n) noexcept {
  Shuffle(dst, src, n * W, Mask);
}

}  // namespace

const SwapKernels kSsse3Kernels = {SwapPath::ssse3, reverseWith<shuffleSsse3, 2, kReverse2>,
                                   reverseWith<shuffleSsse3, 4, kReverse4>,
                                   reverseWith<shuffleSsse3, 8, kReverse8>, shuffleSsse3};

const SwapKernels kAvx2Kernels = {SwapPath::avx2, reverseWith<shuffleAvx2, 2, kReverse2>,
                                  reverseWith<shuffleAvx2, 4, kReverse4>,
                                  reverseWith<shuffleAvx2, 8, kReverse8>, shuffleAvx2};

}  // namespace serial::detail

#endif
