// Console bars on standard error for the tmux checks, one scene per mode.
// Every update that moves the clock draws, and the console honours TERM and
// NO_COLOR, as an application that asks for it would.
//
// Usage: console_driver MODE [READY GO], READY and GO two FIFOs: at each stop
// a line is written to READY, and the run goes on once a line arrives on GO.
//   threads  three bars fed by four threads that print log lines in between,
//            one stop half-way (without FIFOs, no stop: for pipes and files)
//   many     43 bars fed by four threads for about two seconds, 16 log lines
//   wide     two terminal-wide bars with wide characters in their labels
//   top      the screen cleared first, then two bars from its first row
//   plain    two bars for about a second (run with TERM=dumb)
//   resize   three terminal-wide bars below a window full of log lines, with
//            two stops for the check to resize
//   suspend  two bars, and lines written to std::cout through suspend
//   spinner  a spinner of unknown total for about 1.2 s, ended by a guard
//   track    a tracked vector, then a tracked range without a size, left by break
//   tick     one update, then 2.2 s of nothing but the console's steady tick
//   finish   a bar finished twice before it completes (run off a terminal)
//   scene K  three rounds of a log line and a step of every bar of kind K
//            (below), then each bar complete in turn and "done":
//              pair       a terminal-wide bar and a 40-column one
//              five       5 bars of 20 columns
//              twenty     20 bars of 20 columns
//              labels     tabs and newlines in prefixes
//              widths     characters terminals measure otherwise than tables
//              cjk        terminal-wide bars with 24-column prefixes
//   ticking  eight terminal-wide bars, one with a 50-column prefix, redrawn
//            by a 50 ms tick, with four stops for the check to resize
//   message  a bar whose message two threads set while a third adds
//            progress, then a last message that only the tick draws, the bar
//            left unfinished (its line stays as last drawn)
//   long     a bar whose prefix is wider than its style's width (run off a
//            terminal: the line grows, the bar keeps 10 cells)
//   alone    track() without a console, on standard error
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <mutex>
#include <ranges>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <tallyline/tallyline.hpp>

namespace {

using namespace tallyline;
using namespace std::chrono_literals;

constexpr double kEveryUpdate = std::numeric_limits<double>::infinity();

// The stops of a run: each writes a line to READY and waits for one on GO.
class Stops {
 public:
  Stops(int argc, char** argv) {
    if (argc == 4) {
      ready_ = argv[2];
      go_ = argv[3];
    }
  }
  bool enabled() const { return !ready_.empty(); }
  void stop() const {
    if (!enabled()) return;
    std::ofstream(ready_) << "stopped\n";
    std::string line;
    std::getline(std::ifstream(go_), line);
  }

 private:
  std::string ready_;
  std::string go_;
};

Style<> named(const std::string& name) {
  Style<> style = defStyle;
  style.stylePrefix = name;
  return style;
}

const ConsoleOptions kOptions{.honourEnvironment = true};

// Holds every thread at the half-way point until release() is called.
class HalfWay {
 public:
  explicit HalfWay(int threads) : threads_(threads) {}
  void arriveAndWait() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
  }
  void waitForAll() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return arrived_ == threads_; });
  }
  void release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  const int threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int arrived_ = 0;
  bool released_ = false;
};

void threads(const Stops& stops) {
  constexpr int kThreads = 4;
  constexpr std::int64_t kRoundsPerHalf = 60;
  const Console console(std::cerr, kOptions);
  console.println("tallyline console check");
  std::vector<ProgressBar<>> bars;
  for (const char* name : {"alpha", "beta", "gamma"}) {
    bars.push_back(console.newProgressBar(named(name), kEveryUpdate,
                                          Progress<>{0, 2 * kThreads * kRoundsPerHalf, {}}));
  }
  HalfWay halfWay(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (int half = 0; half < 2; ++half) {
        console.println("log: worker " + std::to_string(t) + " starts half " +
                        std::to_string(half));
        for (std::int64_t i = 0; i < kRoundsPerHalf; ++i) {
          for (const ProgressBar<>& bar : bars) incProgress(bar, 1);
          std::this_thread::sleep_for(1ms);
        }
        if (half == 0) halfWay.arriveAndWait();
      }
    });
  }
  halfWay.waitForAll();
  stops.stop();
  halfWay.release();
  for (std::thread& worker : workers) worker.join();
  console.println("done");
}

void many() {
  constexpr int kThreads = 4;
  constexpr int kBars = 43;
  const Console console(std::cerr, kOptions);
  console.println("tallyline console check");
  std::vector<ProgressBar<>> bars;
  for (int b = 0; b < kBars; ++b) {
    bars.push_back(console.newProgressBar(named("job " + std::to_string(b)), kEveryUpdate,
                                          Progress<>{0, 100 + 9 * b, {}}));
  }
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (int round = 0;; ++round) {
        if (round % 120 == 0 && round < 480) {
          console.println("log: worker " + std::to_string(t) + " round " + std::to_string(round));
        }
        bool working = false;
        for (int b = t; b < kBars; b += kThreads) {
          const ProgressBar<>& bar = bars[static_cast<std::size_t>(b)];
          if (bar.pbStateMv().read().stProgress.progressDone < 100 + 9 * b) {
            incProgress(bar, 1);
            working = true;
          }
        }
        if (!working) return;
        std::this_thread::sleep_for(4ms);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  console.println("done");
}

// Two bars fed one after the other for `rounds` rounds of `pause`.
void twoBars(const Console& console, const Style<>& first, const Style<>& second,
             std::int64_t rounds, std::chrono::milliseconds pause) {
  const ProgressBar<> a = console.newProgressBar(first, kEveryUpdate, Progress<>{0, rounds, {}});
  const ProgressBar<> b = console.newProgressBar(second, kEveryUpdate, Progress<>{0, rounds, {}});
  for (std::int64_t i = 0; i < rounds; ++i) {
    incProgress(a, 1);
    incProgress(b, 1);
    std::this_thread::sleep_for(pause);
  }
}

void wide() {
  const Console console(std::cerr, kOptions);
  console.println("tallyline console check");
  Style<> download = named("下载文件 📦");
  Style<> decode = named("解码 🎞️ 帧");
  download.styleWidth = decode.styleWidth = TerminalWidth{50};
  twoBars(console, download, decode, 600, 4ms);
  console.println("done");
}

void top() {
  // Home and erase the whole screen, as a program that takes the screen does.
  std::cerr << "\x1b[H\x1b[2J" << std::flush;
  const Console console(std::cerr, kOptions);
  twoBars(console, named("first"), named("second"), 400, 3ms);
  console.println("done");
}

void plain() {
  const Console console(std::cerr, kOptions);
  console.println("tallyline console check");
  twoBars(console, named("first"), named("second"), 200, 5ms);
  console.println("done");
}

void resize(const Stops& stops) {
  const Console console(std::cerr, kOptions);
  console.println("tallyline console check");
  // A window full of output, as a program that has run a while leaves it.
  for (int i = 0; i < 16; ++i) console.println("log: before " + std::to_string(i));
  std::vector<ProgressBar<>> bars;
  for (const char* name : {"alpha", "beta", "gamma"}) {
    bars.push_back(console.newProgressBar(named(name), kEveryUpdate, Progress<>{0, 300, {}}));
  }
  for (int phase = 0; phase < 3; ++phase) {
    console.println("log: phase " + std::to_string(phase));
    for (int i = 0; i < 100; ++i) {
      for (const ProgressBar<>& bar : bars) incProgress(bar, 1);
      std::this_thread::sleep_for(2ms);
    }
    if (phase < 2) stops.stop();
  }
  console.println("done");
}

void tick() {
  ConsoleOptions options = kOptions;
  options.tickInterval = 100ms;
  const Console console(std::cerr, options);
  Style<> style = named("");
  style.stylePrefix = msg("tick ") + elapsedTime(renderDuration);
  const ProgressBar<> bar = console.newProgressBar(style, 10, Progress<>{0, 10, {}});
  incProgress(bar, 1);
  // No update from here on: only the tick moves the elapsed time.
  std::this_thread::sleep_for(2200ms);
}

void suspend() {
  const Console console(std::cerr, kOptions);
  console.println("tallyline console check");
  std::thread worker([&] { twoBars(console, named("first"), named("second"), 400, 4ms); });
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(250ms);
    console.suspend([i] { std::cout << "external line " << i << std::endl; });
  }
  worker.join();
  console.println("done");
}

void spinner() {
  ConsoleOptions options = kOptions;
  options.tickInterval = 50ms;
  const Console console(std::cerr, options);
  console.println("tallyline console check");
  const ProgressBar<> scan =
      console.newProgressBar(spinnerStyle("scan", "files"), 10, Progress<>{0, kUnknownTotal, {}});
  const ProgressBarGuard guard(scan);
  for (int i = 0; i < 300; ++i) {
    incProgress(scan, 1);
    std::this_thread::sleep_for(4ms);
  }
}

// 0, 1, 2, ... without end, and so without a size.
struct Naturals {
  struct End {};
  struct Iterator {
    using difference_type = std::ptrdiff_t;
    using value_type = int;
    int operator*() const { return at; }
    Iterator& operator++() {
      ++at;
      return *this;
    }
    void operator++(int) { ++at; }
    friend bool operator==(const Iterator&, End) { return false; }
    int at = 0;
  };
  Iterator begin() const { return {}; }
  End end() const { return {}; }
};

void track() {
  const Console console(std::cerr, kOptions);
  console.println("tallyline console check");
  const std::vector<int> files(200, 1);
  int sum = 0;
  for (const int file : console.track(files, named("files"))) {
    sum += file;
    std::this_thread::sleep_for(3ms);
  }
  // No size: a spinner; a break ends it.
  for (const int i : console.track(Naturals{})) {
    if (i == 150) break;
    std::this_thread::sleep_for(3ms);
  }
  console.println("done " + std::to_string(sum));
}

void finish() {
  const Console console(std::cerr, kOptions);
  Style<> style = named("finish");
  style.stylePostfix = exact;
  const ProgressBar<> bar = console.newProgressBar(style, 1, Progress<>{0, 10, {}});
  incProgress(bar, 3);
  finishProgressBar(bar);
  incProgress(bar, 4);
  finishProgressBar(bar);
  incProgress(bar, 3);
}

// The bars of a scene.
std::vector<Style<>> sceneBars(std::string_view kind) {
  const auto sized = [](const std::string& name, std::int64_t width) {
    Style<> style = named(name);
    style.styleWidth = ConstantWidth{width};
    return style;
  };
  std::vector<Style<>> bars;
  if (kind == "pair") {
    bars = {named("wide"), sized("narrow", 40)};
  } else if (kind == "five" || kind == "twenty") {
    for (int i = 0; i < (kind == "five" ? 5 : 20); ++i)
      bars.push_back(sized("j" + std::to_string(i), 20));
  } else if (kind == "labels") {
    bars = {named("a\tb"), named("x\ny"), sized("tab\tat\tend", 40)};
  } else if (kind == "widths") {
    for (const char* prefix :
         {"\u4DC0\u4DC1 hexagrams", "\u0600\u06DD\u070F marks", "\u3248\u324F circled",
          "a\u2028b separator", "\U0001F468\u200D\U0001F469\u200D\U0001F467 family",
          "\U0001F39E\uFE0F film"}) {
      bars.push_back(named(prefix));
    }
  } else if (kind == "cjk") {
    // The second's line is 30 columns: in 15, a wide character that would
    // take the last column of a row starts the next, so it fills 3 rows.
    bars = {named("下载文件下载文件下载文件"), named("ab下载文件下载文件下载")};
  }
  return bars;
}

void scene(std::string_view kind) {
  const Console console(std::cerr, kOptions);
  std::vector<ProgressBar<>> bars;
  for (const Style<>& style : sceneBars(kind)) {
    bars.push_back(console.newProgressBar(style, kEveryUpdate, Progress<>{0, 4, {}}));
  }
  for (int round = 1; round <= 3; ++round) {
    console.println("log " + std::to_string(round));
    for (const ProgressBar<>& bar : bars) {
      incProgress(bar, 1);
      std::this_thread::sleep_for(10ms);
    }
  }
  for (const ProgressBar<>& bar : bars) incProgress(bar, 1);
  console.println("done");
}

void ticking(const Stops& stops) {
  ConsoleOptions options = kOptions;
  options.tickInterval = 50ms;
  const Console console(std::cerr, options);
  for (int i = 0; i < 20; ++i) console.println("log before " + std::to_string(i));
  std::vector<ProgressBar<>> bars;
  for (int i = 0; i < 8; ++i) {
    const std::string prefix = i == 3 ? std::string(50, 'p') : "job " + std::to_string(i);
    bars.push_back(console.newProgressBar(named(prefix), 10, Progress<>{0, 1000, {}}));
  }
  for (int phase = 0; phase < 5; ++phase) {
    console.println("log phase " + std::to_string(phase));
    for (int i = 0; i < 30; ++i) {
      for (const ProgressBar<>& bar : bars) incProgress(bar, 1);
      std::this_thread::sleep_for(10ms);
    }
    if (phase < 4) stops.stop();
  }
  for (const ProgressBar<>& bar : bars) {
    updateProgress(bar, [](Progress<> p) {
      p.progressDone = p.progressTodo;
      return p;
    });
  }
  console.println("done");
}

void messages() {
  ConsoleOptions options = kOptions;
  options.tickInterval = 50ms;
  const Console console(std::cerr, options);
  console.println("tallyline console check");
  Style<> style = named("");
  style.stylePrefix = msg("copy ") + message("-");
  const ProgressBar<> bar = console.newProgressBar(style, 20, Progress<>{0, 400, {}});
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&bar, t] {
      for (int i = 0; i < 200; ++i) {
        setMessage(bar, "worker " + std::to_string(t) + " file " + std::to_string(i));
        std::this_thread::sleep_for(2ms);
      }
    });
  }
  threads.emplace_back([&bar] {
    for (int i = 0; i < 399; ++i) {
      incProgress(bar, 1);
      std::this_thread::sleep_for(1ms);
    }
  });
  for (std::thread& thread : threads) thread.join();
  std::this_thread::sleep_for(100ms);
  setMessage(bar, "last.bin");
  // No update from here on: only the tick draws the last message.
  std::this_thread::sleep_for(500ms);
}

void longLabels() {
  const Console console(std::cerr, kOptions);
  Style<> style = named("copying photos/2023/a-rather-long-directory-name/IMG_0412.jpg");
  style.stylePostfix = byteSize + msg(", ") + byteRate("..");
  twoBars(console, style, named("short"), 50, 2ms);
}

void alone() {
  const std::vector<int> files(120, 1);
  int sum = 0;
  for (const int file : track(files, named("alone"))) {
    sum += file;
    std::this_thread::sleep_for(3ms);
  }
  std::cerr << "done " << sum << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc >= 2 ? argv[1] : "";
  const Stops stops(argc, argv);
  if (mode == "scene" && argc == 3) {
    scene(argv[2]);
    return 0;
  }
  if ((argc != 2 && argc != 4) || ((mode == "resize" || mode == "ticking") && !stops.enabled())) {
    std::cerr << "usage: console_driver "
                 "threads|many|wide|top|plain|resize|suspend|spinner|track|tick|finish|ticking|"
                 "message|long|alone "
                 "[READY GO]\n"
                 "       console_driver scene pair|five|twenty|labels|widths|cjk\n";
    return 2;
  }
  if (mode == "threads") {
    threads(stops);
  } else if (mode == "many") {
    many();
  } else if (mode == "wide") {
    wide();
  } else if (mode == "top") {
    top();
  } else if (mode == "plain") {
    plain();
  } else if (mode == "resize") {
    resize(stops);
  } else if (mode == "suspend") {
    suspend();
  } else if (mode == "spinner") {
    spinner();
  } else if (mode == "track") {
    track();
  } else if (mode == "tick") {
    tick();
  } else if (mode == "finish") {
    finish();
  } else if (mode == "ticking") {
    ticking(stops);
  } else if (mode == "message") {
    messages();
  } else if (mode == "long") {
    longLabels();
  } else if (mode == "alone") {
    alone();
  } else {
    std::cerr << "unknown mode " << mode << "\n";
    return 2;
  }
  return 0;
}
