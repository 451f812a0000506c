// An update that does not draw, against its floor: one wall-clock read plus
// one uncontended lock and unlock. Single-threaded and with 8 threads on one
// bar (the baseline's threads each lock their own mutex).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <mutex>
#include <ostream>
#include <streambuf>

#include <tallyline/progress_bar.hpp>

namespace {

// Swallows whatever it is given; only the first render reaches it.
class DiscardBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
};

// Rate 0 and a total no update reaches: no update ever draws.
const tallyline::ProgressBar<>& quietBar() {
  static DiscardBuffer buffer;
  static std::ostream stream(&buffer);
  static const tallyline::ProgressBar<> bar = tallyline::hNewProgressBar(
      stream, tallyline::defStyle, 0,
      tallyline::Progress<>{0, std::numeric_limits<std::int64_t>::max(), {}});
  return bar;
}

void BM_BaselineClockAndUncontendedLock(benchmark::State& state) {
  std::mutex mutex;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::chrono::system_clock::now());
    mutex.lock();
    benchmark::ClobberMemory();
    mutex.unlock();
  }
}
BENCHMARK(BM_BaselineClockAndUncontendedLock);
BENCHMARK(BM_BaselineClockAndUncontendedLock)->Threads(8)->UseRealTime();

// Not the baseline: the floor of any design with one lock per bar, for
// reading the 8-thread figure (all threads take the same mutex).
void BM_ReferenceClockAndSharedLock(benchmark::State& state) {
  static std::mutex mutex;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::chrono::system_clock::now());
    mutex.lock();
    benchmark::ClobberMemory();
    mutex.unlock();
  }
}
BENCHMARK(BM_ReferenceClockAndSharedLock)->Threads(8)->UseRealTime();

void BM_IncProgressWithoutDraw(benchmark::State& state) {
  const tallyline::ProgressBar<>& bar = quietBar();
  for (auto _ : state) tallyline::incProgress(bar, 1);
}
BENCHMARK(BM_IncProgressWithoutDraw);
BENCHMARK(BM_IncProgressWithoutDraw)->Threads(8)->UseRealTime();

}  // namespace
