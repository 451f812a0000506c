// Memory of reads, as ratios reported in the counters (time is not the
// point here). BM_ChunkedDecodeAllocation<V>: bytes a decode fed in 64 KiB
// chunks allocates, over the array's own bytes (alloc_ratio, at most 1.1; the
// caller's chunks are made beforehand and not counted). BM_SampleAllocations:
// allocations and bytes of decoding 10k records of samples.hpp from one
// chunk, over those of the hand-written decoder (count_ratio and
// bytes_ratio, at most 1). BM_PendingRawPeak:
// the peak memory of a raw read of a bogus count fed 16 MiB in 1-byte chunks
// that the caller drops at once, over the bytes fed (peak_ratio, at most 2
// plus a constant). Replaces the global allocator, so it has a binary of its
// own.
#include <arraywire/serialize.hpp>
#include <arraywire/unsafe_serialize.hpp>

#include <cstdint>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>
#include <serial/serial.hpp>

#include <testsupport/allocation_meter.hpp>

#include "samples.hpp"

namespace {

constexpr std::size_t kCount = 1 << 20;

// Every kind, boxed arrays included, holds its elements as plain int32.
template <class V>
std::size_t ownBytes(const V& v) {
  return std::ranges::size(v) * sizeof(std::int32_t);
}

template <class V>
void BM_ChunkedDecodeAllocation(benchmark::State& state) {
  const std::vector<std::int32_t> values(kCount, 7);
  const serial::Bytes whole = serial::encode(values);
  constexpr std::size_t kChunk = 64 * 1024;
  std::vector<serial::Bytes> chunks;
  for (std::size_t at = 0; at < whole.size(); at += kChunk) {
    chunks.push_back(
        serial::Bytes::copy(whole.span().subspan(at, std::min(kChunk, whole.size() - at))));
  }
  double ratio = 0;
  for (auto _ : state) {
    const std::size_t before = allocation_meter::requestedBytes;
    auto result = serial::runGetPartial(serial::get<V>(), chunks.front());
    for (std::size_t i = 1; i <= chunks.size(); ++i) {
      auto* partial = std::get_if<serial::Partial<V>>(&result);
      if (partial == nullptr) break;
      result = std::move(*partial).feed(i < chunks.size() ? chunks[i] : serial::Bytes());
    }
    const V& v = std::get<serial::Done<V>>(result).value;
    ratio = static_cast<double>(allocation_meter::requestedBytes - before) /
            static_cast<double>(ownBytes(v));
  }
  state.counters["alloc_ratio"] = ratio;
}
BENCHMARK(BM_ChunkedDecodeAllocation<vec::storable::Vector<std::int32_t>>);
BENCHMARK(BM_ChunkedDecodeAllocation<vec::primitive::Vector<std::int32_t>>);
BENCHMARK(BM_ChunkedDecodeAllocation<vec::unboxed::Vector<std::int32_t>>);
BENCHMARK(BM_ChunkedDecodeAllocation<vec::boxed::Vector<std::int32_t>>);
BENCHMARK(BM_ChunkedDecodeAllocation<std::vector<std::int32_t>>);

// Allocations and bytes requested while `decode` runs.
template <class F>
std::pair<std::size_t, std::size_t> allocationsOf(F decode) {
  const std::size_t count = allocation_meter::allocations;
  const std::size_t bytes = allocation_meter::requestedBytes;
  decode();
  return {allocation_meter::allocations - count, allocation_meter::requestedBytes - bytes};
}

void BM_SampleAllocations(benchmark::State& state) {
  using arraywire_bench::Sample;
  const serial::Bytes input = serial::encode(arraywire_bench::samples());
  std::pair<std::size_t, std::size_t> ours, hand;
  for (auto _ : state) {
    ours = allocationsOf([&] {
      auto result = serial::runGet(serial::get<std::vector<Sample>>(), input);
      benchmark::DoNotOptimize(std::get<serial::Done<std::vector<Sample>>>(result).value.data());
    });
    hand = allocationsOf([&] {
      auto value = arraywire_bench::hand::decode(input.data(), input.size());
      benchmark::DoNotOptimize(value.data());
    });
  }
  state.counters["allocations"] = static_cast<double>(ours.first);
  state.counters["hand_allocations"] = static_cast<double>(hand.first);
  state.counters["count_ratio"] = static_cast<double>(ours.first) / static_cast<double>(hand.first);
  state.counters["bytes_ratio"] =
      static_cast<double>(ours.second) / static_cast<double>(hand.second);
}
BENCHMARK(BM_SampleAllocations)->Unit(benchmark::kMillisecond);

void BM_PendingRawPeak(benchmark::State& state) {
  constexpr std::size_t kFed = 16 << 20;
  serial::Builder bogus;
  serial::put(bogus, std::int64_t{1} << 40);
  const serial::Bytes count = bogus.toBytes();
  double ratio = 0;
  for (auto _ : state) {
    const std::size_t before = allocation_meter::live;
    allocation_meter::reset();
    auto result = serial::runGetPartial(arraywire::unsafeGetVector<std::uint8_t>(), count);
    const std::byte one{1};
    for (std::size_t i = 0; i < kFed; ++i) {
      auto& partial = std::get<serial::Partial<vec::storable::Vector<std::uint8_t>>>(result);
      result = std::move(partial).feed(serial::Bytes::copy(std::span(&one, 1)));
    }
    ratio = static_cast<double>(allocation_meter::peak - before) / static_cast<double>(kFed);
  }
  state.counters["peak_ratio"] = ratio;
}
BENCHMARK(BM_PendingRawPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
