// Derived records against baselines in this binary.
//
// A record of two int32 fields against the int32 codec over the same bytes
// and a hand-written decoder of them: for 1M points,
//   BM_DecodePoints <= 1.2 x BM_DecodeInts (2M int32 from the same element
//     bytes, under a count of 2M), and about 0.95 x BM_HandDecodePoints (a
//     loop into a fresh array, not zero-filled first);
//   BM_DecodePointsChunked/65536 <= 1.2 x BM_DecodePoints;
//   BM_EncodePoints <= 1.2 x BM_EncodeInts (the same values as 2M int32).
// Both sides cycle through the same placements of their input (see
// offsets.hpp).
//
// A record of a string, an optional, a vector and a map (samples.hpp), 10k
// of them in a std::vector, against the hand-written codec of the same
// bytes: BM_DecodeSamples <= 1.1 x BM_HandDecodeSamples, BM_EncodeSamples
// <= 1.0 x BM_HandEncodeSamples. Both decoders cycle through the same
// placements; every codec's round trip is checked before the first run.
#include <arraywire/serialize.hpp>
#include <serial/fields.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>
#include <serial/serial.hpp>

#include "offsets.hpp"
#include "samples.hpp"

namespace {

struct Point {
  std::int32_t x;
  std::int32_t y;
};

}  // namespace

template <>
struct serial::SerializeImpl<Point> : serial::Fields<Point> {};

namespace {

using arraywire_bench::kPlacements;
using arraywire_bench::placed;

constexpr std::size_t kPoints = 1 << 20;
// Views of the encode sources start this many int32 further each: 520 bytes.
constexpr std::size_t kShift = 130;

std::vector<std::int32_t> values(std::size_t n) {
  std::vector<std::int32_t> xs(n);
  for (std::size_t i = 0; i < n; ++i) xs[i] = static_cast<std::int32_t>(i * 2654435761u);
  return xs;
}

std::vector<Point> pointsOf(const std::vector<std::int32_t>& xs) {
  std::vector<Point> points(xs.size() / 2);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {xs[2 * i], xs[2 * i + 1]};
  return points;
}

const std::vector<serial::Bytes>& pointInputs() {
  static const std::vector<serial::Bytes> inputs =
      placed(serial::encode(pointsOf(values(2 * kPoints))).span());
  return inputs;
}

// The points' bytes under a count of 2M.
const std::vector<serial::Bytes>& intInputs() {
  static const std::vector<serial::Bytes> inputs = [] {
    std::vector<std::byte> bytes(pointInputs()[0].span().begin(), pointInputs()[0].span().end());
    const std::uint64_t count = __builtin_bswap64(2 * kPoints);
    std::memcpy(bytes.data(), &count, 8);
    return placed(bytes);
  }();
  return inputs;
}

template <class V>
void decode(benchmark::State& state, const std::vector<serial::Bytes>& inputs) {
  std::size_t k = 0;
  for (auto _ : state) {
    auto result = serial::runGet(serial::get<V>(), inputs[k++ % kPlacements]);
    benchmark::DoNotOptimize(std::get<serial::Done<V>>(result).value.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(inputs[0].size()));
}

void BM_DecodeInts(benchmark::State& state) {
  decode<std::vector<std::int32_t>>(state, intInputs());
}
void BM_DecodePoints(benchmark::State& state) { decode<std::vector<Point>>(state, pointInputs()); }

void BM_HandDecodePoints(benchmark::State& state) {
  const std::vector<serial::Bytes>& inputs = pointInputs();
  std::size_t k = 0;
  for (auto _ : state) {
    const std::byte* p = inputs[k++ % kPlacements].data();
    std::uint64_t count;
    std::memcpy(&count, p, 8);
    const auto n = static_cast<std::size_t>(__builtin_bswap64(count));
    std::unique_ptr<Point[]> out = std::make_unique_for_overwrite<Point[]>(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint32_t xy[2];
      std::memcpy(xy, p + 8 + 8 * i, 8);
      out[i] = {static_cast<std::int32_t>(__builtin_bswap32(xy[0])),
                static_cast<std::int32_t>(__builtin_bswap32(xy[1]))};
    }
    benchmark::DoNotOptimize(out.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(inputs[0].size()));
}

void BM_DecodePointsChunked(benchmark::State& state) {
  using V = std::vector<Point>;
  const auto chunkSize = static_cast<std::size_t>(state.range(0));
  const std::size_t size = pointInputs()[0].size();
  const auto inputs = arraywire_bench::chunked(pointInputs(), chunkSize);
  std::size_t k = 0;
  for (auto _ : state) {
    auto result = serial::runGetChunks(serial::get<V>(), inputs[k++ % kPlacements]);
    benchmark::DoNotOptimize(std::get<serial::Done<V>>(result).value.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// Encodes views of one larger array, each starting kShift int32 further.
template <class T>
void encode(benchmark::State& state, const std::vector<T>& whole, std::size_t n,
            std::size_t shift) {
  std::size_t k = 0;
  for (auto _ : state) {
    const std::span<const T> view(whole.data() + shift * (k++ % kPlacements), n);
    serial::Builder out;
    arraywire::genericPutVector(out, view);
    benchmark::DoNotOptimize(out.toBytes().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(8 + n * sizeof(T)));
}

void BM_EncodeInts(benchmark::State& state) {
  static const std::vector<std::int32_t> whole = values(2 * kPoints + kShift * kPlacements);
  encode(state, whole, 2 * kPoints, kShift);
}
void BM_EncodePoints(benchmark::State& state) {
  static const std::vector<Point> whole = pointsOf(values(2 * kPoints + kShift * kPlacements));
  encode(state, whole, kPoints, kShift / 2);
}

using arraywire_bench::Sample;

// The samples' bytes, placed, once both codecs are seen to agree on them.
const std::vector<serial::Bytes>& sampleInputs() {
  static const std::vector<serial::Bytes> inputs = [] {
    namespace hand = arraywire_bench::hand;
    const std::vector<Sample> values = arraywire_bench::samples();
    const serial::Bytes ours = serial::encode(values);
    const std::vector<std::byte> theirs = hand::encode(values);
    const auto decoded = serial::runGet(serial::get<std::vector<Sample>>(), ours);
    const auto* done = std::get_if<serial::Done<std::vector<Sample>>>(&decoded);
    if (!(ours == serial::Bytes::copy(theirs)) || done == nullptr || done->value != values ||
        hand::decode(ours.data(), ours.size()) != values) {
      std::fputs("samples: the codec and the hand-written code disagree\n", stderr);
      std::abort();
    }
    return placed(ours.span());
  }();
  return inputs;
}

void BM_HandDecodeSamples(benchmark::State& state) {
  const auto& inputs = sampleInputs();
  std::size_t k = 0;
  for (auto _ : state) {
    const serial::Bytes& input = inputs[k++ % kPlacements];
    std::vector<Sample> value = arraywire_bench::hand::decode(input.data(), input.size());
    benchmark::DoNotOptimize(value.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(inputs[0].size()));
}

void BM_DecodeSamples(benchmark::State& state) {
  decode<std::vector<Sample>>(state, sampleInputs());
}

void BM_DecodeSamplesChunked(benchmark::State& state) {
  using V = std::vector<Sample>;
  const auto inputs =
      arraywire_bench::chunked(sampleInputs(), static_cast<std::size_t>(state.range(0)));
  std::size_t k = 0;
  for (auto _ : state) {
    auto result = serial::runGetChunks(serial::get<V>(), inputs[k++ % kPlacements]);
    benchmark::DoNotOptimize(std::get<serial::Done<V>>(result).value.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sampleInputs()[0].size()));
}

void BM_HandEncodeSamples(benchmark::State& state) {
  sampleInputs();
  const std::vector<Sample> values = arraywire_bench::samples();
  for (auto _ : state) {
    const std::vector<std::byte> bytes = arraywire_bench::hand::encode(values);
    benchmark::DoNotOptimize(bytes.data());
  }
}

void BM_EncodeSamples(benchmark::State& state) {
  sampleInputs();
  const std::vector<Sample> values = arraywire_bench::samples();
  for (auto _ : state) {
    const serial::Bytes bytes = serial::encode(values);
    benchmark::DoNotOptimize(bytes.data());
  }
}

BENCHMARK(BM_DecodeInts);
BENCHMARK(BM_DecodePoints);
BENCHMARK(BM_HandDecodePoints);
BENCHMARK(BM_DecodePointsChunked)->Arg(64 << 10);
BENCHMARK(BM_EncodeInts);
BENCHMARK(BM_EncodePoints);
BENCHMARK(BM_HandDecodeSamples);
BENCHMARK(BM_DecodeSamples);
BENCHMARK(BM_DecodeSamplesChunked)->Arg(100)->Arg(4 << 10)->Arg(64 << 10);
BENCHMARK(BM_HandEncodeSamples);
BENCHMARK(BM_EncodeSamples);

}  // namespace
