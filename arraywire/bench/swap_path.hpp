// Benchmark helper: forces the byte-swap kernels' instruction set named by
// the environment variable SWAP_PATH (portable, ssse3 or avx2) before any
// benchmark runs, so that a benchmark without a variant per instruction set
// can still be read on each. Unset, the processor's best one runs.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <serial/detail/byte_swap.hpp>

namespace arraywire_bench {
namespace {

// Of internal linkage, so that each benchmark binary runs its initialiser.
[[maybe_unused]] const bool kSwapPathForced = [] {
  const char* wanted = std::getenv("SWAP_PATH");
  if (wanted == nullptr) return false;
  for (const serial::detail::SwapPath path : serial::detail::kSwapPaths) {
    if (std::strcmp(wanted, serial::detail::swapPathName(path)) == 0 &&
        serial::detail::forceSwapPath(path)) {
      return true;
    }
  }
  // A figure taken on another path than the one asked for would mislead.
  std::fprintf(stderr, "SWAP_PATH=%s: not an instruction set this processor runs\n", wanted);
  std::exit(2);
}();

}  // namespace
}  // namespace arraywire_bench
