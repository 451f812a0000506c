// A tour of tallyline on standard error, about nine seconds long: a bar of
// its own in the default style, then consoles: a bar with time, rate and
// counts, several bars fed by worker threads with log lines printed above
// them and a message naming the file being copied, a spinner and a tracked
// range, and a task that fails half-way, its bar ended by a guard as the
// exception passes.
// On a pipe or a file, or with TERM=dumb, the consoles write plain lines
// instead (the bar of its own still redraws with "\r"); NO_COLOR leaves out
// their colours.
#include <chrono>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <tallyline/tallyline.hpp>

using namespace std::chrono_literals;
using namespace tallyline;

namespace {

// Stands in for a piece of real work.
void work(std::chrono::microseconds d) { std::this_thread::sleep_for(d); }

// A bar of its own redraws its line with "\r", into a file too.
void defaultBar() {
  std::cerr << "A bar of its own, in the default style:\n";
  const ProgressBar<> bar = newProgressBar(defStyle, 20, Progress<>{0, 100, {}});
  for (int i = 0; i < 100; ++i) {
    work(8ms);
    incProgress(bar, 1);
  }
}

void timedBar() {
  std::cerr << "Elapsed and remaining time before the bar, counts and rate after it:\n";
  Style<> style = defStyle;
  style.stylePrefix = msg("elapsed ") + elapsedTime(renderDurationWithUnits) + msg(", left ") +
                      remainingTime(renderDurationWithUnits, "..");
  style.stylePostfix = exact + msg(" ") + rate("items", "..");
  const Console console(std::cerr, {.honourEnvironment = true});
  const ProgressBar<> bar = console.newProgressBar(style, 10, Progress<>{0, 250, {}});
  for (int i = 0; i < 250; ++i) {
    work(6ms);
    incProgress(bar, 1);
  }
}

// Red, then yellow, then green as the work advances.
std::string colourFor(const Progress<>& progress) {
  const std::int64_t done = progress.progressDone * 3;
  if (done < progress.progressTodo) return "\x1b[31m";
  if (done < 2 * progress.progressTodo) return "\x1b[33m";
  return "\x1b[32m";
}

Style<> downloadStyle() {
  Style<> style = defStyle;
  style.stylePrefix = "download";
  style.stylePostfix = byteSize + msg(", ") + byteRate("..");
  style.styleDone = U'█';
  style.styleCurrent = U'▌';
  style.styleTodo = U'·';
  style.styleOpen = "▕";
  style.styleClose = "▏";
  style.styleEscapeDone = colourFor;
  style.styleEscapeCurrent = colourFor;
  style.styleEscapeTodo = [](const Progress<>&) { return std::string("\x1b[2m"); };
  style.styleEscapeClose = [](const Progress<>&) { return std::string("\x1b[0m"); };
  return style;
}

// Three bars on their own lines, a transient one that erases itself, and log
// lines above them all, from six threads at once; the copier names the file
// it copies in its bar's message.
void consoleBars() {
  std::cerr << "A console: several bars, fed by six threads, with log lines above them:\n";
  // TERM=dumb gives plain lines, NO_COLOR drops the colours.
  const Console console(std::cerr, {.honourEnvironment = true});

  constexpr std::int64_t kChunk = 256 * 1024;
  constexpr std::int64_t kChunks = 160;
  const ProgressBar<> download =
      console.newProgressBar(downloadStyle(), 15, Progress<>{0, kChunks * kChunk, {}});

  Style<> decodeStyle = defStyle;
  decodeStyle.stylePrefix = msg("decode ") + elapsedTime(renderDurationWithUnits);
  decodeStyle.stylePostfix = exact + msg(" ") + rate("frames", "..");
  const ProgressBar<> decode = console.newProgressBar(decodeStyle, 15, Progress<>{0, 3000, {}});

  const std::vector<std::string> files = {"alpha.txt", "beta.dat", "gamma.log", "delta.bin"};
  Style<> copyStyle = defStyle;
  copyStyle.stylePrefix = msg("copying ") + message("...");
  const ProgressBar<> copy = console.newProgressBar(
      copyStyle, 15, Progress<>{0, static_cast<std::int64_t>(files.size()) * 40, {}});

  Style<> scanStyle = defStyle;
  scanStyle.stylePrefix = "scanning (this bar erases itself)";
  scanStyle.styleOnComplete = OnComplete::Clear;
  const ProgressBar<> scan = console.newProgressBar(scanStyle, 15, Progress<>{0, 100, {}});

  std::vector<std::thread> threads;
  // Two downloaders; one meets a slow mirror half-way.
  for (int d = 0; d < 2; ++d) {
    threads.emplace_back([&console, &download, d] {
      for (std::int64_t chunk = 0; chunk < kChunks / 2; ++chunk) {
        work(d == 1 && chunk > 30 && chunk < 45 ? 75ms : 36ms);
        incProgress(download, kChunk);
        if (d == 1 && chunk == 31) console.println("warning: mirror 2 is slow, still going");
      }
      console.println("download " + std::to_string(d + 1) + " of 2 complete");
    });
  }
  // Three decoders.
  for (int w = 0; w < 3; ++w) {
    threads.emplace_back([&decode, w] {
      for (int frame = 0; frame < 1000; ++frame) {
        work(std::chrono::microseconds{3200 + 300 * w});
        incProgress(decode, 1);
      }
    });
  }
  // One copier, and the scan before it.
  threads.emplace_back([&console, &copy, &scan, &files] {
    for (int i = 0; i < 100; ++i) {
      work(7ms);
      incProgress(scan, 1);
    }
    console.println("scan found " + std::to_string(files.size()) + " files to copy");
    for (const std::string& file : files) {
      setMessage(copy, file);
      for (int chunk = 0; chunk < 40; ++chunk) {
        work(18ms);
        incProgress(copy, 1);
      }
      console.println("copied " + file);
    }
  });
  for (std::thread& thread : threads) thread.join();
}

// Work of unknown total: a spinner kept turning by the console's tick while
// the count stalls, then a tracked range that finishes its own bar.
void spinnerAndRange() {
  std::cerr << "A spinner for work of unknown total, then a tracked range:\n";
  const Console console(std::cerr, {.honourEnvironment = true, .tickInterval = 80ms});
  {
    const ProgressBar<> scan = console.newProgressBar(spinnerStyle("scanning", "entries"), 15,
                                                      Progress<>{0, kUnknownTotal, {}});
    const ProgressBarGuard guard(scan);
    for (int i = 0; i < 120; ++i) {
      work(i > 40 && i < 50 ? 60ms : 6ms);  // a stall the tick shows
      incProgress(scan, 1);
    }
  }
  Style<> style = defStyle;
  style.stylePrefix = "checking";
  style.stylePostfix = exact;
  const std::vector<int> blocks(150, 0);
  for (const int block : console.track(blocks, style)) work(std::chrono::milliseconds{4 + block});
}

// An exception leaves the scope half-way: the guard draws the bar's latest
// progress (even though it was throttled) and ends its line, so the message
// that follows starts on a line of its own.
void failingTask() {
  std::cerr << "A task that fails half-way, its bar ended by a guard:\n";
  Style<> style = defStyle;
  style.stylePrefix = "checksums";
  style.stylePostfix = exact;
  try {
    const Console console(std::cerr, {.honourEnvironment = true});
    const ProgressBar<> bar = console.newProgressBar(style, 2, Progress<>{0, 80, {}});
    const ProgressBarGuard guard(bar);
    for (int i = 0; i < 80; ++i) {
      work(10ms);
      if (i == 47) throw std::runtime_error("checksum mismatch in block 47");
      incProgress(bar, 1);
    }
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
  }
}

}  // namespace

int main() {
  defaultBar();
  timedBar();
  consoleBars();
  spinnerAndRange();
  failingTask();
  return 0;
}
