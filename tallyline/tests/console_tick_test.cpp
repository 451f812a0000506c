// A console's steady tick, one round at a time on the test's thread: live
// bars redrawn with no update, each at its own refresh rate, ended ones left
// alone, nothing written where no line changed, a new message shown, and a
// failure kept for the bar's next call; and its thread, which
// ends on its own when the last copy of its console goes on it.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include <tallyline/tallyline.hpp>

#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

class ConsoleTickTest : public ::testing::Test {
 protected:
  static FakeSystem terminal() {
    FakeSystem system;
    system.streamTerminal = true;
    system.sizeOfStream = detail::TerminalSize{40, 24};
    return system;
  }

  // Elapsed seconds before the bar; the label throws while `failing` is set.
  Style<> timed() {
    Style<> style = defStyle;
    style.styleWidth = ConstantWidth{30};
    style.stylePrefix = Label<>([this](const Progress<>& progress, const Timing& timing) {
      if (failing) throw std::runtime_error("label failed");
      return runLabel(elapsedTime(renderDuration), progress, timing);
    });
    return style;
  }
  std::string line(std::chrono::seconds elapsed, std::int64_t done) {
    return renderProgressBar(timed(), Progress<>{done, 10, {}}, Timing{kT0, kT0 + elapsed});
  }
  static std::string line(const Style<>& style, std::int64_t done) {
    return renderProgressBar(style, Progress<>{done, 10, {}}, Timing{kT0, kT0});
  }
  void tickAt(std::chrono::nanoseconds at) {
    system.time = kT0 + at;
    detail::ConsoleAccess::tick(console);
  }
  std::string take() { return takeWritten(out); }
  // A redraw of the bar's one live row, with automatic wrap off.
  static std::string redrawn(const std::string& text) {
    return "\x1b[1A\x1b[?7l\r\x1b[K" + text + "\n\x1b[?7h\r";
  }

  FakeSystem system = terminal();
  std::ostringstream out;
  // The thread never wakes by itself in a test: the test ticks.
  Console console = detail::ConsoleAccess::make(system, out, {.tickInterval = 24h});
  bool failing = false;
};

TEST_F(ConsoleTickTest, ATickRedrawsALiveBarAtItsOwnRateWithNoUpdate) {
  const ProgressBar<> bar = console.newProgressBar(timed(), 10, Progress<>{0, 10, {}});
  take();
  tickAt(1s);
  EXPECT_EQ(take(), redrawn(line(1s, 0)));  // the elapsed time moves
  tickAt(1s + 50ms);                        // within the refresh delay of 0.1 s
  EXPECT_EQ(take(), "");
  system.time = kT0 + 1s + 60ms;
  incProgress(bar, 3);  // throttled: stored only
  EXPECT_EQ(take(), "");
  tickAt(2s);
  EXPECT_EQ(take(), redrawn(line(2s, 3)));
  EXPECT_EQ(bar.pbStateMv().read().stRenderTime, kT0 + 2s);
}

TEST_F(ConsoleTickTest, EndedBarsAreNotTicked) {
  const ProgressBar<> finished = console.newProgressBar(timed(), 10, Progress<>{0, 10, {}});
  const ProgressBar<> complete = console.newProgressBar(timed(), 10, Progress<>{0, 10, {}});
  finishProgressBar(finished);
  incProgress(complete, 10);
  take();
  tickAt(5s);
  EXPECT_EQ(take(), "");
}

TEST_F(ConsoleTickTest, AFailedTickStopsTheBarsTicksAndIsRaisedByItsNextCall) {
  const ProgressBar<> bar = console.newProgressBar(timed(), 10, Progress<>{0, 10, {}});
  take();
  failing = true;
  tickAt(1s);  // the failure stays with the bar
  EXPECT_EQ(take(), "");
  failing = false;
  tickAt(2s);  // no more ticks for this bar
  EXPECT_EQ(take(), "");

  EXPECT_THROW(incProgress(bar, 1), std::runtime_error);
  EXPECT_EQ(bar.pbStateMv().read().stProgress.progressDone, 0);
  incProgress(bar, 1);  // raised once; the bar goes on
  EXPECT_EQ(take(), redrawn(line(2s, 1)));
  tickAt(3s);
  EXPECT_EQ(take(), "");
}

TEST_F(ConsoleTickTest, ASpinnerTurnsWithTheTickAndFinishingLeavesItsLastLineOnce) {
  const Style<> style = spinnerStyle("scan");
  const ProgressBar<> spinner = console.newProgressBar(style, 10, Progress<>{0, kUnknownTotal, {}});
  const auto spinnerLine = [&](std::chrono::milliseconds elapsed, std::int64_t done) {
    return renderProgressBar(style, Progress<>{done, kUnknownTotal, {}},
                             Timing{kT0, kT0 + elapsed});
  };
  take();
  system.time = kT0 + 300ms;
  incProgress(spinner, 7);
  take();
  tickAt(450ms);
  EXPECT_EQ(take(), redrawn(spinnerLine(450ms, 7)));
  ASSERT_NE(spinnerLine(450ms, 7).substr(0, 3), spinnerLine(300ms, 7).substr(0, 3));
  system.time = kT0 + 500ms;
  finishProgressBar(spinner);
  // Its final line, written where its live row was erased.
  EXPECT_EQ(take(), "\x1b[1A\r\x1b[K\n\x1b[1A\r\x1b[K" + spinnerLine(500ms, 7) + "\n\r");
  tickAt(2s);
  finishProgressBar(spinner);
  EXPECT_EQ(take(), "");
}

TEST_F(ConsoleTickTest, ATickThatFindsNoLineChangedWritesNothing) {
  Style<> still = defStyle;  // nothing in it reads time
  still.styleWidth = ConstantWidth{30};
  std::vector<ProgressBar<>> bars;
  for (int i = 0; i < 3; ++i) {
    bars.push_back(console.newProgressBar(still, 10, Progress<>{i, 10, {}}));
  }
  take();
  tickAt(1s);
  tickAt(2s);
  EXPECT_EQ(take(), "");
  incAt(system, bars[1], 2500ms, 0);  // nor does an update that changes no line
  EXPECT_EQ(take(), "");

  // The same lines on a resized terminal are drawn again, for its new rows,
  // once the idle tick asks the size again: within a second.
  system.sizeOfStream = detail::TerminalSize{50, 24};
  tickAt(2900ms);
  EXPECT_EQ(take(), "");
  tickAt(3100ms);
  std::string rows;
  for (int i = 0; i < 3; ++i) rows += "\r\x1b[K" + line(still, i) + "\n";
  EXPECT_NE(take().find(rows), std::string::npos);
  tickAt(3500ms);
  EXPECT_EQ(take(), "");
}

TEST_F(ConsoleTickTest, ATickShowsANewMessageWithNoUpdate) {
  Style<> style = timed();
  style.stylePostfix = message("-");
  const ProgressBar<> bar = console.newProgressBar(style, 10, Progress<>{0, 10, {}});
  take();
  system.time = kT0 + 50ms;
  setMessage(bar, "b.txt");  // within the refresh delay: not drawn yet
  EXPECT_EQ(take(), "");
  tickAt(1s);
  Style<> shown = timed();
  shown.stylePostfix = "b.txt";
  EXPECT_EQ(take(),
            redrawn(renderProgressBar(shown, Progress<>{0, 10, {}}, Timing{kT0, kT0 + 1s})));
}

// A string buffer that the tick thread and the test may use at once.
class LockedBuffer : public std::streambuf {
 public:
  std::string text() const {
    const std::lock_guard lock(mutex_);
    return text_;
  }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    const std::lock_guard lock(mutex_);
    text_.append(data, static_cast<std::size_t>(count));
    return count;
  }
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

// Whether the thread of this id runs in this process.
bool threadRuns(pid_t thread) {
  return std::filesystem::exists("/proc/self/task/" + std::to_string(thread));
}

// A bar whose label holds a copy of its console, dropped with the other
// copies while a tick draws it: the tick thread lets the bar go, and with it
// the last copy of the console. Joining the thread there would be joining
// itself (std::terminate); it must end on its own, the bar's line kept.
TEST(ConsoleTickThread, EndsOnItsOwnWhenTheLastConsoleCopyGoesOnIt) {
  TickingSystem system(1ms, detail::TerminalSize{40, 24});
  LockedBuffer buffer;
  std::ostream out(&buffer);
  const std::thread::id testThread = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable changed;
  bool ticking = false;
  bool dropped = false;
  pid_t tickThread = 0;
  {
    std::optional<Console> console =
        detail::ConsoleAccess::make(system, out, {.tickInterval = 1ms});
    Style<> style = defStyle;
    style.styleWidth = ConstantWidth{30};
    style.stylePrefix = Label<>([&, held = *console](const Progress<>&, const Timing&) {
      if (std::this_thread::get_id() != testThread) {
        std::unique_lock lock(mutex);
        ticking = true;
        tickThread = ::gettid();
        changed.notify_all();
        changed.wait(lock, [&] { return dropped; });
      }
      return std::string("held");
    });
    std::optional<ProgressBar<>> bar = console->newProgressBar(
        std::move(style), std::numeric_limits<double>::infinity(), Progress<>{0, 10, {}});
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return ticking; });
    bar.reset();
    console.reset();
  }
  {
    const std::lock_guard lock(mutex);
    dropped = true;
  }
  changed.notify_all();

  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (threadRuns(tickThread) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_FALSE(threadRuns(tickThread)) << "the tick thread did not end";
  // Its last line, as the tick drew it, stays above where the live ones were.
  const std::string written = buffer.text();
  Style<> held = defStyle;
  held.stylePrefix = "held";
  held.styleWidth = ConstantWidth{30};
  const std::string finalLine = renderProgressBar(held, Progress<>{0, 10, {}}, Timing{kT0, kT0});
  EXPECT_NE(written.rfind("\r\x1b[K" + finalLine + "\n\r"), std::string::npos) << written;
}

}  // namespace
}  // namespace tallyline::testing
