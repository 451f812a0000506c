// The CPU an idle ticking console costs, against its floor: a bare thread
// that wakes at the same interval and does nothing. The console has three
// bars that no update moves on a pseudo-terminal of 80 x 24 (every draw asks
// its size, as on a real one) and writes to /dev/null (a draw that wrote
// would cost its system call). CPU time of the whole process per second of
// wall time, while the benchmark's own thread sleeps: cpu_us_per_s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <tallyline/tallyline.hpp>

namespace {

using namespace std::chrono_literals;

constexpr auto kTick = 100ms;

// A pseudo-terminal of 80 columns and 24 rows; nothing reads it, nothing is
// written to it: only its size is asked.
class PseudoTerminal {
 public:
  PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("no pseudo-terminal slave");
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    ::ioctl(slave_, TIOCSWINSZ, &size);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() {
    ::close(slave_);
    ::close(master_);
  }

  int slave() const noexcept { return slave_; }

 private:
  int master_;
  int slave_ = -1;
};

// The real clock; every stream the pseudo-terminal, its size asked afresh.
class PseudoTerminalSystem final : public tallyline::detail::System {
 public:
  explicit PseudoTerminalSystem(const PseudoTerminal& terminal) : terminal_(terminal) {}

  tallyline::Timestamp now() const override { return tallyline::detail::realSystem().now(); }
  std::optional<std::int64_t> terminalColumns() const override { return std::nullopt; }
  bool streamIsTerminal(const std::ostream& /*stream*/) const override { return true; }
  std::optional<tallyline::detail::TerminalSize> streamSize(
      const std::ostream& /*stream*/) const override {
    winsize size{};
    if (::ioctl(terminal_.slave(), TIOCGWINSZ, &size) != 0) return std::nullopt;
    return tallyline::detail::TerminalSize{size.ws_col, size.ws_row};
  }

 private:
  const PseudoTerminal& terminal_;
};

double processCpuSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Sleeps one second per iteration while `Idle`'s thread runs; reports the
// process's CPU time per second of wall time.
template <class Idle>
void measureIdle(benchmark::State& state) {
  const Idle idle;
  const double cpuBefore = processCpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  for (auto _ : state) std::this_thread::sleep_for(1s);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  state.counters["cpu_us_per_s"] = (processCpuSeconds() - cpuBefore) / wall * 1e6;
}

// The floor: a thread that waits on a condition variable with a timeout of
// one tick, as the console's does, and does nothing when it wakes.
class BareThread {
 public:
  BareThread()
      : thread_([this] {
          std::unique_lock lock(mutex_);
          while (!wake_.wait_for(lock, kTick, [this] { return stopping_; })) {
            benchmark::ClobberMemory();
          }
        }) {}
  BareThread(const BareThread&) = delete;
  BareThread& operator=(const BareThread&) = delete;
  ~BareThread() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

// A console ticking every 100 ms with three bars of refresh rate 10, so that
// each is due at every tick, and none moves.
class IdleConsole {
 public:
  IdleConsole()
      : system_(terminal_),
        console_(
            tallyline::detail::ConsoleAccess::make(system_, stream_, {.tickInterval = kTick})) {
    for (const char* name : {"download", "decode", "copy"}) {
      tallyline::Style<> style = tallyline::defStyle;
      style.stylePrefix = name;
      bars_.push_back(console_.newProgressBar(style, 10, tallyline::Progress<>{3, 10, {}}));
    }
  }

 private:
  PseudoTerminal terminal_;
  PseudoTerminalSystem system_;
  std::ofstream stream_{"/dev/null"};
  tallyline::Console console_;
  std::vector<tallyline::ProgressBar<>> bars_;
};

void BM_BaselineBareThreadWaking(benchmark::State& state) { measureIdle<BareThread>(state); }
BENCHMARK(BM_BaselineBareThreadWaking)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_IdleConsoleTicking(benchmark::State& state) { measureIdle<IdleConsole>(state); }
BENCHMARK(BM_IdleConsoleTicking)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
