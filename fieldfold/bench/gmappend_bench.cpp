// gmappend on an 8-field record against the same combine written out by
// hand; the two should take the same time (ratio Generic / HandWritten).
#include <fieldfold/generic.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

namespace {

struct Row {
  algebra::Sum<std::int64_t> total;
  algebra::Max<std::int32_t> peak;
  algebra::Min<double> low;
  algebra::Product<std::int32_t> scale;
  std::string name;
  std::string note;
  std::optional<algebra::Sum<std::int32_t>> bonus;
  std::optional<std::string> label;
};

Row handWritten(const Row& x, const Row& y) {
  using algebra::combine;
  return Row{combine(x.total, y.total), combine(x.peak, y.peak),  combine(x.low, y.low),
             combine(x.scale, y.scale), combine(x.name, y.name),  combine(x.note, y.note),
             combine(x.bonus, y.bonus), combine(x.label, y.label)};
}

// Short texts stay in the strings' inline buffers, so no allocation hides the
// per-field overhead; long ones allocate as real data would.
Row sample(std::size_t textLength, int seed) {
  const std::string text(textLength, static_cast<char>('a' + seed));
  return Row{
      {seed}, {seed * 3}, {seed * 0.5}, {seed + 1}, text, text, algebra::Sum<std::int32_t>{seed},
      text};
}

template <Row (*Combine)(const Row&, const Row&)>
void run(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  Row x = sample(length, 1);
  Row y = sample(length, 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    Row result = Combine(x, y);
    benchmark::DoNotOptimize(result);
  }
}

Row generic(const Row& x, const Row& y) { return fieldfold::gmappend(x, y); }

void HandWritten(benchmark::State& state) { run<handWritten>(state); }
void Generic(benchmark::State& state) { run<generic>(state); }

BENCHMARK(HandWritten)->Arg(3)->Arg(40);
BENCHMARK(Generic)->Arg(3)->Arg(40);

}  // namespace
