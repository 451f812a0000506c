// Three console bars on standard error, fed by four threads that print log
// lines in between, for the tmux check. Each thread does half its work, then
// all wait while the check looks at the screen (and resizes the terminal);
// then they finish. Every update that moves the clock draws.
//
// Usage: console_driver [READY GO], two FIFOs: a line is written to READY at
// the half-way point, and the threads go on once a line arrives on GO.
// Without them the run does not stop (for pipes and files).
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <tallyline/progress_bar.hpp>

namespace {

using namespace tallyline;

constexpr int kThreads = 4;
constexpr std::int64_t kRoundsPerHalf = 60;

// Holds every thread at the half-way point until release() is called.
class HalfWay {
 public:
  void arriveAndWait() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
  }
  void waitForAll() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return arrived_ == kThreads; });
  }
  void release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int arrived_ = 0;
  bool released_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 1 && argc != 3) {
    std::cerr << "usage: console_driver [READY GO]\n";
    return 2;
  }
  const double everyUpdate = std::numeric_limits<double>::infinity();
  const Console console;
  console.println("tallyline console check");

  std::vector<ProgressBar<>> bars;
  for (const char* name : {"alpha", "beta", "gamma"}) {
    Style<> style = defStyle;
    style.stylePrefix = name;
    bars.push_back(console.newProgressBar(style, everyUpdate,
                                          Progress<>{0, 2 * kThreads * kRoundsPerHalf, {}}));
  }

  HalfWay halfWay;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int half = 0; half < 2; ++half) {
        console.println("log: worker " + std::to_string(t) + " starts half " +
                        std::to_string(half));
        for (std::int64_t i = 0; i < kRoundsPerHalf; ++i) {
          for (const ProgressBar<>& bar : bars) incProgress(bar, 1);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (half == 0) halfWay.arriveAndWait();
      }
    });
  }
  halfWay.waitForAll();
  if (argc == 3) {
    std::ofstream(argv[1]) << "half-way\n";
    std::string line;
    std::getline(std::ifstream(argv[2]), line);
  }
  halfWay.release();
  for (std::thread& thread : threads) thread.join();

  console.println("done");
  return 0;
}
