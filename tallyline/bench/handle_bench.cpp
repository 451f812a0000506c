// An update that does not draw, against its floor: one wall-clock read plus
// one uncontended lock and unlock single-threaded (the baseline's threads
// each lock their own mutex), and one wall-clock read plus one lock that all
// 8 threads share with 8 threads on one bar; for a bar of its own, a
// console's bar, and a console's bar while its tick runs; and setMessage on
// a bar that does not draw, against the same floor. Then updates that draw,
// which must allocate at most once each (global operator new is counted,
// allocation_count.cpp).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>

#include <tallyline/tallyline.hpp>

#include "allocation_count.hpp"

namespace {

// Swallows whatever it is given; only the first render reaches it.
class DiscardBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
};

std::ostream& discardStream() {
  static DiscardBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

constexpr tallyline::Progress<> kNeverComplete{0, std::numeric_limits<std::int64_t>::max(), {}};
constexpr double kEveryUpdate = std::numeric_limits<double>::infinity();

// Rate 0 and a total no update reaches: no update ever draws.
const tallyline::ProgressBar<>& quietBar() {
  static const tallyline::ProgressBar<> bar =
      tallyline::hNewProgressBar(discardStream(), tallyline::defStyle, 0, kNeverComplete);
  return bar;
}

const tallyline::ProgressBar<>& quietConsoleBar() {
  static const tallyline::Console console(discardStream());
  static const tallyline::ProgressBar<> bar =
      console.newProgressBar(tallyline::defStyle, 0, kNeverComplete);
  return bar;
}

// The same on a console whose thread ticks every millisecond: each tick
// takes the bar's lock too (and finds nothing due).
const tallyline::ProgressBar<>& quietTickingConsoleBar() {
  using namespace std::chrono_literals;
  static const tallyline::Console console(discardStream(), {.tickInterval = 1ms});
  static const tallyline::ProgressBar<> bar =
      console.newProgressBar(tallyline::defStyle, 0, kNeverComplete);
  return bar;
}

// The real clock, and every stream a terminal of 80 columns and 24 rows.
class EightyColumnTerminal final : public tallyline::detail::System {
 public:
  tallyline::Timestamp now() const override { return tallyline::detail::realSystem().now(); }
  std::optional<std::int64_t> terminalColumns() const override { return 80; }
  bool streamIsTerminal(const std::ostream& /*stream*/) const override { return true; }
  std::optional<tallyline::detail::TerminalSize> streamSize(
      const std::ostream& /*stream*/) const override {
    return tallyline::detail::TerminalSize{80, 24};
  }
};

void reportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs_per_iter"] =
      static_cast<double>(tallyline::bench::allocationCount() - before) /
      static_cast<double>(state.iterations());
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

// The same floor with the bar's own lock, which waits otherwise than
// std::mutex: what the bar's update adds to its lock shows against this.
void BM_ReferenceClockAndSharedBarLock(benchmark::State& state) {
  static tallyline::detail::BarLock lock;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::chrono::system_clock::now());
    lock.lock();
    benchmark::ClobberMemory();
    lock.unlock();
  }
}

void BM_IncProgressWithoutDraw(benchmark::State& state) {
  const tallyline::ProgressBar<>& bar = quietBar();
  for (auto _ : state) tallyline::incProgress(bar, 1);
}

void BM_ConsoleIncProgressWithoutDraw(benchmark::State& state) {
  const tallyline::ProgressBar<>& bar = quietConsoleBar();
  for (auto _ : state) tallyline::incProgress(bar, 1);
}

void BM_TickingConsoleIncProgressWithoutDraw(benchmark::State& state) {
  const tallyline::ProgressBar<>& bar = quietTickingConsoleBar();
  for (auto _ : state) tallyline::incProgress(bar, 1);
}

// A file name longer than a string holds in place: each message is copied
// into the capacity the one before left.
void BM_SetMessageWithoutDraw(benchmark::State& state) {
  const tallyline::ProgressBar<>& bar = quietBar();
  const std::string names[] = {"photos/2023/IMG_0412.jpg", "photos/2023/IMG_0413.jpg"};
  std::size_t i = 0;
  for (auto _ : state) tallyline::setMessage(bar, names[i++ & 1]);
}

// Every update draws an 80-column defStyle line: render, write, flush.
void BM_IncProgressDrawing(benchmark::State& state) {
  tallyline::Style<> style = tallyline::defStyle;
  style.styleWidth = tallyline::ConstantWidth{80};
  const tallyline::ProgressBar<> bar =
      tallyline::hNewProgressBar(discardStream(), style, kEveryUpdate, kNeverComplete);
  const std::size_t before = tallyline::bench::allocationCount();
  for (auto _ : state) tallyline::incProgress(bar, 1);
  reportAllocations(state, before);
}

// The same on a console's terminal, below two other bars: each draw writes
// all three lines again (the exact counts change the line every time; a
// line drawn as it is would write nothing).
void BM_ConsoleIncProgressDrawing(benchmark::State& state) {
  static const EightyColumnTerminal terminal;
  const tallyline::Console console =
      tallyline::detail::ConsoleAccess::make(terminal, discardStream());
  const tallyline::Progress<> half{50, 100, {}};
  const tallyline::ProgressBar<> first = console.newProgressBar(tallyline::defStyle, 0, half);
  const tallyline::ProgressBar<> second = console.newProgressBar(tallyline::defStyle, 0, half);
  tallyline::Style<> counted = tallyline::defStyle;
  counted.stylePostfix = tallyline::exact;
  const tallyline::ProgressBar<> bar =
      console.newProgressBar(counted, kEveryUpdate, kNeverComplete);
  const std::size_t before = tallyline::bench::allocationCount();
  for (auto _ : state) tallyline::incProgress(bar, 1);
  reportAllocations(state, before);
}

// The same floor once the process has had a second thread: glibc's mutex,
// like the bar's lock, then takes and frees its word with atomic
// instructions, as it does beside a console's tick thread.
void BM_BaselineClockAndUncontendedLockOnceThreaded(benchmark::State& state) {
  std::thread([] {}).join();
  BM_BaselineClockAndUncontendedLock(state);
}

// Registered by the state of the process they run in, which no benchmark
// can undo: while it has had one thread only, glibc's mutex and the bar's
// lock skip atomic instructions; from the first thread on (a tick thread,
// or Threads(8)), neither does.
BENCHMARK(BM_BaselineClockAndUncontendedLock);
BENCHMARK(BM_IncProgressWithoutDraw);
BENCHMARK(BM_ConsoleIncProgressWithoutDraw);
BENCHMARK(BM_SetMessageWithoutDraw);
BENCHMARK(BM_IncProgressDrawing);
BENCHMARK(BM_ConsoleIncProgressDrawing);

BENCHMARK(BM_BaselineClockAndUncontendedLockOnceThreaded);
BENCHMARK(BM_TickingConsoleIncProgressWithoutDraw);

BENCHMARK(BM_BaselineClockAndUncontendedLock)->Threads(8)->UseRealTime();
BENCHMARK(BM_ReferenceClockAndSharedLock)->Threads(8)->UseRealTime();
BENCHMARK(BM_ReferenceClockAndSharedBarLock)->Threads(8)->UseRealTime();
BENCHMARK(BM_IncProgressWithoutDraw)->Threads(8)->UseRealTime();
BENCHMARK(BM_ConsoleIncProgressWithoutDraw)->Threads(8)->UseRealTime();
BENCHMARK(BM_TickingConsoleIncProgressWithoutDraw)->Threads(8)->UseRealTime();
BENCHMARK(BM_SetMessageWithoutDraw)->Threads(8)->UseRealTime();

}  // namespace
