// Byte-swapping runs of fixed-width elements against memory bandwidth, in
// this binary: every benchmark writes a fresh block, as a decode writes a
// fresh array, and is read against BM_Memcpy/B, a memcpy of the same B
// bytes into a fresh block of the same size.
//
// - BM_Run<W>/PATH/n: serial's kernels on n elements of W bytes, each
//   instruction set forced in turn (those this processor lacks are left
//   out); BM_Records<...>/PATH/n: n records of the given field widths,
//   {4, 4} being a two-int32 Point, whose figure should equal BM_Run<4> of
//   2n, and {8, 4, 2, 1, 1} a record shuffled per 16-byte block.
// - BM_CodecDecode/n and BM_CodecEncode/n: the codec's std::vector<int32_t>
//   as it stands, for comparison with the kernels.
//
// Inputs cycle through copies at several offsets within a page (see
// offsets.hpp); the 64 MiB ones through fewer, to keep the binary's memory
// in bounds.
#include <arraywire/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>
#include <serial/detail/byte_swap.hpp>
#include <serial/serial.hpp>

#include "offsets.hpp"

namespace {

using serial::detail::SwapPath;

constexpr std::size_t kMillion = std::size_t{1} << 20;
constexpr std::size_t kLarge = std::size_t{16} << 20;

std::size_t placementsFor(std::size_t bytes) {
  return bytes > (std::size_t{8} << 20) ? 2 : arraywire_bench::kPlacements;
}

// `bytes` bytes of varied values, placed; made once per size.
const std::vector<serial::Bytes>& placedBytes(std::size_t bytes) {
  static std::map<std::size_t, std::vector<serial::Bytes>> inputs;
  auto [at, made] = inputs.try_emplace(bytes);
  if (made) {
    std::vector<std::byte> data(bytes);
    for (std::size_t i = 0; i < bytes; ++i) data[i] = std::byte(i * 2654435761u >> 13);
    at->second = arraywire_bench::placed(data, placementsFor(bytes));
  }
  return at->second;
}

// Runs convert(dst, src) from each placed input in turn into a fresh block
// of `bytes` bytes.
template <class Convert>
void intoFreshBlocks(benchmark::State& state, std::size_t bytes, Convert convert) {
  const std::vector<serial::Bytes>& inputs = placedBytes(bytes);
  std::size_t k = 0;
  for (auto _ : state) {
    const std::byte* src = inputs[k++ % inputs.size()].data();
    const std::unique_ptr<std::byte[]> block = std::make_unique_for_overwrite<std::byte[]>(bytes);
    convert(block.get(), src);
    benchmark::DoNotOptimize(block.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void BM_Memcpy(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  intoFreshBlocks(state, bytes,
                  [bytes](std::byte* dst, const std::byte* src) { std::memcpy(dst, src, bytes); });
}
BENCHMARK(BM_Memcpy)
    ->Arg(2 * kMillion)
    ->Arg(4 * kMillion)
    ->Arg(8 * kMillion)
    ->Arg(16 * kMillion)
    ->Arg(4 * kLarge);

template <std::size_t W>
void runOf(benchmark::State& state, SwapPath path, std::size_t n) {
  serial::detail::forceSwapPath(path);
  intoFreshBlocks(state, n * W, [n](std::byte* dst, const std::byte* src) {
    serial::detail::bigEndianRun<W>(dst, src, n);
  });
}

template <std::size_t... Widths>
void recordsOf(benchmark::State& state, SwapPath path, std::size_t n) {
  serial::detail::forceSwapPath(path);
  intoFreshBlocks(state, n * (Widths + ...), [n](std::byte* dst, const std::byte* src) {
    serial::detail::bigEndianRecords<Widths...>(dst, src, n);
  });
}

// One benchmark per supported instruction set.
template <class F>
void perPath(const std::string& name, std::size_t n, F f) {
  for (const SwapPath path : serial::detail::kSwapPaths) {
    if (!serial::detail::swapPathSupported(path)) continue;
    const std::string full =
        name + "/" + serial::detail::swapPathName(path) + "/" + std::to_string(n);
    benchmark::RegisterBenchmark(full.c_str(), f, path, n);
  }
}

[[maybe_unused]] const bool registered = [] {
  perPath("BM_Run<2>", kMillion, runOf<2>);
  perPath("BM_Run<4>", kMillion, runOf<4>);
  perPath("BM_Run<8>", kMillion, runOf<8>);
  perPath("BM_Run<4>", 2 * kMillion, runOf<4>);
  perPath("BM_Run<4>", kLarge, runOf<4>);
  perPath("BM_Records<4,4>", kMillion, recordsOf<4, 4>);
  perPath("BM_Records<8,4,2,1,1>", kMillion, recordsOf<8, 4, 2, 1, 1>);
  // Serial's own choice again for whatever runs after.
  serial::detail::forceSwapPath(serial::detail::bestSwapPath());
  return true;
}();

void BM_CodecDecode(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<std::int32_t> xs(n);
  std::iota(xs.begin(), xs.end(), -1000);
  const std::vector<serial::Bytes> inputs =
      arraywire_bench::placed(serial::encode(xs).span(), placementsFor(n * 4));
  std::size_t k = 0;
  for (auto _ : state) {
    auto result =
        serial::runGet(serial::get<std::vector<std::int32_t>>(), inputs[k++ % inputs.size()]);
    benchmark::DoNotOptimize(std::get<serial::Done<std::vector<std::int32_t>>>(result).value);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(n * 4));
}
BENCHMARK(BM_CodecDecode)->Arg(kMillion)->Arg(kLarge);

// Writes a std::vector as its codec does, through a span of its elements,
// from views of one larger vector, each starting 520 bytes further in, as the
// placed inputs do.
void BM_CodecEncode(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::size_t placements = placementsFor(n * 4);
  std::vector<std::int32_t> whole(n + 130 * placements);
  std::iota(whole.begin(), whole.end(), -1000);
  std::size_t k = 0;
  for (auto _ : state) {
    const std::span<const std::int32_t> v(whole.data() + 130 * (k++ % placements), n);
    serial::Builder out;
    arraywire::genericPutVector(out, v);
    const serial::Bytes bytes = out.toBytes();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(n * 4));
}
BENCHMARK(BM_CodecEncode)->Arg(kMillion)->Arg(kLarge);

}  // namespace
