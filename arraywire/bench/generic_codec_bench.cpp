// The generic codec of 1M 32-bit integers, and of 1M doubles, against
// hand-written big-endian loops, in this binary. Encoding:
// BM_EncodeToBytes<V> (encode, then the output as one block) should take at
// most 1.2 times BM_HandEncode<V>, a loop over the same array into a fresh
// block allocated as the builder allocates (std::vector is written as a span
// of its elements, as its codec writes it). Decoding from one chunk:
// BM_Decode<V> against BM_HandDecode<A> (1M int32, and 1M double for boxed
// arrays and std::vector), a loop into a fresh array. Both directions cycle
// through several placements of their input (see offsets.hpp).
// SWAP_PATH=portable|ssse3|avx2 reads them on one instruction set.
//
// Where a loop's code lies matters too: one encode loop, the same
// instructions at another address, measured 0.76x and 1.22x its baseline in
// two builds. Compare builds before believing a change in such a ratio
// (-Wa,-mbranches-within-32B-boundaries in CMAKE_CXX_FLAGS pins down one
// cause of it).
#include <arraywire/serialize.hpp>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>
#include <retain/shared.hpp>
#include <serial/serial.hpp>

#include "offsets.hpp"
#include "swap_path.hpp"

namespace {

using arraywire_bench::kPlacements;
using arraywire_bench::placed;

constexpr std::size_t kCount = 1 << 20;

template <class A>
constexpr std::size_t kBytes = 8 + kCount * sizeof(A);

// Encoding reads an array and writes a fresh block: which of them the loop
// runs slower for depends on where the two lie modulo 4096. So both the
// codec and the hand loop cycle through the same views of kCount elements,
// each starting 520 bytes further into one larger array.
template <class V>
struct Sources {
  using A = typename V::value_type;
  static constexpr std::size_t kStep = 520 / sizeof(A);
  V whole;
  std::vector<V> views;
  Sources() : whole(wholeArray()) {
    for (std::size_t k = 0; k < kPlacements; ++k)
      views.push_back(whole.basicUnsafeSlice(kStep * k, kCount));
  }
  static V wholeArray() {
    std::vector<A> xs(kCount + kStep * kPlacements);
    std::iota(xs.begin(), xs.end(), A(-1000));
    return vec::fromRange<V>(xs);
  }
};

// std::vector is written as a span of its elements; views of one larger
// vector play the part of the array views.
template <class A>
struct Sources<std::vector<A>> {
  static constexpr std::size_t kStep = 520 / sizeof(A);
  std::vector<A> whole = std::vector<A>(kCount + kStep * kPlacements, A(5));
  std::vector<std::span<const A>> views;
  Sources() {
    for (std::size_t k = 0; k < kPlacements; ++k)
      views.emplace_back(whole.data() + kStep * k, kCount);
  }
};

template <class V>
auto elementAt(const V& v, std::size_t i) {
  if constexpr (requires { v.basicUnsafeIndexM(i); }) {
    return v.basicUnsafeIndexM(i);
  } else {
    return v[i];
  }
}

template <class V>
void BM_HandEncode(benchmark::State& state) {
  using A = typename V::value_type;
  using Bits = std::conditional_t<sizeof(A) == 4, std::uint32_t, std::uint64_t>;
  const Sources<V> sources;
  std::size_t k = 0;
  for (auto _ : state) {
    const auto& v = sources.views[k++ % kPlacements];
    const retain::ByteBlock block = retain::ByteBlock::allocate(kBytes<A>);
    std::byte* p = block.bytes;
    const std::uint64_t count = __builtin_bswap64(kCount);
    std::memcpy(p, &count, 8);
    for (std::size_t i = 0; i < kCount; ++i) {
      Bits x = std::bit_cast<Bits>(elementAt(v, i));
      if constexpr (sizeof(A) == 4) {
        x = __builtin_bswap32(x);
      } else {
        x = __builtin_bswap64(x);
      }
      std::memcpy(p + 8 + sizeof(A) * i, &x, sizeof(A));
    }
    benchmark::DoNotOptimize(block.bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes<A>));
}

template <class V>
void BM_EncodeToBytes(benchmark::State& state) {
  using A = typename V::value_type;
  const Sources<V> sources;
  std::size_t k = 0;
  for (auto _ : state) {
    const auto& v = sources.views[k++ % kPlacements];
    serial::Builder out;
    if constexpr (std::same_as<V, std::vector<A>>) {
      arraywire::genericPutVector(out, v);
    } else {
      serial::put(out, v);
    }
    const serial::Bytes bytes = out.toBytes();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes<A>));
}

// How a decode's input lies against the array it writes, modulo 4096,
// moves this loop by up to 1.5x, and where each kind's allocator puts that
// array is beyond the benchmark's control: the decode benchmarks average
// over this many placements of their input, 136 bytes apart.
constexpr std::size_t kDecodePlacements = 32;

// The encoded array of kCount elements of A, placed kDecodePlacements times.
template <class A>
std::vector<serial::Bytes> decodeInputs() {
  std::vector<A> xs(kCount);
  for (std::size_t i = 0; i < kCount; ++i) xs[i] = static_cast<A>(i) - 1000;
  return placed(serial::encode(xs).span(), kDecodePlacements);
}

template <class A>
void BM_HandDecode(benchmark::State& state) {
  using Bits = std::conditional_t<sizeof(A) == 4, std::uint32_t, std::uint64_t>;
  const std::vector<serial::Bytes> inputs = decodeInputs<A>();
  std::size_t k = 0;
  for (auto _ : state) {
    const std::byte* p = inputs[k++ % kDecodePlacements].data();
    std::uint64_t count;
    std::memcpy(&count, p, 8);
    const auto n = static_cast<std::size_t>(__builtin_bswap64(count));
    std::unique_ptr<A[]> out = std::make_unique_for_overwrite<A[]>(n);
    for (std::size_t i = 0; i < n; ++i) {
      Bits x;
      std::memcpy(&x, p + 8 + sizeof(A) * i, sizeof(A));
      if constexpr (sizeof(A) == 4) {
        x = __builtin_bswap32(x);
      } else {
        x = __builtin_bswap64(x);
      }
      out[i] = std::bit_cast<A>(x);
    }
    benchmark::DoNotOptimize(out.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(inputs[0].size()));
}
BENCHMARK(BM_HandDecode<std::int32_t>);

template <class V>
void BM_Decode(benchmark::State& state) {
  const std::vector<serial::Bytes> inputs = decodeInputs<typename V::value_type>();
  std::size_t k = 0;
  for (auto _ : state) {
    auto result = serial::runGet(serial::get<V>(), inputs[k++ % kDecodePlacements]);
    benchmark::DoNotOptimize(&std::get<serial::Done<V>>(result).value);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(inputs[0].size()));
}

#define ARRAYWIRE_CODEC_BENCH(V)  \
  BENCHMARK(BM_HandEncode<V>);    \
  BENCHMARK(BM_EncodeToBytes<V>); \
  BENCHMARK(BM_Decode<V>)

ARRAYWIRE_CODEC_BENCH(vec::storable::Vector<std::int32_t>);
ARRAYWIRE_CODEC_BENCH(vec::primitive::Vector<std::int32_t>);
ARRAYWIRE_CODEC_BENCH(vec::unboxed::Vector<std::int32_t>);
ARRAYWIRE_CODEC_BENCH(vec::boxed::Vector<std::int32_t>);
ARRAYWIRE_CODEC_BENCH(std::vector<std::int32_t>);

// Doubles: encoding for every kind, decoding for boxed arrays and
// std::vector, against BM_HandDecode<double>.
#define ARRAYWIRE_ENCODE_BENCH(V) \
  BENCHMARK(BM_HandEncode<V>);    \
  BENCHMARK(BM_EncodeToBytes<V>)

ARRAYWIRE_ENCODE_BENCH(vec::storable::Vector<double>);
ARRAYWIRE_ENCODE_BENCH(vec::primitive::Vector<double>);
ARRAYWIRE_ENCODE_BENCH(vec::unboxed::Vector<double>);
ARRAYWIRE_ENCODE_BENCH(vec::boxed::Vector<double>);
ARRAYWIRE_ENCODE_BENCH(std::vector<double>);
BENCHMARK(BM_HandDecode<double>);
BENCHMARK(BM_Decode<vec::boxed::Vector<double>>);
BENCHMARK(BM_Decode<std::vector<double>>);

}  // namespace
