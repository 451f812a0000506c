// A console's steady tick, one round at a time on the test's thread: live
// bars redrawn with no update, each at its own refresh rate, ended ones left
// alone, and a failure kept for the bar's next call.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>

#include <tallyline/progress_bar.hpp>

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

}  // namespace
}  // namespace tallyline::testing
