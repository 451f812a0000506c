// Generic codec of 1M 32-bit integers against memcpy of the same bytes.
// Compare bytes_per_second of each case with BM_Memcpy.
#include <arraywire/serialize.hpp>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>
#include <serial/serial.hpp>

namespace {

constexpr std::size_t kCount = 1 << 20;
constexpr std::size_t kBytes = 8 + kCount * sizeof(std::int32_t);

template <class V>
V sample() {
  std::vector<std::int32_t> xs(kCount);
  std::iota(xs.begin(), xs.end(), -1000);
  return vec::fromRange<V>(xs);
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<std::byte> from(kBytes, std::byte{1}), to(kBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_Memcpy);

template <class V>
void BM_Encode(benchmark::State& state) {
  const V v = sample<V>();
  for (auto _ : state) {
    serial::Builder out;
    serial::put(out, v);
    benchmark::DoNotOptimize(out.available());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_Encode<vec::storable::Vector<std::int32_t>>);
BENCHMARK(BM_Encode<vec::primitive::Vector<std::int32_t>>);
BENCHMARK(BM_Encode<vec::unboxed::Vector<std::int32_t>>);
BENCHMARK(BM_Encode<vec::boxed::Vector<std::int32_t>>);

template <class V>
void BM_DecodeOneChunk(benchmark::State& state) {
  const serial::Bytes input = serial::encode(sample<V>());
  for (auto _ : state) {
    auto result = serial::runGet(serial::get<V>(), input);
    benchmark::DoNotOptimize(std::get<serial::Done<V>>(result).value.basicLength());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_DecodeOneChunk<vec::storable::Vector<std::int32_t>>);
BENCHMARK(BM_DecodeOneChunk<vec::primitive::Vector<std::int32_t>>);
BENCHMARK(BM_DecodeOneChunk<vec::unboxed::Vector<std::int32_t>>);
BENCHMARK(BM_DecodeOneChunk<vec::boxed::Vector<std::int32_t>>);

// The same input handed in as separate 64 KiB chunks.
template <class V>
void BM_DecodeChunked(benchmark::State& state) {
  const auto chunkSize = static_cast<std::size_t>(state.range(0));
  const serial::Bytes whole = serial::encode(sample<V>());
  std::vector<serial::Bytes> chunks;
  for (std::size_t at = 0; at < whole.size(); at += chunkSize) {
    chunks.push_back(
        serial::Bytes::copy(whole.span().subspan(at, std::min(chunkSize, whole.size() - at))));
  }
  for (auto _ : state) {
    auto result = serial::runGetPartial(serial::get<V>(), chunks.front());
    for (std::size_t i = 1; i <= chunks.size(); ++i) {
      auto* partial = std::get_if<serial::Partial<V>>(&result);
      if (partial == nullptr) break;
      result = std::move(*partial).feed(i < chunks.size() ? chunks[i] : serial::Bytes());
    }
    benchmark::DoNotOptimize(std::get<serial::Done<V>>(result).value.basicLength());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_DecodeChunked<vec::storable::Vector<std::int32_t>>)->Arg(64 * 1024)->Arg(4 * 1024);
BENCHMARK(BM_DecodeChunked<vec::boxed::Vector<std::int32_t>>)->Arg(64 * 1024);

}  // namespace
