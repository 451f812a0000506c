// The progress bar handle on a fake clock and terminal: creation, throttling,
// the stored state and the exact bytes written.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <tallyline/tallyline.hpp>

#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

// Starts from a copy of defStyle and replaces only the width and the completion behaviour, so the
// expected strings below rely on the default symbols and percentage label.
Style<> styleWithWidth(ProgressBarWidth width, OnComplete onComplete = OnComplete::WriteNewline) {
  Style<> style = defStyle;
  style.styleWidth = width;
  style.styleOnComplete = onComplete;
  return style;
}

// A bar on a FakeSystem writing into a string.
class HandleTest : public ::testing::Test {
 protected:
  // Creation already draws the first line into out and reads the clock once, so tests usually call
  // takeOutput before checking an update.
  ProgressBar<> make(Style<> style, double rate, Progress<> initial) {
    return detail::hNewProgressBarOn(system, out, std::move(style), rate, initial);
  }
  // Of the 20 columns, two go to the brackets, one to a space and four to the percentage, leaving
  // 13 cells. At 1 of 4 that is 3 filled cells (13 / 4 rounded down), the head and 9 empty ones.
  ProgressBar<> make20(double rate, Progress<> initial) {
    return make(styleWithWidth(ConstantWidth{20}), rate, initial);
  }
  // What has been written since the last call.
  std::string takeOutput() {
    std::string written = out.str();
    out.str("");
    return written;
  }

  // 30 columns differ from the 20 of make20, so a constant width wrongly replaced by the
  // terminal's would show in the output.
  FakeSystem system{std::optional<std::int64_t>{30}};
  std::ostringstream out;
};

// Reads one snapshot of the state, so the three values belong together. The render time tells
// whether the last update drew.
void expectState(const ProgressBar<>& bar, std::int64_t done, std::int64_t todo,
                 Timestamp renderTime) {
  const State<> state = bar.pbStateMv().read();
  EXPECT_EQ(state.stProgress.progressDone, done);
  EXPECT_EQ(state.stProgress.progressTodo, todo);
  EXPECT_EQ(state.stRenderTime, renderTime);
}

TEST_F(HandleTest, CreationWithConstantWidthDrawsOnceAndNeverQueriesTheTerminal) {
  const ProgressBar<> bar = make20(10, {1, 4, {}});

  EXPECT_EQ(takeOutput(), "[===>.........]  25%\r");
  EXPECT_EQ(system.terminalQueries, 0);
  // A single read serves as both the start time and the first render time, so the two are the same
  // instant.
  EXPECT_EQ(system.clockReads, 1);
  EXPECT_EQ(bar.pbStartTime(), kT0);
  EXPECT_EQ(&bar.pbHandle(), &out);
  EXPECT_EQ(std::get<ConstantWidth>(bar.pbStyle().styleWidth).n, 20);
  expectState(bar, 1, 4, kT0);
}

// Each row needs a terminal of its own, so this test builds its system locally instead of using
// the fixture.
TEST(HandleCreation, TerminalWidthQueriesOnceAndFallsBackToItsOwnWidth) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> columns;
    std::int64_t expectedWidth;
  };
  const Case cases[] = {{"terminal of 30 columns", 30, 30}, {"no terminal", std::nullopt, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem system(c.columns);
    std::ostringstream out;
    const ProgressBar<> bar =
        detail::hNewProgressBarOn(system, out, Style<>(defStyle), 10, Progress<>{1, 4, {}});

    EXPECT_EQ(system.terminalQueries, 1);
    EXPECT_EQ(system.clockReads, 1);
    EXPECT_EQ(std::get<TerminalWidth>(bar.pbStyle().styleWidth).n, c.expectedWidth);
    // " 25%" and the brackets take 6 columns; a quarter of the rest is done.
    const auto barWidth = static_cast<std::size_t>(c.expectedWidth - 7);
    // Integer division rounds down as the bar does: 30 columns leave 23 cells, of which 5 are
    // filled, 1 is the head and 17 are empty; 50 columns leave 43, split into 10, 1 and 32.
    const std::size_t done = barWidth / 4;
    EXPECT_EQ(out.str(), "[" + std::string(done, '=') + ">" +
                             std::string(barWidth - done - 1, '.') + "]  25%\r");
    // Later updates keep the width found at creation.
    system.time += 1s;
    // One second is past the delay, so this update draws, and still must not ask for the width
    // again.
    incProgress(bar, 1);
    EXPECT_EQ(system.terminalQueries, 1);
  }
}

TEST_F(HandleTest, CompleteInitialProgressEndsTheFirstLineAsTheStyleSays) {
  struct Case {
    const char* name;
    OnComplete onComplete;
    Progress<> initial;
    const char* expected;
  };
  // A total of zero shows 100%, with no division by zero. Beyond the total the label goes on to
  // 125% while the bar stays full. Under Clear a complete line ends with a carriage return and the
  // ANSI sequence that erases to the end of the line.
  const Case cases[] = {
      {"0 of 0 counts as complete", OnComplete::WriteNewline, {0, 0, {}}, "[.............] 100%\n"},
      {"clear erases the line", OnComplete::Clear, {4, 4, {}}, "[=============] 100%\r\x1b[K"},
      {"beyond the total", OnComplete::WriteNewline, {5, 4, {}}, "[=============] 125%\n"},
      {"incomplete never ends the line", OnComplete::Clear, {0, 4, {}}, "[.............]   0%\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The returned bar is dropped at once, since creation alone writes what is checked.
    make(styleWithWidth(ConstantWidth{20}, c.onComplete), 0, c.initial);
    EXPECT_EQ(takeOutput(), c.expected);
  }
}

TEST_F(HandleTest, RefreshDelayIsTheReciprocalOfTheRate) {
  struct Case {
    double rate;
    double delay;
  };
  // Plain floating-point division: rate 0 gives positive infinity, a delay that no elapsed time
  // exceeds, while -0.0 gives negative infinity, which any elapsed time exceeds.
  const Case cases[] = {{10, 0.1},
                        {0.5, 2.0},
                        {0, std::numeric_limits<double>::infinity()},
                        {-4, -0.25},
                        {-0.0, -std::numeric_limits<double>::infinity()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(make20(c.rate, {0, 4, {}}).pbRefreshDelay(), c.delay);
  }
}

// One update after creation at kT0 (which counts as a render) on 0 of 4.
TEST_F(HandleTest, AnUpdateDrawsOnlyWhenLaterThanTheDelayOrComplete) {
  // With a NaN delay each ordered comparison is false. The row that expects a draw therefore rules
  // out a check written as "draw if elapsed > delay"; it has to be "skip if elapsed <= delay".
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double rate;
    std::chrono::nanoseconds elapsed;
    std::int64_t amount;
    const char* expected;  // empty: nothing drawn
  };
  // The limit itself is still throttled: 100 ms draws nothing, 100 ms and 1 ns draws. Completion
  // bypasses the delay, even at rate 0 and with no time elapsed. A negative rate gives a negative
  // delay, which an elapsed time of 0 already exceeds.
  const Case cases[] = {
      {"0.05 s at rate 10", 10, 50ms, 1, ""},
      {"0.2 s at rate 10", 10, 200ms, 1, "[===>.........]  25%\r"},
      {"exactly the delay", 10, 100ms, 1, ""},
      {"one nanosecond past the delay", 10, 100ms + 1ns, 1, "[===>.........]  25%\r"},
      {"clock behind the last render", 10, -1s, 1, ""},
      {"complete draws at once", 10, 0ns, 4, "[=============] 100%\n"},
      {"rate 0 never draws on time", 0, std::chrono::hours{24 * 365}, 3, ""},
      {"rate 0 draws a complete progress", 0, 1ns, 5, "[=============] 125%\n"},
      {"a negative rate draws every update", -4, 0ns, 1, "[===>.........]  25%\r"},
      {"a NaN delay compares unordered and draws", nan, 0ns, 1, "[===>.........]  25%\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous row moved the clock. It goes back before creation, because the creation time is
    // the render time that elapsed counts from.
    system.time = kT0;
    const ProgressBar<> bar = make20(c.rate, {0, 4, {}});
    takeOutput();
    system.time = kT0 + c.elapsed;

    incProgress(bar, c.amount);

    const std::string expected = c.expected;
    EXPECT_EQ(takeOutput(), expected);
    // The progress is stored whether or not it was drawn; only a draw moves the render time.
    expectState(bar, c.amount, 4, expected.empty() ? kT0 : kT0 + c.elapsed);
  }
}

TEST_F(HandleTest, TheDelayCountsFromTheLastRenderNotTheLastUpdate) {
  const ProgressBar<> bar = make20(10, {0, 8, {}});
  takeOutput();
  // Adds 1 at the given time after kT0 and returns just what that update wrote.
  const auto updateAt = [&](std::chrono::nanoseconds elapsed) {
    system.time = kT0 + elapsed;
    incProgress(bar, 1);
    return takeOutput();
  };

  EXPECT_EQ(updateAt(60ms), "");
  expectState(bar, 1, 8, kT0);
  EXPECT_EQ(updateAt(120ms), "[===>.........]  25%\r");  // 2 of 8, throttled 1 of 8 never drawn
  EXPECT_EQ(updateAt(180ms), "");
  // Would draw if the delay counted from creation, 220 ms earlier; counted from the render at 120
  // ms it is exactly at the limit.
  EXPECT_EQ(updateAt(220ms), "");  // exactly 0.1 s after the render at 0.12 s
  expectState(bar, 4, 8, kT0 + 120ms);
  // 101 ms after the last render. The line shows 5 of 8, with 13 * 5 / 8 = 8 filled cells, and so
  // includes both throttled steps.
  EXPECT_EQ(updateAt(221ms), "[========>....]  62%\r");
  expectState(bar, 5, 8, kT0 + 221ms);
}

TEST_F(HandleTest, EveryCompleteUpdateDrawsAgainAndAnIncompleteOneIsThrottledAgain) {
  const ProgressBar<> bar = make20(10, {3, 4, {}});
  takeOutput();

  incProgress(bar, 1);
  // Adding nothing to a complete bar still counts as a complete update and writes the line a
  // second time.
  incProgress(bar, 0);
  EXPECT_EQ(takeOutput(), "[=============] 100%\n[=============] 100%\n");
  // Back at 3 of 4 with the clock still at kT0, so the ordinary delay applies again and nothing is
  // drawn.
  incProgress(bar, -1);
  EXPECT_EQ(takeOutput(), "");
  expectState(bar, 3, 4, kT0);
}

TEST_F(HandleTest, LabelsSeeCreationTimeAndTheTimeOfTheDrawingUpdate) {
  std::vector<Timing> seen;
  Style<> style = styleWithWidth(ConstantWidth{20});
  // The label returns no text and only records the timing it is given, so the number of entries is
  // also the number of draws.
  style.stylePrefix = Label<std::monostate>([&seen](const Progress<>&, const Timing& timing) {
    seen.push_back(timing);
    return std::string();
  });
  const ProgressBar<> bar = make(style, 10, {0, 4, {}});
  system.time = kT0 + 50ms;
  incProgress(bar, 1);  // throttled: no label call
  system.time = kT0 + 300ms;
  incProgress(bar, 1);

  // Fatal on a mismatch, because the checks below index into the vector.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].timingStart, kT0);
  EXPECT_EQ(seen[0].timingLastUpdate, kT0);
  EXPECT_EQ(seen[1].timingStart, kT0);
  EXPECT_EQ(seen[1].timingLastUpdate, kT0 + 300ms);
}

TEST_F(HandleTest, CopiesShareStateAndStream) {
  const ProgressBar<> bar = make20(10, {0, 4, {}});
  ProgressBar<> copy = make20(10, {0, 100, {}});
  // Assignment drops the bar at 0 of 100 and joins the state of the other. Both creation lines
  // went to the same stream and are discarded next.
  copy = bar;
  takeOutput();

  system.time = kT0 + 200ms;
  incProgress(copy, 2);
  EXPECT_EQ(takeOutput(), "[======>......]  50%\r");
  expectState(bar, 2, 4, kT0 + 200ms);
  system.time = kT0 + 250ms;
  // Only 50 ms after the render made through the copy, so it is throttled: the render time is
  // shared as well as the progress.
  incProgress(bar, 1);
  expectState(copy, 3, 4, kT0 + 200ms);
  EXPECT_EQ(&copy.pbHandle(), &bar.pbHandle());
}

TEST_F(HandleTest, UpdateProgressAppliesTheFunctionToTheStoredProgressAndKeepsTheCustomValue) {
  // The fixture's make takes only styles without a custom type, so this bar gets its own stream.
  std::ostringstream stream;
  Style<std::string> style = defStyle;
  style.styleWidth = ConstantWidth{20};
  style.stylePrefix = Label<std::string>(
      [](const Progress<std::string>& progress, const Timing&) { return progress.progressCustom; });
  const ProgressBar<std::string> bar =
      detail::hNewProgressBarOn(system, stream, style, 10, Progress<std::string>{0, 2, "load"});

  // Throttled at kT0 but stored: 0 of 2 "load" becomes 1 of 4 "loaded". The later increment makes
  // it 2 of 4 and keeps the custom value, so no 25% line appears.
  updateProgress(bar, [](const Progress<std::string>& progress) {
    return Progress<std::string>{progress.progressDone + 1, progress.progressTodo * 2,
                                 progress.progressCustom + "ed"};
  });
  system.time = kT0 + 1s;
  incProgress(bar, 1);

  const State<std::string> state = bar.pbStateMv().read();
  EXPECT_EQ(state.stProgress.progressDone, 2);
  EXPECT_EQ(state.stProgress.progressTodo, 4);
  EXPECT_EQ(state.stProgress.progressCustom, "loaded");
  EXPECT_EQ(stream.str(), "load [........]   0%\rloaded [===>..]  50%\r");
}

TEST_F(HandleTest, IncProgressOutsideTheSixtyFourBitRangeThrowsAndChangesNothing) {
  const std::int64_t max = std::numeric_limits<std::int64_t>::max();
  const std::int64_t min = std::numeric_limits<std::int64_t>::min();
  // Rate 0 and an incomplete total keep the bar silent, so the output check at the end covers the
  // refused and the accepted updates alike.
  const ProgressBar<> bar = make20(0, {max - 1, max, {}});
  takeOutput();

  EXPECT_THROW(incProgress(bar, 2), std::overflow_error);
  expectState(bar, max - 1, max, kT0);
  // The largest negative step is legal when the sum fits: (max - 1) + min is -2. Repeating it
  // would give min - 2, below the range.
  incProgress(bar, min);
  expectState(bar, -2, max, kT0);
  EXPECT_THROW(incProgress(bar, min), std::overflow_error);
  expectState(bar, -2, max, kT0);
  EXPECT_EQ(takeOutput(), "");
}

// A clock whose reads block an update that holds the lock: if an update took
// the lock before reading the clock, the second update below could not read it.
TEST(HandleOrdering, TheClockIsReadBeforeTheLockIsTaken) {
  class ScriptedSystem final : public detail::System {
   public:
    // Counts each read under the mutex and wakes the waiting threads. A read beyond the scripted
    // three would throw from at().
    Timestamp now() const override {
      std::lock_guard lock(mutex);
      const Timestamp t = script.at(reads);
      ++reads;
      changed.notify_all();
      return t;
    }
    std::optional<std::int64_t> terminalColumns() const override { return std::nullopt; }

    // Creation, the first update, then the second update, which reads an
    // earlier time than the first.
    std::vector<Timestamp> script{kT0, kT0 + 10s, kT0 + 5s};
    // Mutable because now() is const yet has to lock, count and notify.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    mutable std::size_t reads = 0;
  };
  ScriptedSystem system;
  std::ostringstream out;
  Style<> style = styleWithWidth(ConstantWidth{20});
  const ProgressBar<> bar = detail::hNewProgressBarOn(system, out, style, 10, Progress<>{0, 4, {}});

  bool secondReadWhileLocked = false;
  bool firstHoldsTheLock = false;
  std::thread first([&] {
    updateProgress(bar, [&](const Progress<>& progress) {
      std::unique_lock lock(system.mutex);
      // Set under the system's mutex, so the main thread's wait below can neither miss the change
      // nor race with it.
      firstHoldsTheLock = true;
      system.changed.notify_all();
      // Generous bound so a faulty order fails instead of hanging the suite.
      secondReadWhileLocked = system.changed.wait_for(lock, 30s, [&] { return system.reads == 3; });
      return Progress<>{progress.progressDone + 1, progress.progressTodo, {}};
    });
  });
  {
    // f runs under the bar's lock: once it has started, the second update
    // cannot take the lock first.
    std::unique_lock lock(system.mutex);
    // The predicate also covers a notification sent before this wait began.
    system.changed.wait(lock, [&] { return firstHoldsTheLock; });
  }
  // Starts while the first update holds the bar's lock and waits for a third clock read. That read
  // can happen only if it comes before the attempt to take the lock.
  std::thread second([&] { incProgress(bar, 1); });
  first.join();
  second.join();

  // Read after both joins, so the write made in the first thread is visible here.
  EXPECT_TRUE(secondReadWhileLocked);
  // The first drew at 10 s; the second, stamped 5 s, is 5 s behind that render.
  EXPECT_EQ(out.str(), "[.............]   0%\r[===>.........]  25%\r");
  // Both increments count, but the second is stored without a draw, so the render time stays at 10
  // s and does not go back to 5 s.
  expectState(bar, 2, 4, kT0 + 10s);
}

}  // namespace
}  // namespace tallyline::testing
