// A tour of tallyline: bars in several styles, one fed by many threads at
// once. Runs for about six seconds on standard error.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <tallyline/progress_bar.hpp>

using namespace std::chrono_literals;
using namespace tallyline;

namespace {

// Stands in for a piece of real work.
void work(std::chrono::microseconds d) { std::this_thread::sleep_for(d); }

void defaultBar() {
  std::cerr << "The default style:\n";
  const ProgressBar<> bar = newProgressBar(defStyle, 20, Progress<>{0, 100, {}});
  for (int i = 0; i < 100; ++i) {
    work(8ms);
    incProgress(bar, 1);
  }
}

void timedBar() {
  std::cerr << "Elapsed and remaining time before the bar, counts after it:\n";
  Style<> style = defStyle;
  style.stylePrefix = msg("elapsed ") + elapsedTime(renderDuration) + msg(", left ") +
                      remainingTime(renderDuration, "..");
  style.stylePostfix = exact;
  const ProgressBar<> bar = newProgressBar(style, 10, Progress<>{0, 250, {}});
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

void colouredBar() {
  std::cerr << "Escapes that change colour as the work advances:\n";
  Style<> style = defStyle;
  style.styleDone = U'█';
  style.styleCurrent = U'▌';
  style.styleTodo = U'·';
  style.styleOpen = "▕";
  style.styleClose = "▏";
  style.styleEscapeDone = colourFor;
  style.styleEscapeCurrent = colourFor;
  style.styleEscapeTodo = [](const Progress<>&) { return std::string("\x1b[2m"); };
  style.styleEscapeClose = [](const Progress<>&) { return std::string("\x1b[0m"); };
  const ProgressBar<> bar = newProgressBar(style, 30, Progress<>{0, 120, {}});
  for (int i = 0; i < 120; ++i) {
    work(7ms);
    incProgress(bar, 1);
  }
}

// The caller's own value travels with the counts and shows in a label.
struct Copying {
  std::string file;
};

void customValueBar() {
  std::cerr << "A value of the caller's own type shown in the prefix:\n";
  const std::vector<std::string> files = {"alpha.txt", "beta.dat", "gamma.log", "delta.bin"};
  Style<Copying> style = defStyle;
  style.stylePrefix = Label<Copying>([](const Progress<Copying>& progress, const Timing&) {
    return "copying " + progress.progressCustom.file;
  });
  style.stylePostfix = exact;
  const auto total = static_cast<std::int64_t>(files.size()) * 30;
  const ProgressBar<Copying> bar =
      newProgressBar(style, 15, Progress<Copying>{0, total, Copying{files.front()}});
  for (const std::string& file : files) {
    for (int chunk = 0; chunk < 30; ++chunk) {
      work(8ms);
      updateProgress(bar, [&file](const Progress<Copying>& progress) {
        return Progress<Copying>{progress.progressDone + 1, progress.progressTodo, Copying{file}};
      });
    }
  }
}

void clearedBar() {
  Style<> style = defStyle;
  style.stylePrefix = "scanning (this bar erases itself)";
  style.styleOnComplete = OnComplete::Clear;
  const ProgressBar<> bar = newProgressBar(style, 20, Progress<>{0, 80, {}});
  for (int i = 0; i < 80; ++i) {
    work(8ms);
    incProgress(bar, 1);
  }
  std::cerr << "A Clear bar came and went; the scan is done.\n";
}

void workersBar() {
  constexpr int kWorkers = 8;
  constexpr std::int64_t kItemsEach = 150;
  std::cerr << kWorkers << " worker threads reporting into one bar:\n";
  Style<> style = defStyle;
  style.stylePrefix = msg("workers ") + elapsedTime(renderDuration);
  style.stylePostfix = exact + msg(" ") + percentage;
  const ProgressBar<> bar = newProgressBar(style, 25, Progress<>{0, kWorkers * kItemsEach, {}});
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&bar, w] {
      for (std::int64_t i = 0; i < kItemsEach; ++i) {
        work(std::chrono::microseconds{6000 + 1000 * w});
        incProgress(bar, 1);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
}

}  // namespace

int main() {
  defaultBar();
  timedBar();
  colouredBar();
  customValueBar();
  clearedBar();
  workersBar();
  return 0;
}
