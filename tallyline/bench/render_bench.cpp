// Rendering an 80-column defStyle line mid-progress, against a baseline that
// only builds an 80-character string. Global operator new is replaced in this
// binary (allocation_count.cpp) to count the allocations of each render.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <string>

#include <tallyline/progress_bar.hpp>

#include "allocation_count.hpp"

namespace {

// Allocations per iteration, over the timed loop.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state)
      : state_(state), start_(tallyline::bench::allocationCount()) {}
  ~AllocationCounter() {
    const auto made = static_cast<double>(tallyline::bench::allocationCount() - start_);
    state_.counters["allocs_per_iter"] = made / static_cast<double>(state_.iterations());
  }
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

 private:
  benchmark::State& state_;
  std::size_t start_;
};

void BM_Build80CharString(benchmark::State& state) {
  char fill = '=';
  const AllocationCounter counter(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(fill);
    std::string line(80, fill);
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_Build80CharString);

void BM_RenderDefStyle80(benchmark::State& state) {
  using namespace std::chrono_literals;
  tallyline::Style<> style = tallyline::defStyle;
  style.styleWidth = tallyline::ConstantWidth{80};
  const tallyline::Progress<> progress{37, 100, {}};
  const tallyline::Timestamp start{std::chrono::seconds{1'700'000'000}};
  const tallyline::Timing timing{start, start + 12s};
  const AllocationCounter counter(state);
  for (auto _ : state) {
    std::string line = tallyline::renderProgressBar(style, progress, timing);
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_RenderDefStyle80);

}  // namespace
