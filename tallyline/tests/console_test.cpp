// A console on a fake terminal: the exact bytes of its redraws, lines printed
// above the bars, finished and erased bars, resizes, and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ios>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <tallyline/progress_bar.hpp>

#include "console_screen.hpp"
#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

// "\x1b[nA\x1b[J": up over the n rows of the bars, erase them.
std::string over(int rows) { return "\x1b[" + std::to_string(rows) + "A\x1b[J"; }

// The line of a bar of this style at done / todo (no label here reads time).
std::string line(const Style<>& style, std::int64_t done, std::int64_t todo) {
  return renderProgressBar(style, Progress<>{done, todo, {}}, Timing{kT0, kT0});
}

Style<> named(const char* name, ProgressBarWidth width = ConstantWidth{20},
              OnComplete onComplete = OnComplete::WriteNewline) {
  Style<> style = defStyle;
  style.stylePrefix = name;
  style.styleWidth = width;
  style.styleOnComplete = onComplete;
  return style;
}

// A console on a fake terminal of 30 columns, writing into a string.
class ConsoleTest : public ::testing::Test {
 protected:
  static FakeSystem terminalOf30() {
    FakeSystem system;
    system.streamTerminal = true;
    system.columnsOfStream = 30;
    return system;
  }

  ProgressBar<> make(const Style<>& style, double rate, Progress<> initial) {
    return console.newProgressBar(style, rate, initial);
  }
  // What has been written since the last call, also shown on the screen.
  std::string takeOutput() {
    std::string written = takeBytes();
    screen.feed(written);
    return written;
  }
  // The same for output that wraps, which the screen does not model.
  std::string takeBytes() { return takeWritten(out); }

  FakeSystem system = terminalOf30();
  std::ostringstream out;
  Console console = detail::ConsoleAccess::make(system, out);
  Screen screen;
};

TEST_F(ConsoleTest, BarsTakeOneLineEachAndPrintedLinesGoAboveThem) {
  const Style<> a = named("a"), b = named("b");
  const ProgressBar<> barA = make(a, 10, {0, 4, {}});
  EXPECT_EQ(takeOutput(), line(a, 0, 4) + "\n");
  const ProgressBar<> barB = make(b, 10, {0, 2, {}});
  EXPECT_EQ(takeOutput(), over(1) + line(a, 0, 4) + "\n" + line(b, 0, 2) + "\n");

  console.println("warning: slow disk");
  EXPECT_EQ(takeOutput(),
            over(2) + "warning: slow disk\n" + line(a, 0, 4) + "\n" + line(b, 0, 2) + "\n");

  system.time = kT0 + 50ms;
  incProgress(barB, 1);  // throttled: nothing written
  EXPECT_EQ(takeOutput(), "");
  system.time = kT0 + 1s;
  incProgress(barA, 1);
  EXPECT_EQ(takeOutput(), over(2) + line(a, 1, 4) + "\n" + line(b, 0, 2) + "\n");

  // A finished bar stays in place while another is still running ...
  incProgress(barB, 1);
  EXPECT_EQ(takeOutput(), over(2) + line(a, 1, 4) + "\n" + line(b, 2, 2) + "\n");
  console.println("still going");
  EXPECT_EQ(takeOutput(), over(2) + "still going\n" + line(a, 1, 4) + "\n" + line(b, 2, 2) + "\n");
  // ... and once every bar is finished their lines are left as they are: what
  // comes next starts below them.
  incProgress(barA, 3);
  EXPECT_EQ(takeOutput(), over(2) + line(a, 4, 4) + "\n" + line(b, 2, 2) + "\n");
  console.println("done");
  EXPECT_EQ(takeOutput(), "done\n");

  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"warning: slow disk", "still going",
                                                     line(a, 4, 4), line(b, 2, 2), "done"}));
}

TEST_F(ConsoleTest, AClearBarIsRemovedAndLeavesNothingBehind) {
  const Style<> a = named("a"), cleared = named("c", ConstantWidth{20}, OnComplete::Clear);
  const ProgressBar<> barA = make(a, 10, {0, 4, {}});
  const ProgressBar<> barC = make(cleared, 10, {0, 1, {}});
  takeOutput();

  incProgress(barC, 1);
  EXPECT_EQ(takeOutput(), over(2) + line(a, 0, 4) + "\n");
  // A Clear bar complete from the start never shows.
  make(cleared, 10, {1, 1, {}});
  EXPECT_EQ(takeOutput(), "");
  system.time = kT0 + 1s;
  incProgress(barA, 1);
  EXPECT_EQ(takeOutput(), over(1) + line(a, 1, 4) + "\n");
}

TEST_F(ConsoleTest, TerminalWideBarsFollowTheConsolesOwnTerminalAcrossResizes) {
  const Style<> wide = named("w", TerminalWidth{50});
  const ProgressBar<> bar = make(wide, 10, {0, 4, {}});
  // The width of the console's stream, not of standard output.
  EXPECT_EQ(system.terminalQueries, 0);
  EXPECT_EQ(std::get<TerminalWidth>(bar.pbStyle().styleWidth).n, 30);
  EXPECT_EQ(takeBytes(), line(named("w", ConstantWidth{30}), 0, 4) + "\n");

  system.columnsOfStream = 12;
  system.time = kT0 + 1s;
  incProgress(bar, 1);
  // The 30-column line now fills three rows of 12; the new one is 12 wide.
  EXPECT_EQ(takeBytes(), over(3) + line(named("w", ConstantWidth{12}), 1, 4) + "\n");

  system.columnsOfStream = std::nullopt;  // no width known: the last one stays
  system.time = kT0 + 2s;
  incProgress(bar, 1);
  EXPECT_EQ(takeBytes(), over(1) + line(named("w", ConstantWidth{12}), 2, 4) + "\n");
}

TEST_F(ConsoleTest, EscapesTakeNoColumnsAndLongLabelsTakeSeveralRows) {
  Style<> coloured = named("", ConstantWidth{30});
  coloured.styleEscapeDone = [](const Progress<>&) { return std::string("\x1b[32m"); };
  coloured.styleEscapeClose = [](const Progress<>&) { return std::string("\x1b]0;title\a"); };
  Style<> verbose = named("a prefix far wider than this terminal of thirty", ConstantWidth{10});
  const ProgressBar<> first = make(coloured, 10, {0, 4, {}});
  const ProgressBar<> second = make(verbose, 10, {0, 4, {}});
  takeBytes();

  console.println("x");
  // The coloured line is exactly 30 columns: one row. The verbose one takes 55
  // columns: two rows.
  EXPECT_EQ(takeBytes(),
            over(3) + "x\n" + line(coloured, 0, 4) + "\n" + line(verbose, 0, 4) + "\n");
}

TEST_F(ConsoleTest, FinishingKeepsALiveBarsLineAndADroppedBarCountsAsFinished) {
  const Style<> a = named("a"), b = named("b");
  const ProgressBar<> barA = make(a, 10, {0, 4, {}});
  std::optional<ProgressBar<>> barB = make(b, 10, {0, 4, {}});
  system.time = kT0 + 50ms;
  incProgress(barA, 1);  // throttled
  takeOutput();

  finishProgressBar(barA);
  EXPECT_EQ(takeOutput(), over(2) + line(a, 1, 4) + "\n" + line(b, 0, 4) + "\n");
  finishProgressBar(barA);
  EXPECT_EQ(takeOutput(), "");
  barB.reset();  // the last copy goes: its line stays as drawn, so all are finished
  console.println("after");
  EXPECT_EQ(takeOutput(), "after\n");
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{line(a, 1, 4), line(b, 0, 4), "after"}));
}

TEST_F(ConsoleTest, ABarDrawnAgainAfterItsLineWasLeftStartsANewLine) {
  const Style<> a = named("a");
  const ProgressBar<> bar = make(a, 10, {3, 4, {}});
  incProgress(bar, 1);
  takeOutput();

  incProgress(bar, -1);  // incomplete again; time draws it on a fresh line
  system.time = kT0 + 1s;
  incProgress(bar, 0);
  EXPECT_EQ(takeOutput(), line(a, 3, 4) + "\n");
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{line(a, 4, 4), line(a, 3, 4)}));
}

TEST(ConsoleFailure, AFailedWriteChangesNeitherTheBarNorTheConsole) {
  FakeSystem system;
  system.streamTerminal = true;
  SwitchableBuffer buffer;
  std::ostream stream(&buffer);
  const Console console = detail::ConsoleAccess::make(system, stream);
  const Style<> a = named("a"), b = named("b");
  const ProgressBar<> barA = console.newProgressBar(a, 10, Progress<>{0, 4, {}});
  const ProgressBar<> barB = console.newProgressBar(b, 10, Progress<>{0, 4, {}});
  buffer.str("");

  buffer.failing = true;
  system.time = kT0 + 1s;
  EXPECT_THROW(incProgress(barA, 4), std::ios_base::failure);
  EXPECT_THROW(console.println("lost"), std::ios_base::failure);
  EXPECT_THROW(console.newProgressBar(a, 10, Progress<>{0, 4, {}}), std::ios_base::failure);
  EXPECT_EQ(barA.pbStateMv().read().stProgress.progressDone, 0);

  buffer.failing = false;
  stream.clear();
  incProgress(barB, 1);
  // Still the two lines on screen, A unfinished: the region did not retire.
  EXPECT_EQ(buffer.str(), over(2) + line(a, 0, 4) + "\n" + line(b, 1, 4) + "\n");
}

TEST(ConsoleTerminal, OnlyTheStandardStreamsWithTheirOwnBuffersCanBeTerminals) {
  std::ostringstream text;
  EXPECT_FALSE(isTerminal(text));
  EXPECT_FALSE(Console(text).drawsInPlace());
  // A standard stream whose buffer was replaced no longer writes to its
  // descriptor, whatever that descriptor is.
  std::streambuf* const original = std::cerr.rdbuf(text.rdbuf());
  const bool redirectedIsTerminal = isTerminal(std::cerr);
  std::cerr.rdbuf(original);
  EXPECT_FALSE(redirectedIsTerminal);
}

}  // namespace
}  // namespace tallyline::testing
