// point of an optional, a pair and a map, and copoint of a pair, each beside
// the hand-written construction or access it must match.
#include <map>
#include <optional>
#include <utility>

#include <benchmark/benchmark.h>

#include <unitwrap/copointed.hpp>
#include <unitwrap/pointed.hpp>

namespace {

void BM_PointOptional(benchmark::State& state) {
  int x = 42;
  for (auto _ : state) {
    // Makes the compiler treat x as possibly changed on each pass, so it cannot fold the known 42
    // into the construction below.
    benchmark::DoNotOptimize(x);
    auto value = unitwrap::point<std::optional<int>>(x);
    // Counts as a use of the result; without it the whole construction could be removed as dead
    // code and the loop would time nothing.
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_PointOptional);

void BM_HandOptional(benchmark::State& state) {
  int x = 42;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    std::optional<int> value(x);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_HandOptional);

void BM_PointPair(benchmark::State& state) {
  int x = 42;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    auto value = unitwrap::point<std::pair<int, int>>(x);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_PointPair);

void BM_HandPair(benchmark::State& state) {
  int x = 42;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    // The 0 fills the component that does not carry the element, giving (0, 42) to set beside the
    // pair that point builds from x alone.
    std::pair<int, int> value(0, x);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_HandPair);

// The map is built and destroyed inside the timed loop, so its node's allocation and release count
// in the result, here and in BM_HandMap.
void BM_PointMap(benchmark::State& state) {
  int x = 42;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    auto value = unitwrap::point<std::map<int, int>>(x);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_PointMap);

void BM_HandMap(benchmark::State& state) {
  int x = 42;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    // One entry under key 0, so x = 42 gives {0: 42}.
    std::map<int, int> value{{0, x}};
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_HandMap);

void BM_CopointPair(benchmark::State& state) {
  std::pair<int, int> structure(1, 42);
  for (auto _ : state) {
    benchmark::DoNotOptimize(structure);
    // As structure is an lvalue, copoint returns a reference to its second component, and the int
    // copies 42 out of it, the same read as structure.second in BM_HandCopointPair.
    int value = unitwrap::copoint(structure);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_CopointPair);

void BM_HandCopointPair(benchmark::State& state) {
  std::pair<int, int> structure(1, 42);
  for (auto _ : state) {
    benchmark::DoNotOptimize(structure);
    int value = structure.second;
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_HandCopointPair);

}  // namespace
