// Choosing the byte-swap kernels: once per process, on first use, the best
// the processor runs; tests and benchmarks may force another.
#include <serial/detail/byte_swap.hpp>

#include <atomic>
#include <cstddef>

#include "byte_swap_kernels.hpp"

namespace serial::detail {

namespace {

const SwapKernels* kernelsFor(SwapPath path) noexcept {
  switch (path) {
    case SwapPath::portable:
      return &kPortableKernels;
#if defined(__x86_64__)
    case SwapPath::ssse3:
      // Called before any constructor has run, the feature checks need it.
      __builtin_cpu_init();
      return __builtin_cpu_supports("ssse3") ? &kSsse3Kernels : nullptr;
    case SwapPath::avx2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2") ? &kAvx2Kernels : nullptr;
#else
    case SwapPath::ssse3:
    case SwapPath::avx2:
      return nullptr;
#endif
  }
  return nullptr;
}

// Null until first use. The tables are constants, so a relaxed load sees a
// whole one.
std::atomic<const SwapKernels*> active{nullptr};

const SwapKernels& activeKernels() noexcept {
  const SwapKernels* kernels = active.load(std::memory_order_relaxed);
  if (kernels == nullptr) [[unlikely]] {
    kernels = kernelsFor(bestSwapPath());
    active.store(kernels, std::memory_order_relaxed);
  }
  return *kernels;
}

}  // namespace

void reverseRun2(std::byte* dst, const std::byte* src, std::size_t n) noexcept {
  activeKernels().reverse2(dst, src, n);
}
void reverseRun4(std::byte* dst, const std::byte* src, std::size_t n) noexcept {
  activeKernels().reverse4(dst, src, n);
}
void reverseRun8(std::byte* dst, const std::byte* src, std::size_t n) noexcept {
  activeKernels().reverse8(dst, src, n);
}
void shuffleRecords(std::byte* dst, const std::byte* src, std::size_t bytes,
                    const ShuffleMask& mask) noexcept {
  activeKernels().shuffle(dst, src, bytes, mask);
}

const char* swapPathName(SwapPath path) noexcept {
  switch (path) {
    case SwapPath::portable:
      return "portable";
    case SwapPath::ssse3:
      return "ssse3";
    case SwapPath::avx2:
      return "avx2";
  }
  return "unknown";
}

bool swapPathSupported(SwapPath path) noexcept { return kernelsFor(path) != nullptr; }

SwapPath bestSwapPath() noexcept {
  SwapPath best = SwapPath::portable;
  for (const SwapPath path : kSwapPaths) {
    if (swapPathSupported(path)) best = path;
  }
  return best;
}

SwapPath activeSwapPath() noexcept { return activeKernels().path; }

bool forceSwapPath(SwapPath path) noexcept {
  const SwapKernels* kernels = kernelsFor(path);
  if (kernels == nullptr) return false;
  active.store(kernels, std::memory_order_relaxed);
  return true;
}

}  // namespace serial::detail
