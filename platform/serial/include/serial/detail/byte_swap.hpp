// serial/detail/byte_swap.hpp: bulk conversion of fixed-width runs between host order and
// big-endian.
// Internal: not part of the public interface.
//
// Every function copies from `src` to `dst`, which must not overlap and may lie at any address,
// converting each element (each field of each record) between host order and big-endian; the
// conversion is its own inverse, so one call serves encoding and decoding alike. The runs go
// through kernels chosen once per process for the processor at hand (SSSE3 or AVX2 byte shuffles
// on x86-64, a portable loop elsewhere); a big-endian host and one-byte elements copy.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace serial::detail {

// Out of line, through the active kernels: n elements of 2, 4 or 8 bytes,
// each byte-reversed.
void reverseRun2(std::byte* dst, const std::byte* src, std::size_t n) noexcept;
void reverseRun4(std::byte* dst, const std::byte* src, std::size_t n) noexcept;
void reverseRun8(std::byte* dst, const std::byte* src, std::size_t n) noexcept;

// Byte i of every 16-byte block of the output is byte mask[i] of the same
// block of the input.
using ShuffleMask = std::array<std::uint8_t, 16>;

// Out of line, through the active kernels: `bytes` bytes of records whose
// size divides 16, each record's bytes permuted by `mask`, which must keep
// every byte within its record (so that a final partial block still holds
// whole records only).
void shuffleRecords(std::byte* dst, const std::byte* src, std::size_t bytes,
                    const ShuffleMask& mask) noexcept;

// The widths of the scalars the kernels convert.
constexpr bool isScalarWidth(std::size_t width) noexcept {
  return width == 1 || width == 2 || width == 4 || width == 8;
}

// One field of W bytes, byte-reversed.
template <std::size_t W>
requires(isScalarWidth(W)) void reverseField(std::byte* dst, const std::byte* src) noexcept {
  if constexpr (W == 1) {
    *dst = *src;
  } else {
    using U = std::conditional_t<W == 2, std::uint16_t,
                                 std::conditional_t<W == 4, std::uint32_t, std::uint64_t>>;
    U v;
    std::memcpy(&v, src, W);
    if constexpr (W == 2) {
      v = __builtin_bswap16(v);
    } else if constexpr (W == 4) {
      v = __builtin_bswap32(v);
    } else {
      v = __builtin_bswap64(v);
    }
    std::memcpy(dst, &v, W);
  }
}

// n elements of W bytes each.
template <std::size_t W>
requires(isScalarWidth(W)) void bigEndianRun(std::byte* dst, const std::byte* src,
                                             std::size_t n) noexcept {
  if (n == 0) return;
  if constexpr (W == 1 || std::endian::native == std::endian::big) {
    std::memcpy(dst, src, n * W);
  } else if constexpr (W == 2) {
    reverseRun2(dst, src, n);
  } else if constexpr (W == 4) {
    reverseRun4(dst, src, n);
  } else {
    reverseRun8(dst, src, n);
  }
}

// The mask that reverses each field of records laid out back to back, the
// fields Widths... bytes wide. Precondition: the record's size divides 16.
template <std::size_t... Widths>
constexpr ShuffleMask recordMask() noexcept {
  constexpr std::size_t size = (Widths + ...);
  ShuffleMask mask{};
  for (std::size_t record = 0; record < 16; record += size) {
    std::size_t at = record;
    for (const std::size_t width : {Widths...}) {
      for (std::size_t k = 0; k < width; ++k)
        mask[at + k] = static_cast<std::uint8_t>(at + width - 1 - k);
      at += width;
    }
  }
  return mask;
}

// n records, each its fields Widths... back to back with no padding. Fields of one width are a run
// of that width; a record whose size divides 16 is shuffled per block; any other goes field by
// field.
template <std::size_t... Widths>
requires(sizeof...(Widths) != 0 &&
         (isScalarWidth(Widths) && ...)) void bigEndianRecords(std::byte* dst, const std::byte* src,
                                                               std::size_t n) noexcept {
  constexpr std::size_t first = std::array{Widths...}[0];
  constexpr std::size_t size = (Widths + ...);
  if constexpr (((Widths == first) && ...)) {
    bigEndianRun<first>(dst, src, n * sizeof...(Widths));
  } else if constexpr (std::endian::native == std::endian::big) {
    if (n != 0) std::memcpy(dst, src, n * size);
  } else if constexpr (16 % size == 0) {
    static constexpr ShuffleMask mask = recordMask<Widths...>();
    if (n != 0) shuffleRecords(dst, src, n * size, mask);
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t at = i * size;
      ((reverseField<Widths>(dst + at, src + at), at += Widths), ...);
    }
  }
}

// For tests and benchmarks: the kernels' instruction sets, and forcing one.

enum class SwapPath : std::uint8_t { portable, ssse3, avx2 };

inline constexpr std::array kSwapPaths = {SwapPath::portable, SwapPath::ssse3, SwapPath::avx2};

const char* swapPathName(SwapPath path) noexcept;
// Whether this build and this processor can run `path`.
bool swapPathSupported(SwapPath path) noexcept;
// The best supported path: the one chosen unless another is forced.
SwapPath bestSwapPath() noexcept;
SwapPath activeSwapPath() noexcept;
// Makes `path` the active one for the whole process, when supported;
// returns whether it is. A conversion running meanwhile in another thread
// finishes on either path, with the same bytes.
bool forceSwapPath(SwapPath path) noexcept;

}  // namespace serial::detail
