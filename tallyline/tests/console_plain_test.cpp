// A console whose stream is no terminal writes plain lines: no "\r", no
// escapes, the style's own width (wider where the labels would leave the bar
// no room), each bar at most once per interval plus its final line, and
// printed lines as they are.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include <tallyline/tallyline.hpp>

#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

std::string escape(const Progress<>&) { return "\x1b[31m"; }

class ConsolePlainTest : public ::testing::Test {
 protected:
  ConsolePlainTest() {
    style.stylePrefix = "copy";
    style.styleWidth = TerminalWidth{25};
    style.styleEscapeOpen = style.styleEscapeDone = style.styleEscapePostfix = escape;
  }

  void incAt(const ProgressBar<>& bar, std::chrono::nanoseconds at, std::int64_t amount) {
    testing::incAt(system, bar, at, amount);
  }
  std::string takeOutput() { return takeWritten(out); }
  // The plain line of the style at done / 10.
  std::string line(std::int64_t done) const {
    Style<> plain = defStyle;
    plain.stylePrefix = "copy";
    plain.styleWidth = ConstantWidth{25};
    return renderProgressBar(plain, Progress<>{done, 10, {}}, Timing{kT0, kT0}) + "\n";
  }

  FakeSystem system{std::optional<std::int64_t>{80}};  // standard output is a terminal
  std::ostringstream out;
  Console console = detail::ConsoleAccess::make(system, out, {.plainLineInterval = 5s});
  Style<> style = defStyle;
};

TEST_F(ConsolePlainTest, EachBarWritesAtMostOncePerIntervalAndItsFinalLineOnce) {
  // Every update that moves the clock draws: only the interval holds lines back.
  const double everyUpdate = std::numeric_limits<double>::infinity();
  const ProgressBar<> bar = console.newProgressBar(style, everyUpdate, Progress<>{0, 10, {}});
  EXPECT_FALSE(console.drawsInPlace());
  EXPECT_EQ(takeOutput(), line(0));
  EXPECT_EQ(system.terminalQueries, 0);  // the width is the style's own

  incAt(bar, 1s, 1);
  incAt(bar, 5s - 1ns, 1);
  EXPECT_EQ(takeOutput(), "");
  incAt(bar, 5s, 1);
  EXPECT_EQ(takeOutput(), line(3));
  incAt(bar, 6s, 7);  // the final line is never held back
  EXPECT_EQ(takeOutput(), line(10));
  incAt(bar, 7s, 0);
  finishProgressBar(bar);
  EXPECT_EQ(takeOutput(), "");

  console.println("log: \x1b[1mbold\x1b[0m stays as given");
  EXPECT_EQ(takeOutput(), "log: \x1b[1mbold\x1b[0m stays as given\n");
  // Made incomplete again, the bar writes on; its next end shows again.
  incAt(bar, 20s, -1);
  incAt(bar, 21s, 1);
  EXPECT_EQ(takeOutput(), line(9) + line(10));
}

TEST_F(ConsolePlainTest, FinishingWritesTheLatestProgressOnce) {
  const ProgressBar<> bar = console.newProgressBar(style, 10, Progress<>{0, 10, {}});
  incAt(bar, 1s, 4);
  takeOutput();

  finishProgressBar(bar);
  finishProgressBar(bar);
  EXPECT_EQ(takeOutput(), line(4));
  {
    const ProgressBar<> other = console.newProgressBar(style, 10, Progress<>{2, 10, {}});
    const ProgressBarGuard guard(other);
    incAt(other, 2s, 1);
  }
  EXPECT_EQ(takeOutput(), line(2) + line(3));
}

TEST_F(ConsolePlainTest, AfterFinishingLaterProgressIsWrittenAsOnATerminal) {
  style.stylePostfix = exact;
  const ProgressBar<> bar = console.newProgressBar(style, 1, Progress<>{0, 10, {}});
  const auto exactLine = [this](std::int64_t done) {
    Style<> plain = style;
    plain.styleEscapeOpen = plain.styleEscapeDone = plain.styleEscapePostfix = StyleEscape<>();
    return renderProgressBar(plain, Progress<>{done, 10, {}}, Timing{kT0, kT0}) + "\n";
  };
  EXPECT_EQ(takeOutput(), exactLine(0));
  incProgress(bar, 3);  // throttled, as every update below
  finishProgressBar(bar);
  EXPECT_EQ(takeOutput(), exactLine(3));
  incProgress(bar, 4);
  finishProgressBar(bar);
  EXPECT_EQ(takeOutput(), exactLine(7));
  incProgress(bar, 3);  // complete
  EXPECT_EQ(takeOutput(), exactLine(10));
  finishProgressBar(bar);
  incProgress(bar, 0);
  EXPECT_EQ(takeOutput(), "");
}

// Labels that leave the bar fewer than 10 cells at the style's width: the
// line grows to keep them, or as many as the width has without labels.
TEST_F(ConsolePlainTest, ALineKeepsAVisibleBarAndGrowsInstead) {
  const auto styled = [](const char* prefix, ProgressBarWidth width) {
    Style<> s = defStyle;
    s.stylePrefix = prefix;
    s.styleWidth = width;
    return s;
  };
  struct Case {
    const char* name;
    Style<> style;
    std::int64_t width;  // of the line written
  };
  const Case cases[] = {
      // 28 + 1 + "[]" + 1 + " 30%" = 36 columns besides the bar.
      {"a long prefix", styled("copying a-long-file-name.dat", TerminalWidth{25}), 46},
      {"labels that fit", styled("copy", TerminalWidth{25}), 25},
      {"a constant width too", styled("copying a-long-file-name.dat", ConstantWidth{40}), 46},
      // "[", "]" and 4 cells.
      {"a width with room for 4 cells", styled("", ConstantWidth{6}), 11},
      {"a spinner has no bar to keep", spinnerStyle("scan"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgressBar<> bar = console.newProgressBar(c.style, 10, Progress<>{3, 10, {}});
    Style<> expected = c.style;
    expected.styleWidth = ConstantWidth{c.width};
    EXPECT_EQ(takeOutput(),
              renderProgressBar(expected, Progress<>{3, 10, {}}, Timing{kT0, kT0}) + "\n");
  }
}

}  // namespace
}  // namespace tallyline::testing
