// Rendering 80-column lines mid-progress, each style against a hand-written
// renderer of the same bytes from the same progress and timing
// (hand_renderers.hpp): defStyle; a rich style with a composed prefix, seven
// escapes and multi-byte fill characters; a byte style with the elapsed time,
// byte sizes and rate; the spinner style; and a byte style with the smoothed
// rate and time left, rendered at advancing times so that their windows move.
// Each hand-written renderer is checked against the library before it is
// timed. Global operator new is replaced in this binary
// (allocation_count.cpp) to count the allocations of each render.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include <tallyline/tallyline.hpp>

#include "allocation_count.hpp"
#include "hand_renderers.hpp"

namespace {

using tallyline::Progress;
using tallyline::Style;
using tallyline::Timing;

constexpr std::int64_t kWidth = 80;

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

// The progress and timing of render i: a fixed one, or one that advances by
// a step of work and of time each render.
struct Inputs {
  std::int64_t done;
  std::int64_t todo;
  std::chrono::nanoseconds elapsed;
  std::int64_t doneStep = 0;
  std::chrono::nanoseconds timeStep{0};

  Progress<> progressAt(std::int64_t i) const { return {done + i * doneStep, todo, {}}; }
  Timing timingAt(std::int64_t i) const {
    const tallyline::Timestamp start{std::chrono::seconds{1'700'000'000}};
    return {start, start + elapsed + i * timeStep};
  }
  // Renders that show every state the line goes through: a whole window of
  // the smoothed labels and more.
  std::int64_t checkedRenders() const { return timeStep.count() == 0 ? 1 : 30'000; }
};

// 37 of 100 after 12 s.
constexpr Inputs kCounts{37, 100, std::chrono::seconds{12}};
// 37.2 MiB of 100 MiB in 12 s.
constexpr Inputs kBytes{39'000'000, 100 * 1024 * 1024, std::chrono::seconds{12}};
// 35000 files in 12 s, no total.
constexpr Inputs kSpinning{35'000, tallyline::kUnknownTotal, std::chrono::seconds{12}};
// 40 KiB a millisecond of 4 TiB, one render each millisecond.
constexpr Inputs kCopying{0, std::int64_t{4} << 40, std::chrono::seconds{0}, 40 * 1024,
                          std::chrono::milliseconds{1}};

Style<> defStyleLine() {
  Style<> style = tallyline::defStyle;
  style.styleWidth = tallyline::ConstantWidth{kWidth};
  return style;
}

Style<> richStyleLine() {
  using namespace tallyline;
  Style<> style = defStyleLine();
  style.styleOpen = "\u2595";
  style.styleClose = "\u258F";
  style.styleDone = U'\u2588';
  style.styleCurrent = U'\u258C';
  style.styleTodo = U'\u00B7';
  style.stylePrefix = msg("copying ") + exact;
  const auto escape = [](const char* text) {
    return [text](const Progress<>&) { return std::string(text); };
  };
  style.styleEscapePrefix = escape("\x1b[1m");
  style.styleEscapeOpen = escape("\x1b[0m");
  style.styleEscapeDone = escape("\x1b[32m");
  style.styleEscapeCurrent = escape("\x1b[33m");
  style.styleEscapeTodo = escape("\x1b[2m");
  style.styleEscapeClose = escape("\x1b[0m");
  style.styleEscapePostfix = escape("\x1b[1m");
  return style;
}

Style<> byteStyleLine() {
  using namespace tallyline;
  Style<> style = defStyleLine();
  style.stylePrefix = msg("copying");
  style.stylePostfix = elapsedTime(renderDurationWithUnits) + " " + byteSize + " " + byteRate("-");
  return style;
}

Style<> spinnerLine() { return tallyline::spinnerStyle("scan", "files"); }

Style<> smoothedByteStyleLine() {
  using namespace tallyline;
  Style<> style = defStyleLine();
  style.stylePrefix = msg("copying");
  style.stylePostfix = byteSize + " " + smoothedByteRate("-") + " eta " +
                       smoothedRemainingTime(renderDurationWithUnits, "?");
  return style;
}

// The hand-written renderer, once it is seen to write the library's bytes
// for every checked render (from fresh states on both sides).
template <class Hand>
void runHandWritten(benchmark::State& state, Style<> (*makeStyle)(), Inputs inputs) {
  {
    Hand hand;
    const Style<> style = makeStyle();
    for (std::int64_t i = 0; i < inputs.checkedRenders(); ++i) {
      const Progress<> progress = inputs.progressAt(i);
      const Timing timing = inputs.timingAt(i);
      if (hand.render(kWidth, progress, timing) !=
          tallyline::renderProgressBar(style, progress, timing)) {
        state.SkipWithError("the hand-written line differs from the rendered one");
        return;
      }
    }
  }
  Hand hand;
  std::int64_t i = 0;
  const AllocationCounter counter(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(inputs);
    const Progress<> progress = inputs.progressAt(i);
    const Timing timing = inputs.timingAt(i++);
    std::string line = hand.render(kWidth, progress, timing);
    benchmark::DoNotOptimize(line.data());
  }
}

void runRender(benchmark::State& state, Style<> (*makeStyle)(), Inputs inputs) {
  const Style<> style = makeStyle();
  std::int64_t i = 0;
  const AllocationCounter counter(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(inputs);
    const Progress<> progress = inputs.progressAt(i);
    const Timing timing = inputs.timingAt(i++);
    std::string line = tallyline::renderProgressBar(style, progress, timing);
    benchmark::DoNotOptimize(line.data());
  }
}

// Each style's pair: its hand-written renderer, then the library's.
#define TALLYLINE_RENDER_BENCHMARKS(name, makeStyle, Hand, inputs)                       \
  void BM_HandWritten##name(benchmark::State& state) {                                   \
    runHandWritten<tallyline::bench::Hand>(state, makeStyle, inputs);                    \
  }                                                                                      \
  BENCHMARK(BM_HandWritten##name);                                                       \
  void BM_Render##name(benchmark::State& state) { runRender(state, makeStyle, inputs); } \
  BENCHMARK(BM_Render##name)

TALLYLINE_RENDER_BENCHMARKS(DefStyle80, defStyleLine, DefStyleLine, kCounts);
TALLYLINE_RENDER_BENCHMARKS(RichStyle80, richStyleLine, RichStyleLine, kCounts);
TALLYLINE_RENDER_BENCHMARKS(ByteStyle80, byteStyleLine, ByteStyleLine, kBytes);
TALLYLINE_RENDER_BENCHMARKS(Spinner, spinnerLine, SpinnerLine, kSpinning);
TALLYLINE_RENDER_BENCHMARKS(SmoothedByteStyle80, smoothedByteStyleLine, SmoothedByteStyleLine,
                            kCopying);

}  // namespace
