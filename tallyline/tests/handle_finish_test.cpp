// Finishing a bar: its latest progress drawn now, throttled or not, and its
// line ended; by a call, or by a guard going out of scope, unwinding included.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ios>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <tallyline/tallyline.hpp>

#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

// Builds bars at rate 10, a delay of 100 ms, on a hand-set clock and a string stream, so a test
// can leave progress undrawn and then see exactly what finishing adds. The members are public
// because the lambdas in the case table reach them through a HandleFinishTest reference, which
// protected access would forbid even inside a derived test.
class HandleFinishTest : public ::testing::Test {
 public:
  ProgressBar<> make(OnComplete onComplete, Progress<> initial) {
    Style<> style = defStyle;
    style.styleWidth = ConstantWidth{20};
    style.styleOnComplete = onComplete;
    return detail::hNewProgressBarOn(system, out, style, 10, initial);
  }
  void incAt(const ProgressBar<>& bar, std::chrono::nanoseconds at, std::int64_t amount) {
    // Qualified because the member of the same name hides the free function.
    testing::incAt(system, bar, at, amount);
  }
  std::string takeOutput() { return takeWritten(out); }

  FakeSystem system;
  std::ostringstream out;
};

TEST_F(HandleFinishTest, DrawsTheLatestProgressAndEndsTheLineUnlessItIsEndedAlready) {
  struct Case {
    const char* name;
    OnComplete onComplete;
    Progress<> initial;
    // Runs between creation and finishing, to bring the bar into the state the row is about.
    std::function<void(HandleFinishTest&, const ProgressBar<>&)> before;
    const char* expected;  // what finishing writes
  };
  const auto nothing = [](HandleFinishTest&, const ProgressBar<>&) {};
  const Case cases[] = {
      {"a throttled progress",
       OnComplete::WriteNewline,
       {0, 4, {}},
       [](HandleFinishTest& t, const ProgressBar<>& bar) { t.incAt(bar, 50ms, 1); },
       "[===>.........]  25%\n"},
      {"a line left open by its last draw",
       OnComplete::WriteNewline,
       {2, 4, {}},
       nothing,
       "[======>......]  50%\n"},
      {"incomplete under Clear ends with a newline",
       OnComplete::Clear,
       {1, 4, {}},
       nothing,
       "[===>.........]  25%\n"},
      {"complete and drawn: nothing to do",
       OnComplete::WriteNewline,
       {3, 4, {}},
       [](HandleFinishTest& t, const ProgressBar<>& bar) { t.incAt(bar, 10ms, 1); },
       ""},
      {"complete from the start under Clear", OnComplete::Clear, {4, 4, {}}, nothing, ""},
      {"incomplete again since its completion",
       OnComplete::WriteNewline,
       {3, 4, {}},
       [](HandleFinishTest& t, const ProgressBar<>& bar) {
         // Completion draws at once and ends the line. Going back to 2 of 4 only 10 ms later is
         // throttled, so finishing has to draw 50% on a fresh line.
         t.incAt(bar, 10ms, 1);
         t.incAt(bar, 20ms, -2);
       },
       "[======>......]  50%\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    system.time = kT0;
    const ProgressBar<> bar = make(c.onComplete, c.initial);
    c.before(*this, bar);
    // Discards what creation and the preparation wrote into the stream shared by the rows.
    takeOutput();
    // Stays within the 100 ms delay, so a line that appears comes from finishing and not from
    // elapsed time.
    system.time += 1ms;

    finishProgressBar(bar);
    EXPECT_EQ(takeOutput(), c.expected);
    // The first call, or an earlier completion, has ended the line, and no progress has changed
    // since.
    finishProgressBar(bar);
    EXPECT_EQ(takeOutput(), "") << "finishing twice";
  }
}

TEST_F(HandleFinishTest, RecordsTheRenderAndLaterUpdatesDrawAsBefore) {
  const ProgressBar<> bar = make(OnComplete::WriteNewline, {0, 4, {}});
  incAt(bar, 50ms, 1);
  system.time = kT0 + 60ms;
  finishProgressBar(bar);
  EXPECT_EQ(bar.pbStateMv().read().stRenderTime, kT0 + 60ms);

  incAt(bar, 100ms, 1);  // 40 ms after the finishing render: throttled
  // 140 ms after the finishing render, hence drawn: 3 of 4, including the step throttled at 100
  // ms.
  incAt(bar, 200ms, 1);
  EXPECT_EQ(takeOutput(), "[.............]   0%\r[===>.........]  25%\n[=========>...]  75%\r");
}

TEST_F(HandleFinishTest, AGuardFinishesTheBarWhenAnExceptionUnwindsPastIt) {
  const ProgressBar<> bar = make(OnComplete::WriteNewline, {0, 4, {}});
  try {
    // Destroyed during unwinding, before the handler runs. The update to 2 of 4 was throttled, so
    // the 50% line can only come from this guard.
    const ProgressBarGuard guard(bar);
    incAt(bar, 50ms, 2);
    throw std::runtime_error("task failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(takeOutput(), "[.............]   0%\r[======>......]  50%\n");
  {
    const ProgressBarGuard guard(bar);  // nothing new: no second line
  }
  EXPECT_EQ(takeOutput(), "");
}

TEST(HandleFinishFailure, AFailedFinishChangesNothingAndAGuardSwallowsIt) {
  FakeSystem system;
  SwitchableBuffer buffer;
  std::ostream stream(&buffer);
  Style<> style = defStyle;
  style.styleWidth = ConstantWidth{20};
  const ProgressBar<> bar =
      detail::hNewProgressBarOn(system, stream, style, 10, Progress<>{0, 4, {}});
  system.time = kT0 + 50ms;
  // Throttled at 50 ms, which leaves 1 of 4 waiting for the finish.
  incProgress(bar, 1);
  buffer.str("");

  buffer.failing = true;
  EXPECT_THROW(finishProgressBar(bar), std::ios_base::failure);
  // The render time still being kT0 shows that the failed draw was not recorded as done.
  EXPECT_EQ(bar.pbStateMv().read().stRenderTime, kT0);
  { const ProgressBarGuard guard(bar); }  // would end the test if it threw

  buffer.failing = false;
  // The error bit set by the failed write stays after the buffer recovers and would make the next
  // finish fail as well.
  stream.clear();
  finishProgressBar(bar);
  EXPECT_EQ(buffer.str(), "[===>.........]  25%\n");
}

}  // namespace
}  // namespace tallyline::testing
