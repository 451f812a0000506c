// A bar's message: set from any thread, shown by the message label at the
// bar's next draw (setMessage's own when the delay has passed), for any
// custom type, repaired where it is ill-formed, never torn.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <tallyline/tallyline.hpp>

#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

// "copying <message>" before the bar, "-" while there is none.
template <class S = std::monostate>
Style<S> messageStyle() {
  Style<S> style = defStyle;
  style.styleWidth = ConstantWidth{30};
  style.stylePrefix = msg("copying ") + message("-");
  return style;
}

// The line of messageStyle with `shown` as its message text.
std::string line(const std::string& shown, std::int64_t done) {
  Style<> style = messageStyle();
  style.stylePrefix = "copying " + shown;
  return renderProgressBar(style, Progress<>{done, 4, {}}, Timing{kT0, kT0});
}

class HandleMessageTest : public ::testing::Test {
 protected:
  ProgressBar<> make(Style<> style = messageStyle()) {
    return detail::hNewProgressBarOn(system, out, std::move(style), 10, Progress<>{0, 4, {}});
  }
  std::string takeOutput() { return takeWritten(out); }

  FakeSystem system;
  std::ostringstream out;
};

TEST_F(HandleMessageTest, IsDrawnAtTheNextDrawOrAtOnceWhenTheDelayHasPassed) {
  const ProgressBar<> bar = make();
  EXPECT_EQ(takeOutput(), line("-", 0) + "\r");

  system.time = kT0 + 50ms;
  setMessage(bar, "a.txt");  // within the delay: kept for the next draw
  EXPECT_EQ(takeOutput(), "");
  incAt(system, bar, 200ms, 1);
  EXPECT_EQ(takeOutput(), line("a.txt", 1) + "\r");

  system.time = kT0 + 400ms;
  setMessage(bar, "b.txt");  // past the delay: drawn now, as an update would
  EXPECT_EQ(takeOutput(), line("b.txt", 1) + "\r");
  EXPECT_EQ(bar.pbStateMv().read().stRenderTime, kT0 + 400ms);

  system.time = kT0 + 450ms;
  setMessage(bar, "");  // cleared
  finishProgressBar(bar);
  EXPECT_EQ(takeOutput(), line("-", 1) + "\n");
}

TEST_F(HandleMessageTest, AnEndedLineIsNotDrawnAgainForAMessage) {
  const ProgressBar<> bar = make();
  incAt(system, bar, 1s, 4);
  takeOutput();
  system.time = kT0 + 5s;
  setMessage(bar, "late");
  finishProgressBar(bar);
  EXPECT_EQ(takeOutput(), "");
  incAt(system, bar, 6s, 0);  // a complete update draws again, as always, now with it
  EXPECT_EQ(takeOutput(), line("late", 4) + "\n");
}

TEST_F(HandleMessageTest, AFailedDrawKeepsTheMessageBeforeIt) {
  Style<> style = messageStyle();
  bool failing = false;
  style.stylePostfix = Label<>([&failing](const Progress<>&, const Timing&) {
    if (failing) throw std::runtime_error("postfix failed");
    return std::string("ok");
  });
  const ProgressBar<> bar = make(style);
  system.time = kT0 + 1s;
  setMessage(bar, "kept");
  takeOutput();

  failing = true;
  system.time = kT0 + 2s;
  EXPECT_THROW(setMessage(bar, "lost"), std::runtime_error);
  EXPECT_EQ(bar.pbStateMv().read().stRenderTime, kT0 + 1s);
  failing = false;
  finishProgressBar(bar);
  style.stylePrefix = "copying kept";
  EXPECT_EQ(takeOutput(), renderProgressBar(style, Progress<>{0, 4, {}}, Timing{kT0, kT0}) + "\n");
}

TEST(MessageLabel, ShowsItsAlternativeOutsideABarAndRepairsIllFormedText) {
  const Timing timing{kT0, kT0};
  EXPECT_EQ(runLabel<std::monostate>(message(), Progress<>{0, 1, {}}, timing), "");
  EXPECT_EQ(runLabel<std::monostate>(message("none \xff"), Progress<>{0, 1, {}}, timing),
            "none \xEF\xBF\xBD");

  std::ostringstream out;
  FakeSystem system;
  Style<> style = messageStyle();
  const ProgressBar<> bar = detail::hNewProgressBarOn(system, out, style, 0, Progress<>{0, 4, {}});
  setMessage(bar, "caf\xC3\xA9 \xC0\xAF!");  // é stays; an overlong '/' is two bad bytes
  finishProgressBar(bar);
  EXPECT_EQ(takeWritten(out),
            line("-", 0) + "\r" + line("caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD!", 0) + "\n");
}

struct Copying {
  std::string file;
};

TEST(MessageLabel, ServesAnyCustomType) {
  std::ostringstream out;
  FakeSystem system;
  Style<Copying> style = messageStyle<Copying>();
  style.stylePostfix = Label<Copying>(
      [](const Progress<Copying>& p, const Timing&) { return p.progressCustom.file; });
  const ProgressBar<Copying> bar =
      detail::hNewProgressBarOn(system, out, style, 0, Progress<Copying>{0, 4, {"x"}});
  setMessage(bar, "m");
  finishProgressBar(bar);
  const std::string written = takeWritten(out);
  EXPECT_EQ(written.substr(written.find('\r') + 1, 10), "copying m ");
  EXPECT_EQ(written.substr(written.size() - 2), "x\n");
}

// Four threads set messages of 1 to 40 copies of their own letter (held in
// place and on the heap by turns) while four others add progress; every line
// drawn shows one whole message.
TEST(MessageConcurrency, NoLineShowsATornMessage) {
  constexpr int kThreads = 4;
  constexpr std::int64_t kRounds = 20'000;
  TickingSystem system(1us);
  std::ostringstream out;
  Style<> style = defStyle;
  style.styleWidth = ConstantWidth{60};
  style.stylePrefix = msg("<") + message() + msg(">");
  const ProgressBar<> bar =
      detail::hNewProgressBarOn(system, out, style, 1000, Progress<>{0, kThreads * kRounds, {}});
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&bar, t] {
      for (std::int64_t i = 0; i < kRounds; ++i) {
        setMessage(bar, std::string(static_cast<std::size_t>(1 + i % 40), char('a' + t)));
      }
    });
    threads.emplace_back([&bar] {
      for (std::int64_t i = 0; i < kRounds; ++i) incProgress(bar, 1);
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::string text = out.str();
  std::replace(text.begin(), text.end(), '\n', '\r');
  std::istringstream lines(text);
  std::string drawn;
  std::set<char> seen;
  int count = 0;
  while (std::getline(lines, drawn, '\r')) {
    if (drawn.empty()) continue;
    const std::size_t close = drawn.find('>');
    ASSERT_EQ(drawn.front(), '<') << drawn;
    ASSERT_NE(close, std::string::npos) << drawn;
    const std::string shown = drawn.substr(1, close - 1);
    ++count;
    if (shown.empty()) continue;  // drawn before the first message
    EXPECT_EQ(shown, std::string(shown.size(), shown.front())) << "torn: " << drawn;
    seen.insert(shown.front());
  }
  EXPECT_GT(count, 2);
  EXPECT_FALSE(seen.empty());
}

}  // namespace
}  // namespace tallyline::testing
