// Raw codec of storable arrays of 1 KiB, 1 MiB and 64 MiB from one chunk:
// neither direction copies a long array, so the time per operation should
// not grow with the size. BM_Memcpy of the same bytes shows what a copy costs:
// BM_RawDecode/1024 should take at most 3 times BM_Memcpy/1024. An encode
// that ends in one block of output, BM_RawEncodeToBytes/1024, should take at
// most twice BM_AllocateAndCopy/1024 (a fresh shared block, as the builder's
// output is, the bytes copied in).
#include <arraywire/unsafe_serialize.hpp>

#include <cstdint>
#include <cstring>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>
#include <retain/shared.hpp>
#include <serial/serial.hpp>

namespace {

using Ints = vec::storable::Vector<std::int32_t>;

Ints sample(std::size_t bytes) {
  return vec::fromRange<Ints>(std::vector<std::int32_t>(bytes / sizeof(std::int32_t), 7));
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1 << 10)->Arg(1 << 20)->Arg(64 << 20); }

void BM_Memcpy(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  std::vector<std::byte> from(bytes, std::byte{1}), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy)->Apply(sizes);

void BM_RawEncode(benchmark::State& state) {
  const Ints v = sample(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    serial::Builder out;
    arraywire::unsafePutVector(out, v);
    benchmark::DoNotOptimize(out.available());
  }
}
BENCHMARK(BM_RawEncode)->Apply(sizes);

void BM_AllocateAndCopy(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  const std::vector<std::byte> from(bytes, std::byte{1});
  for (auto _ : state) {
    // Allocated as a builder allocates its output block: shared.
    const retain::ByteBlock to = retain::ByteBlock::allocate(8 + bytes);
    std::memcpy(to.bytes + 8, from.data(), bytes);
    benchmark::DoNotOptimize(to.bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AllocateAndCopy)->Arg(1 << 10);

void BM_RawEncodeToBytes(benchmark::State& state) {
  const Ints v = sample(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    serial::Builder out;
    arraywire::unsafePutVector(out, v);
    const serial::Bytes bytes = out.toBytes();
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_RawEncodeToBytes)->Arg(1 << 10);

void BM_RawDecode(benchmark::State& state) {
  serial::Builder out;
  arraywire::unsafePutVector(out, sample(static_cast<std::size_t>(state.range(0))));
  const serial::Bytes input = out.toBytes();
  for (auto _ : state) {
    auto result = serial::runGet(arraywire::unsafeGetVector<std::int32_t>(), input);
    benchmark::DoNotOptimize(std::get<serial::Done<Ints>>(result).value.basicLength());
  }
}
BENCHMARK(BM_RawDecode)->Apply(sizes);

}  // namespace
