// Rendering 80-column lines mid-progress, each against a hand-written function
// that produces the same bytes for that one style: defStyle; a rich style with
// a composed prefix, the percentage, seven escapes and multi-byte fill
// characters; and a byte style with a message, the elapsed time with units,
// the byte sizes and the byte rate. Global operator new is replaced in this
// binary (allocation_count.cpp) to count the allocations of each render.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include <tallyline/progress_bar.hpp>

#include "allocation_count.hpp"

namespace {

constexpr std::int64_t kWidth = 80;
constexpr std::int64_t kDone = 37;
constexpr std::int64_t kTodo = 100;
// 37.2 MiB of 100 MiB in 12 s.
constexpr std::int64_t kDoneBytes = 39'000'000;
constexpr std::int64_t kTodoBytes = 100 * 1024 * 1024;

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

const tallyline::Timing kTiming{tallyline::Timestamp{std::chrono::seconds{1'700'000'000}},
                                tallyline::Timestamp{std::chrono::seconds{1'700'000'012}}};

// The percentage digits and sign, rounded half to even; done >= 0, todo > 0.
std::string_view percentDigits(char (&buffer)[24], std::int64_t done, std::int64_t todo) {
  std::int64_t percent = 100 * done / todo;
  const std::int64_t rest = 100 * done % todo;
  if (2 * rest > todo || (2 * rest == todo && percent % 2 != 0)) ++percent;
  char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, percent).ptr;
  *end++ = '%';
  return {buffer, static_cast<std::size_t>(end - buffer)};
}

// The bar's done count and whether it has a head; 0 <= done <= todo, todo > 0.
struct Fill {
  std::size_t done;
  bool head;
  std::size_t todo;
};
Fill fillOf(std::int64_t barWidth, std::int64_t done, std::int64_t todo) {
  const std::int64_t doneCount = barWidth * done / todo;
  const bool head = doneCount != 0 && doneCount != barWidth;
  return {static_cast<std::size_t>(doneCount), head,
          static_cast<std::size_t>(barWidth - doneCount - (head ? 1 : 0))};
}

// defStyle's line, written for that style alone.
std::string handWrittenDefStyle(std::int64_t width, std::int64_t done, std::int64_t todo,
                                std::int64_t /*elapsed*/) {
  char buffer[24];
  const std::string_view percent = percentDigits(buffer, done, todo);
  const std::size_t pad = percent.size() < 4 ? 4 - percent.size() : 0;
  const auto postfix = static_cast<std::int64_t>(pad + percent.size());
  const Fill fill = fillOf(width - 3 - postfix, done, todo);
  std::string line;
  line.reserve(static_cast<std::size_t>(width));
  line += '[';
  line.append(fill.done, '=');
  if (fill.head) line += '>';
  line.append(fill.todo, '.');
  line += "] ";
  line.append(pad, ' ');
  line += percent;
  return line;
}

tallyline::Style<> defStyleAt(std::int64_t width) {
  tallyline::Style<> style = tallyline::defStyle;
  style.styleWidth = tallyline::ConstantWidth{width};
  return style;
}

// A style as an application might dress it: "copying  37/100" before the bar,
// colours around every piece, block characters, the percentage after it.
tallyline::Style<> richStyle(std::int64_t width) {
  using namespace tallyline;
  Style<> style = defStyle;
  style.styleWidth = ConstantWidth{width};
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

// richStyle's line, written for that style alone.
std::string handWrittenRichStyle(std::int64_t width, std::int64_t done, std::int64_t todo,
                                 std::int64_t /*elapsed*/) {
  char doneDigits[24], todoDigits[24], buffer[24];
  const std::size_t doneLength =
      static_cast<std::size_t>(std::to_chars(doneDigits, doneDigits + 24, done).ptr - doneDigits);
  const std::size_t todoLength =
      static_cast<std::size_t>(std::to_chars(todoDigits, todoDigits + 24, todo).ptr - todoDigits);
  const std::size_t exactPad = doneLength < todoLength ? todoLength - doneLength : 0;
  const std::string_view percent = percentDigits(buffer, done, todo);
  const std::size_t percentPad = percent.size() < 4 ? 4 - percent.size() : 0;
  // "copying " + exact, its space, the delimiters, the percentage and its space.
  const auto fixed = static_cast<std::int64_t>(8 + exactPad + doneLength + 1 + todoLength + 1 + 2 +
                                               1 + percentPad + percent.size());
  const Fill fill = fillOf(width - fixed, done, todo);
  std::string line;
  line.reserve(static_cast<std::size_t>(width) * 3 + 40);
  line += "\x1b[1mcopying ";
  line.append(exactPad, ' ');
  line.append(doneDigits, doneLength);
  line += '/';
  line.append(todoDigits, todoLength);
  line += " \x1b[0m\u2595\x1b[32m";
  constexpr std::string_view kBlock = "\u2588", kDot = "\u00B7";
  for (std::size_t i = 0; i < fill.done; ++i) line += kBlock;
  line += "\x1b[33m";
  if (fill.head) line += "\u258C";
  line += "\x1b[2m";
  for (std::size_t i = 0; i < fill.todo; ++i) line += kDot;
  line += "\x1b[0m\u258F\x1b[1m ";
  line.append(percentPad, ' ');
  line += percent;
  return line;
}

// "copying" before the bar; the elapsed time, both sizes and the rate after it.
tallyline::Style<> byteStyle(std::int64_t width) {
  using namespace tallyline;
  Style<> style = defStyle;
  style.styleWidth = ConstantWidth{width};
  style.stylePrefix = msg("copying");
  style.stylePostfix = elapsedTime(renderDurationWithUnits) + " " + byteSize + " " + byteRate("-");
  return style;
}

// num / den in binary units with one decimal, half to even, as the byte
// labels show it; num >= 0, den > 0.
char* putBinary(char* out, std::uint64_t num, std::uint64_t den) {
  constexpr std::string_view kUnits[] = {" B",   " KiB", " MiB", " GiB", " TiB",
                                         " PiB", " EiB", " ZiB", " YiB"};
  const std::uint64_t tenths = num * 10, quotient = tenths / den, rest = tenths % den;
  std::size_t unit = 0;
  std::uint64_t shown = 0;
  for (std::uint64_t scale = 1;; scale *= 1024, ++unit) {
    shown = quotient / scale;
    const std::uint64_t below = quotient % scale, half = scale / 2;
    const bool up = scale == 1 ? 2 * rest > den || (2 * rest == den && shown % 2 != 0)
                               : below > half || (below == half && (rest != 0 || shown % 2 != 0));
    shown += up ? 1 : 0;
    if (shown < 10240 || unit + 1 == std::size(kUnits)) break;
  }
  out = std::to_chars(out, out + 24, shown / 10).ptr;
  if (shown % 10 != 0) {
    *out++ = '.';
    *out++ = static_cast<char>('0' + shown % 10);
  }
  return std::copy(kUnits[unit].begin(), kUnits[unit].end(), out);
}

// byteStyle's line after `elapsed` nanoseconds (under a minute), written for
// that style alone; 0 <= done <= todo, todo > 0.
std::string handWrittenByteStyle(std::int64_t width, std::int64_t done, std::int64_t todo,
                                 std::int64_t elapsed) {
  char postfix[96];
  char* end = postfix;
  std::int64_t seconds = elapsed / 1'000'000'000;
  const std::int64_t rest = elapsed % 1'000'000'000;
  if (rest > 500'000'000 || (rest == 500'000'000 && seconds % 2 != 0)) ++seconds;
  end = std::to_chars(end, end + 24, seconds).ptr;
  *end++ = 's';
  *end++ = ' ';
  const auto doneBytes = static_cast<std::uint64_t>(done);
  end = putBinary(end, doneBytes, 1);
  end = std::copy_n(" / ", 3, end);
  end = putBinary(end, static_cast<std::uint64_t>(todo), 1);
  *end++ = ' ';
  end = putBinary(end, doneBytes * 1'000'000'000, static_cast<std::uint64_t>(elapsed));
  end = std::copy_n("/s", 2, end);
  const auto postfixLength = static_cast<std::size_t>(end - postfix);
  // "copying", its space, the delimiters and the postfix's space.
  const Fill fill = fillOf(width - 11 - static_cast<std::int64_t>(postfixLength), done, todo);
  std::string line;
  line.reserve(static_cast<std::size_t>(width));
  line += "copying [";
  line.append(fill.done, '=');
  if (fill.head) line += '>';
  line.append(fill.todo, '.');
  line += "] ";
  line.append(postfix, postfixLength);
  return line;
}

// The line's width, done and to-do counts and elapsed nanoseconds.
using HandWritten = std::string (*)(std::int64_t, std::int64_t, std::int64_t, std::int64_t);

// The progress each style is rendered at; the elapsed time is kTiming's.
struct At {
  std::int64_t done;
  std::int64_t todo;
};
constexpr At kCounts{kDone, kTodo};
constexpr At kBytes{kDoneBytes, kTodoBytes};

// The baseline; it must write the renderer's bytes, or the ratio means nothing.
void runHandWritten(benchmark::State& state, HandWritten handWritten,
                    const tallyline::Style<>& style, At at) {
  const tallyline::Progress<> progress{at.done, at.todo, {}};
  std::int64_t width = kWidth, done = at.done, todo = at.todo;
  std::int64_t elapsed = (kTiming.timingLastUpdate - kTiming.timingStart).count();
  if (handWritten(width, done, todo, elapsed) !=
      tallyline::renderProgressBar(style, progress, kTiming)) {
    state.SkipWithError("the hand-written line differs from the rendered one");
    return;
  }
  const AllocationCounter counter(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(width);
    benchmark::DoNotOptimize(done);
    benchmark::DoNotOptimize(todo);
    benchmark::DoNotOptimize(elapsed);
    std::string line = handWritten(width, done, todo, elapsed);
    benchmark::DoNotOptimize(line.data());
  }
}

void runRender(benchmark::State& state, const tallyline::Style<>& style, At at) {
  tallyline::Progress<> progress{at.done, at.todo, {}};
  const AllocationCounter counter(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(progress);
    std::string line = tallyline::renderProgressBar(style, progress, kTiming);
    benchmark::DoNotOptimize(line.data());
  }
}

void BM_HandWrittenDefStyle80(benchmark::State& state) {
  runHandWritten(state, handWrittenDefStyle, defStyleAt(kWidth), kCounts);
}
BENCHMARK(BM_HandWrittenDefStyle80);

void BM_RenderDefStyle80(benchmark::State& state) { runRender(state, defStyleAt(kWidth), kCounts); }
BENCHMARK(BM_RenderDefStyle80);

void BM_HandWrittenRichStyle80(benchmark::State& state) {
  runHandWritten(state, handWrittenRichStyle, richStyle(kWidth), kCounts);
}
BENCHMARK(BM_HandWrittenRichStyle80);

void BM_RenderRichStyle80(benchmark::State& state) { runRender(state, richStyle(kWidth), kCounts); }
BENCHMARK(BM_RenderRichStyle80);

void BM_HandWrittenByteStyle80(benchmark::State& state) {
  runHandWritten(state, handWrittenByteStyle, byteStyle(kWidth), kBytes);
}
BENCHMARK(BM_HandWrittenByteStyle80);

void BM_RenderByteStyle80(benchmark::State& state) { runRender(state, byteStyle(kWidth), kBytes); }
BENCHMARK(BM_RenderByteStyle80);

}  // namespace
