// Byte-swapping runs of fixed-width elements against memory bandwidth, in
// this binary, each instruction set forced in turn (those this processor
// lacks are left out): PATH in a name is portable, ssse3 or avx2. Every
// benchmark writes a fresh block, as a decode writes a fresh array, and is
// read against a memcpy of the same bytes into a fresh block of the same
// size:
//
// - BM_Run<W>/PATH/n: serial's kernels on n elements of W bytes, and
//   BM_Records<...>/PATH/n on n records of the given field widths ({8, 4, 2,
//   1, 1} shuffled per 16-byte block), against BM_Memcpy/B.
// - BM_Decode<V>/PATH/n: the codec's decode of V from one chunk, against
//   BM_Memcpy/B of its element bytes (B = n * element size): <= 1.3x for
//   1M elements of 16, 32 and 64 bits, <= 1.15x for 16M int32, and
//   std::vector<Point> (two int32) of 1M as std::vector<int32> of 2M.
// - BM_DecodeChunked<V>/PATH/n/chunk: the same bytes fed in chunks of
//   `chunk` bytes, against BM_Decode<V>/PATH/n: <= 1.2x.
// - BM_Encode<V>/PATH/n: the codec's encode of a V into one block, against
//   BM_EncodeMemcpy<V>/n, a memcpy from the same array views into a block
//   allocated as the builder allocates: <= 1.3x, 1.15x for 16M int32.
//
// Decode inputs cycle through copies at several offsets within a page, and
// encodes through views starting 520 bytes further each (see offsets.hpp);
// the 64 MiB ones through fewer, to keep the binary's memory in bounds.
#include <arraywire/serialize.hpp>
#include <serial/fields.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>
#include <retain/shared.hpp>
#include <serial/detail/byte_swap.hpp>
#include <serial/serial.hpp>

#include "offsets.hpp"

namespace {

struct Point {
  std::int32_t x;
  std::int32_t y;
};

}  // namespace

template <>
struct serial::SerializeImpl<Point> : serial::Fields<Point> {};

namespace {

using serial::detail::SwapPath;

constexpr std::size_t kMillion = std::size_t{1} << 20;
constexpr std::size_t kLarge = std::size_t{16} << 20;

std::size_t placementsFor(std::size_t bytes) {
  return bytes > (std::size_t{8} << 20) ? 2 : arraywire_bench::kPlacements;
}

// Made once per key and kept: inputs shared by the benchmarks of all paths.
template <class Key, class Make>
const auto& cached(const Key& key, Make make) {
  static std::map<Key, decltype(make())> made;
  auto [at, fresh] = made.try_emplace(key);
  if (fresh) at->second = make();
  return at->second;
}

// `bytes` bytes of varied values, placed.
const std::vector<serial::Bytes>& placedBytes(std::size_t bytes) {
  return cached(bytes, [bytes] {
    std::vector<std::byte> data(bytes);
    for (std::size_t i = 0; i < bytes; ++i) data[i] = std::byte(i * 2654435761u >> 13);
    return arraywire_bench::placed(data, placementsFor(bytes));
  });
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

// Names for the codec benchmarks.
template <class A>
const char* elementName() {
  if constexpr (std::is_same_v<A, std::int16_t>) return "int16";
  if constexpr (std::is_same_v<A, std::int32_t>) return "int32";
  if constexpr (std::is_same_v<A, double>) return "double";
  if constexpr (std::is_same_v<A, Point>) return "Point";
}

template <class V>
struct Kind;
template <class A>
struct Kind<vec::storable::Vector<A>> {
  static constexpr const char* name = "storable";
};
template <class A>
struct Kind<vec::primitive::Vector<A>> {
  static constexpr const char* name = "primitive";
};
template <class A>
struct Kind<vec::unboxed::Vector<A>> {
  static constexpr const char* name = "unboxed";
};
template <class A>
struct Kind<vec::boxed::Vector<A>> {
  static constexpr const char* name = "boxed";
};
template <class A>
struct Kind<std::vector<A>> {
  static constexpr const char* name = "std::vector";
};

template <class V>
std::string kindName() {
  return std::string(Kind<V>::name) + "<" + elementName<typename V::value_type>() + ">";
}

template <class A>
A valueAt(std::size_t i) {
  if constexpr (std::is_same_v<A, Point>) {
    return {static_cast<std::int32_t>(i * 2654435761u), static_cast<std::int32_t>(i)};
  } else {
    return static_cast<A>(i * 2654435761u);
  }
}

template <class A>
std::vector<A> valuesOf(std::size_t n) {
  std::vector<A> xs(n);
  for (std::size_t i = 0; i < n; ++i) xs[i] = valueAt<A>(i);
  return xs;
}

// The encoded array of n elements of A, placed.
template <class A>
const std::vector<serial::Bytes>& decodeInputs(std::size_t n) {
  return cached(n, [n] {
    return arraywire_bench::placed(serial::encode(valuesOf<A>(n)).span(),
                                   placementsFor(n * sizeof(A)));
  });
}

template <class V>
std::size_t lengthOf(const V& v) {
  return std::ranges::size(v);
}

template <class V>
void decodeOf(benchmark::State& state, SwapPath path, std::size_t n) {
  serial::detail::forceSwapPath(path);
  const std::vector<serial::Bytes>& inputs = decodeInputs<typename V::value_type>(n);
  std::size_t k = 0;
  for (auto _ : state) {
    auto result = serial::runGet(serial::get<V>(), inputs[k++ % inputs.size()]);
    benchmark::DoNotOptimize(lengthOf(std::get<serial::Done<V>>(result).value));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(inputs[0].size()));
}

template <class V>
void decodeChunkedOf(benchmark::State& state, SwapPath path, std::size_t n, std::size_t chunk) {
  serial::detail::forceSwapPath(path);
  const auto inputs = arraywire_bench::chunked(decodeInputs<typename V::value_type>(n), chunk);
  std::size_t k = 0;
  for (auto _ : state) {
    auto result = serial::runGetChunks(serial::get<V>(), inputs[k++ % inputs.size()]);
    benchmark::DoNotOptimize(lengthOf(std::get<serial::Done<V>>(result).value));
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(8 + n * sizeof(typename V::value_type)));
}

// Views of n elements of one larger array of kind V, each starting 520
// bytes further in; a std::vector's are spans, as its codec writes it.
template <class V>
struct Sources {
  using A = typename V::value_type;
  static constexpr std::size_t kStep = 520 / sizeof(A);
  using View = std::conditional_t<std::is_same_v<V, std::vector<A>>, std::span<const A>, V>;

  V whole;
  std::vector<View> views;

  explicit Sources(std::size_t n) : whole(wholeArray(n + kStep * placementsFor(n * sizeof(A)))) {
    for (std::size_t k = 0; k < placementsFor(n * sizeof(A)); ++k) {
      if constexpr (std::is_same_v<View, V>) {
        views.push_back(whole.basicUnsafeSlice(kStep * k, n));
      } else {
        views.emplace_back(whole.data() + kStep * k, n);
      }
    }
  }
  static V wholeArray(std::size_t n) {
    if constexpr (std::is_same_v<V, std::vector<A>>) {
      return valuesOf<A>(n);
    } else {
      return vec::fromRange<V>(valuesOf<A>(n));
    }
  }
};

template <class View>
const std::byte* bytesOf(const View& v) {
  if constexpr (requires { v.data(); }) {
    return reinterpret_cast<const std::byte*>(v.data());
  } else {
    return reinterpret_cast<const std::byte*>(v.contiguous()->data());
  }
}

template <class V>
void encodeMemcpyOf(benchmark::State& state, std::size_t n) {
  const Sources<V> sources(n);
  const std::size_t bytes = n * sizeof(typename V::value_type);
  std::size_t k = 0;
  for (auto _ : state) {
    const auto& v = sources.views[k++ % sources.views.size()];
    const retain::ByteBlock block = retain::ByteBlock::allocate(8 + bytes);
    std::memcpy(block.bytes + 8, bytesOf(v), bytes);
    benchmark::DoNotOptimize(block.bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(8 + bytes));
}

template <class V>
void encodeOf(benchmark::State& state, SwapPath path, std::size_t n) {
  serial::detail::forceSwapPath(path);
  const Sources<V> sources(n);
  std::size_t k = 0;
  for (auto _ : state) {
    const auto& v = sources.views[k++ % sources.views.size()];
    serial::Builder out;
    if constexpr (std::is_same_v<V, std::vector<typename V::value_type>>) {
      arraywire::genericPutVector(out, v);
    } else {
      serial::put(out, v);
    }
    const serial::Bytes bytes = out.toBytes();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(8 + n * sizeof(typename V::value_type)));
}

// One benchmark per supported instruction set.
template <class F, class... Args>
void perPath(const std::string& name, F f, Args... args) {
  for (const SwapPath path : serial::detail::kSwapPaths) {
    if (!serial::detail::swapPathSupported(path)) continue;
    std::string full = name + "/" + serial::detail::swapPathName(path);
    // Appended apart: GCC 12 takes "/" + std::to_string(...) for an
    // overlapping copy.
    ((full += '/', full += std::to_string(args)), ...);
    benchmark::RegisterBenchmark(full.c_str(), f, path, args...);
  }
}

template <class V>
void codecBenchmarks(std::size_t n) {
  const std::string kind = kindName<V>();
  perPath("BM_Decode<" + kind + ">", decodeOf<V>, n);
  benchmark::RegisterBenchmark(("BM_EncodeMemcpy<" + kind + ">/" + std::to_string(n)).c_str(),
                               encodeMemcpyOf<V>, n);
  perPath("BM_Encode<" + kind + ">", encodeOf<V>, n);
}

template <class V>
void chunkedBenchmarks(std::size_t n, std::size_t chunk) {
  perPath("BM_Decode<" + kindName<V>() + ">", decodeOf<V>, n);
  perPath("BM_DecodeChunked<" + kindName<V>() + ">", decodeChunkedOf<V>, n, chunk);
}

// f.template operator()<V>() for each kind V of elements A.
template <class A, class F>
void forEachKind(F f) {
  f.template operator()<vec::storable::Vector<A>>();
  f.template operator()<vec::primitive::Vector<A>>();
  f.template operator()<vec::unboxed::Vector<A>>();
  f.template operator()<vec::boxed::Vector<A>>();
  f.template operator()<std::vector<A>>();
}

[[maybe_unused]] const bool registered = [] {
  perPath("BM_Run<2>", runOf<2>, kMillion);
  perPath("BM_Run<4>", runOf<4>, kMillion);
  perPath("BM_Run<8>", runOf<8>, kMillion);
  perPath("BM_Run<4>", runOf<4>, 2 * kMillion);
  perPath("BM_Run<4>", runOf<4>, kLarge);
  perPath("BM_Records<4,4>", recordsOf<4, 4>, kMillion);
  perPath("BM_Records<8,4,2,1,1>", recordsOf<8, 4, 2, 1, 1>, kMillion);
  const auto codec = [](std::size_t n) { return [n]<class V>() { codecBenchmarks<V>(n); }; };
  forEachKind<std::int16_t>(codec(kMillion));
  forEachKind<std::int32_t>(codec(kMillion));
  forEachKind<double>(codec(kMillion));
  forEachKind<std::int32_t>(codec(kLarge));
  codecBenchmarks<std::vector<std::int32_t>>(2 * kMillion);
  codecBenchmarks<std::vector<Point>>(kMillion);
  codecBenchmarks<vec::storable::Vector<Point>>(kMillion);
  codecBenchmarks<vec::boxed::Vector<Point>>(kMillion);
  // Three chunks of 1K doubles (the fixed cost of a chunked read), and 1M
  // int32 in chunks.
  forEachKind<double>([]<class V>() { chunkedBenchmarks<V>(1 << 10, 4 << 10); });
  forEachKind<std::int32_t>([]<class V>() {
    perPath("BM_DecodeChunked<" + kindName<V>() + ">", decodeChunkedOf<V>, kMillion, 64 << 10);
  });
  return true;
}();

}  // namespace
