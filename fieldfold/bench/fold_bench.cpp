// Folding 64 records of eight numeric fields: algebra::mconcat of the wrapped
// records and fieldfold::gmconcat of the plain ones, against the same right
// fold written out by hand (ratios Mconcat / HandWritten and
// Gmconcat / HandWritten).
#include <fieldfold/generic.hpp>

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

struct Stats {
  algebra::Sum<std::int64_t> total;
  algebra::Sum<std::int32_t> count;
  algebra::Max<std::int32_t> peak;
  algebra::Min<std::int32_t> low;
  algebra::Max<double> slowest;
  algebra::Min<double> fastest;
  algebra::Sum<double> seconds;
  algebra::Product<std::int64_t> scale;
};

using Wrapped = fieldfold::GenericSemigroupMonoid<Stats>;

constexpr int kRecords = 64;

std::vector<Stats> samples() {
  std::vector<Stats> xs;
  for (int i = 0; i < kRecords; ++i) {
    xs.push_back(
        {{i}, {1}, {i * 7 % 13}, {i * 5 % 11}, {i * 0.25}, {i * 0.5}, {i * 0.125}, {i % 3 + 1}});
  }
  return xs;
}

// Each fold is a function of its own, as a fold over a caller's range is:
// inlined into the timing loop, its accumulator would be the escaped result
// object, which the compiler then stores to on every step for some of the
// three and not for others.

// x1 <> (x2 <> (... <> (xn <> identity))), each step building the record
// from its fields' combines.
[[gnu::noinline]] Stats handWritten(const std::vector<Stats>& xs) {
  using algebra::combine;
  using algebra::mempty;
  Stats acc{mempty<algebra::Sum<std::int64_t>>(), mempty<algebra::Sum<std::int32_t>>(),
            mempty<algebra::Max<std::int32_t>>(), mempty<algebra::Min<std::int32_t>>(),
            mempty<algebra::Max<double>>(),       mempty<algebra::Min<double>>(),
            mempty<algebra::Sum<double>>(),       mempty<algebra::Product<std::int64_t>>()};
  for (auto it = xs.rbegin(); it != xs.rend(); ++it) {
    acc = Stats{combine(it->total, acc.total),     combine(it->count, acc.count),
                combine(it->peak, acc.peak),       combine(it->low, acc.low),
                combine(it->slowest, acc.slowest), combine(it->fastest, acc.fastest),
                combine(it->seconds, acc.seconds), combine(it->scale, acc.scale)};
  }
  return acc;
}

[[gnu::noinline]] Stats generic(const std::vector<Stats>& xs) { return fieldfold::gmconcat(xs); }

[[gnu::noinline]] Wrapped wrapped(const std::vector<Wrapped>& xs) { return algebra::mconcat(xs); }

template <class Record>
void run(benchmark::State& state, const std::vector<Record>& xs,
         Record (*fold)(const std::vector<Record>&)) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(xs.data());
    Record result = fold(xs);
    benchmark::DoNotOptimize(result);
  }
}

void HandWritten(benchmark::State& state) { run<Stats>(state, samples(), handWritten); }

void Gmconcat(benchmark::State& state) { run<Stats>(state, samples(), generic); }

void Mconcat(benchmark::State& state) {
  std::vector<Wrapped> xs;
  for (const Stats& x : samples()) {
    xs.push_back(Wrapped{x});
  }
  run(state, xs, wrapped);
}

BENCHMARK(HandWritten);
BENCHMARK(Gmconcat);
BENCHMARK(Mconcat);

}  // namespace
