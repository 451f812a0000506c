// Decoding arrays fed in chunks against decoding the same bytes from one
// chunk, in this binary: for each kind, element type and length,
// BM_Chunked<V>/n/chunk should take at most 1.2 times BM_OneChunk<V>/n.
// Both cycle through the same copies of their input at several page offsets
// (see offsets.hpp), the chunks being slices of them made beforehand: how an
// input's pages lie in the caches moves a 1K decode by up to 1.5x, so two
// runs over different copies would compare their memory, not the code.
// SWAP_PATH=portable|ssse3|avx2 reads them on one instruction set.
#include <arraywire/serialize.hpp>

#include <cstdint>
#include <map>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>
#include <serial/serial.hpp>

#include "offsets.hpp"
#include "swap_path.hpp"

namespace {

using arraywire_bench::kPlacements;
using arraywire_bench::placed;

// The encoded array of n values of V's element type, placed kPlacements
// times; made once per type and length and shared by both benchmarks.
template <class V>
const std::vector<serial::Bytes>& placedInput(std::size_t n) {
  static std::map<std::size_t, std::vector<serial::Bytes>> inputs;
  auto [at, made] = inputs.try_emplace(n);
  if (made) {
    using A = typename V::value_type;
    std::vector<A> xs(n);
    for (std::size_t i = 0; i < n; ++i) xs[i] = static_cast<A>(i * 2654435761u);
    at->second = placed(serial::encode(xs).span());
  }
  return at->second;
}

template <class V>
std::size_t lengthOf(const V& v) {
  return std::ranges::size(v);
}

template <class V>
void BM_OneChunk(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<serial::Bytes>& inputs = placedInput<V>(n);
  std::size_t k = 0;
  for (auto _ : state) {
    auto result = serial::runGet(serial::get<V>(), inputs[k++ % kPlacements]);
    benchmark::DoNotOptimize(lengthOf(std::get<serial::Done<V>>(result).value));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(inputs[0].size()));
}

template <class V>
void BM_Chunked(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto chunkSize = static_cast<std::size_t>(state.range(1));
  const std::vector<serial::Bytes>& copies = placedInput<V>(n);
  const std::size_t size = copies[0].size();
  const auto inputs = arraywire_bench::chunked(copies, chunkSize);
  std::size_t k = 0;
  for (auto _ : state) {
    auto result = serial::runGetChunks(serial::get<V>(), inputs[k++ % kPlacements]);
    benchmark::DoNotOptimize(lengthOf(std::get<serial::Done<V>>(result).value));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void lengths(benchmark::internal::Benchmark* b) { b->Arg(1 << 10)->Arg(1 << 20)->Arg(1 << 24); }
void lengthsAndChunks(benchmark::internal::Benchmark* b) {
  for (const std::int64_t n : {1 << 10, 1 << 20, 1 << 24}) {
    for (const std::int64_t chunk : {4 << 10, 64 << 10, 1 << 20}) b->Args({n, chunk});
  }
}

#define ARRAYWIRE_DECODE_BENCH(V)            \
  BENCHMARK(BM_OneChunk<V>)->Apply(lengths); \
  BENCHMARK(BM_Chunked<V>)->Apply(lengthsAndChunks)

ARRAYWIRE_DECODE_BENCH(vec::storable::Vector<std::int32_t>);
ARRAYWIRE_DECODE_BENCH(vec::primitive::Vector<std::int32_t>);
ARRAYWIRE_DECODE_BENCH(vec::unboxed::Vector<std::int32_t>);
ARRAYWIRE_DECODE_BENCH(vec::boxed::Vector<std::int32_t>);
ARRAYWIRE_DECODE_BENCH(std::vector<std::int32_t>);
ARRAYWIRE_DECODE_BENCH(vec::storable::Vector<double>);
ARRAYWIRE_DECODE_BENCH(vec::primitive::Vector<double>);
ARRAYWIRE_DECODE_BENCH(vec::unboxed::Vector<double>);
ARRAYWIRE_DECODE_BENCH(vec::boxed::Vector<double>);
ARRAYWIRE_DECODE_BENCH(std::vector<double>);

}  // namespace
