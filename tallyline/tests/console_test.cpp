// A console on a fake terminal: the exact bytes of its redraws, lines printed
// above the bars, ended and erased bars, more bars than rows, wide
// characters, resizes, the environment when asked, and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ios>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <tallyline/detail/display_width.hpp>
// The whole library by its earlier name, which stays for the includes that name it.
#include <tallyline/progress_bar.hpp>

#include "console_screen.hpp"
#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

constexpr std::string_view kWrapOff = "\x1b[?7l";
constexpr std::string_view kWrapOn = "\x1b[?7h";

// Cursor up over n rows (nothing for none).
std::string up(std::size_t rows) { return rows == 0 ? "" : "\x1b[" + std::to_string(rows) + "A"; }
// A row from its first column: erased, then written.
std::string row(const std::string& text) { return "\r\x1b[K" + text + "\n"; }
// n rows erased from the cursor's down, and the cursor back up.
std::string erased(std::size_t rows) {
  std::string out;
  for (std::size_t i = 0; i < rows; ++i) out += row("");
  return out + up(rows);
}

// The bytes of one draw on a terminal of `columns`, the region having `up`
// rows on screen: from a row of its own where it has none; up over its rows;
// lines that stay above it, its old rows erased first; the live lines with
// automatic wrap off; rows left over erased; the cursor at the first column.
std::string draw(std::size_t up, const std::vector<std::string>& above,
                 const std::vector<std::string>& live, std::size_t columns = 30) {
  std::string out = up == 0 && columns != 0 ? std::string(columns, ' ') + "\r\x1b[K" : "";
  out += tallyline::testing::up(up);
  if (!above.empty()) out += erased(up);
  for (const std::string& text : above) out += row(text);
  if (!live.empty()) out += kWrapOff;
  for (const std::string& text : live) out += row(text);
  if (above.empty()) out += erased(up > live.size() ? up - live.size() : 0);
  if (!live.empty()) out += kWrapOn;
  return out + "\r";
}

// The line of a bar of this style at done / todo (no label here reads time).
std::string line(const Style<>& style, std::int64_t done, std::int64_t todo) {
  return renderProgressBar(style, Progress<>{done, todo, {}}, Timing{kT0, kT0});
}

Style<> named(const std::string& name, ProgressBarWidth width = ConstantWidth{20},
              OnComplete onComplete = OnComplete::WriteNewline) {
  Style<> style = defStyle;
  style.stylePrefix = name;
  style.styleWidth = width;
  style.styleOnComplete = onComplete;
  return style;
}

std::size_t columnsOf(const std::string& text) { return detail::displayWidth(text); }

// Every stream a terminal of this size.
FakeSystem terminalOf(std::int64_t columns, std::int64_t rows) {
  FakeSystem system;
  system.streamTerminal = true;
  system.sizeOfStream = detail::TerminalSize{columns, rows};
  return system;
}

// A console on a fake terminal of 30 columns and 24 rows, writing into a
// string, and a screen of the same size fed with what it writes.
class ConsoleTest : public ::testing::Test {
 protected:
  ProgressBar<> make(const Style<>& style, double rate, Progress<> initial) {
    return console.newProgressBar(style, rate, initial);
  }
  // What has been written since the last call, also shown on the screen.
  std::string takeOutput() {
    std::string written = takeWritten(out);
    screen.feed(written);
    return written;
  }
  // Resizes the terminal and the screen alike.
  void resize(std::int64_t columns, std::int64_t rows) {
    system.sizeOfStream = detail::TerminalSize{columns, rows};
    screen.resize(static_cast<std::size_t>(columns), static_cast<std::size_t>(rows));
  }

  FakeSystem system = terminalOf(30, 24);
  std::ostringstream out;
  Console console = detail::ConsoleAccess::make(system, out);
  Screen screen{30, 24};
};

TEST_F(ConsoleTest, LiveBarsStayBelowPrintedLinesAndEndedOnesAreWrittenAboveThemOnce) {
  const Style<> a = named("a"), b = named("b");
  const ProgressBar<> barA = make(a, 10, {0, 4, {}});
  EXPECT_EQ(takeOutput(), draw(0, {}, {line(a, 0, 4)}));
  const ProgressBar<> barB = make(b, 10, {0, 2, {}});
  EXPECT_EQ(takeOutput(), draw(1, {}, {line(a, 0, 4), line(b, 0, 2)}));

  console.println("warning: slow disk");
  EXPECT_EQ(takeOutput(), draw(2, {"warning: slow disk"}, {line(a, 0, 4), line(b, 0, 2)}));

  system.time = kT0 + 50ms;
  incProgress(barB, 1);  // throttled: nothing written
  EXPECT_EQ(takeOutput(), "");
  system.time = kT0 + 1s;
  incProgress(barA, 1);
  EXPECT_EQ(takeOutput(), draw(2, {}, {line(a, 1, 4), line(b, 0, 2)}));

  // B completes: its final line goes above A, which closes up below it.
  incProgress(barB, 1);
  EXPECT_EQ(takeOutput(), draw(2, {line(b, 2, 2)}, {line(a, 1, 4)}));
  incProgress(barB, 0);  // complete again at the same counts: written once
  EXPECT_EQ(takeOutput(), "");
  console.println("still going");
  EXPECT_EQ(takeOutput(), draw(1, {"still going"}, {line(a, 1, 4)}));
  incProgress(barA, 3);
  EXPECT_EQ(takeOutput(), draw(1, {line(a, 4, 4)}, {}));
  console.println("done");
  EXPECT_EQ(takeOutput(), draw(0, {"done"}, {}));

  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"warning: slow disk", line(b, 2, 2),
                                                     "still going", line(a, 4, 4), "done"}));
}

TEST_F(ConsoleTest, AClearBarIsRemovedAndTheRowsLeftOverAreErased) {
  const Style<> a = named("a"), cleared = named("c", ConstantWidth{20}, OnComplete::Clear);
  const ProgressBar<> barA = make(a, 10, {0, 4, {}});
  const ProgressBar<> barC = make(cleared, 10, {0, 1, {}});
  takeOutput();

  incProgress(barC, 1);
  EXPECT_EQ(takeOutput(), draw(2, {}, {line(a, 0, 4)}));
  // A Clear bar complete from the start never shows.
  make(cleared, 10, {1, 1, {}});
  EXPECT_EQ(takeOutput(), "");
  system.time = kT0 + 1s;
  incProgress(barA, 1);
  EXPECT_EQ(takeOutput(), draw(1, {}, {line(a, 1, 4)}));
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{line(a, 1, 4)}));
}

TEST_F(ConsoleTest, EndingABarAndDroppingItsLastCopyLeaveItsLatestLineAboveTheLiveOnes) {
  const Style<> a = named("a"), b = named("b");
  const ProgressBar<> barA = make(a, 10, {0, 4, {}});
  std::optional<ProgressBar<>> barB = make(b, 10, {0, 4, {}});
  system.time = kT0 + 50ms;
  incProgress(barA, 1);  // throttled
  takeOutput();

  finishProgressBar(barA);
  EXPECT_EQ(takeOutput(), draw(2, {line(a, 1, 4)}, {line(b, 0, 4)}));
  finishProgressBar(barA);
  EXPECT_EQ(takeOutput(), "");
  barB.reset();  // the last copy goes: its line stays as drawn
  EXPECT_EQ(takeOutput(), draw(1, {line(b, 0, 4)}, {}));
  console.println("after");
  EXPECT_EQ(takeOutput(), draw(0, {"after"}, {}));
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{line(a, 1, 4), line(b, 0, 4), "after"}));

  // Drawn again, incomplete, a bar starts a new live line.
  system.time = kT0 + 1s;
  incProgress(barA, 1);
  EXPECT_EQ(takeOutput(), draw(0, {}, {line(a, 2, 4)}));
}

TEST_F(ConsoleTest, LinesAreMeasuredInColumnsAndLongOnesAreCutInTheirLiveRowOnly) {
  Style<> coloured = named("", ConstantWidth{30});
  coloured.styleEscapeDone = [](const Progress<>&) { return std::string("\x1b[32m"); };
  coloured.styleEscapeClose = [](const Progress<>&) { return std::string("\x1b[0m"); };
  const Style<> wide = named("下载文件", ConstantWidth{20});  // 4 code points, 8 columns
  const Style<> verbose =
      named("a prefix far wider than this terminal of thirty", ConstantWidth{10});
  const ProgressBar<> first = make(coloured, 10, {0, 4, {}});
  const ProgressBar<> second = make(wide, 10, {0, 4, {}});
  const ProgressBar<> third = make(verbose, 10, {0, 4, {}});
  takeOutput();

  console.println("x");
  // The coloured line fills its row exactly; the wide one is 24 columns; the
  // verbose one takes 55 columns, cut to the 30 of its one live row.
  ASSERT_EQ(columnsOf(line(wide, 0, 4)), 24u);
  const std::string verboseLine = line(verbose, 0, 4);
  ASSERT_EQ(verboseLine.size(), 55u);
  EXPECT_EQ(takeOutput(),
            draw(3, {"x"}, {line(coloured, 0, 4), line(wide, 0, 4), verboseLine.substr(0, 30)}));
  EXPECT_EQ(screen.rows().size(), 4u);

  // Ended, its final line is written whole above the live ones, wrapping as
  // text does.
  finishProgressBar(third);
  takeOutput();
  EXPECT_EQ(screen.joinedRows(),
            (std::vector<std::string>{"x", verboseLine, line(named("", ConstantWidth{30}), 0, 4),
                                      line(wide, 0, 4)}));
  EXPECT_EQ(screen.rows().size(), 5u);
}

TEST_F(ConsoleTest, TerminalWideLinesWithWideCharactersFitOneRow) {
  // 7 code points in 12 columns, and 8 code points in 10 columns with an
  // emoji presentation sequence (U+1F39E U+FE0F: one column, as glibc and
  // tmux count it).
  const Style<> download = named("下载文件 📦 ", TerminalWidth{50});
  const Style<> decode = named("解码 🎞️ 帧 ", TerminalWidth{50});
  const ProgressBar<> first = make(download, 10, {0, 10, {}});
  const ProgressBar<> second = make(decode, 10, {0, 10, {}});
  for (int i = 1; i <= 5; ++i) {
    system.time = kT0 + i * 1s;
    incProgress(first, 1);
    incProgress(second, 1);
  }
  takeOutput();
  // Rendered at the terminal's width less the columns beyond each line's
  // count of code points, so each fills its row exactly.
  const std::vector<std::string> expected = {
      line(named("下载文件 📦 ", ConstantWidth{25}), 5, 10),
      line(named("解码 🎞️ 帧 ", ConstantWidth{28}), 5, 10)};
  EXPECT_EQ(screen.rows(), expected);
  for (const std::string& text : expected) EXPECT_EQ(columnsOf(text), 30u) << text;
}

TEST_F(ConsoleTest, TerminalWideBarsFollowResizesAndLeaveNoStaleRow) {
  resize(100, 20);
  // A window full of output: the rows a narrowing adds push log lines into
  // the history. (Bars nearer the top than the rows they gain would lose
  // their own top rows there, out of reach.)
  std::vector<std::string> logs;
  for (int i = 0; i < 16; ++i) {
    logs.push_back("log " + std::to_string(i));
    console.println(logs.back());
  }
  std::vector<ProgressBar<>> bars;
  for (const char* name : {"alpha", "beta", "gamma"}) {
    bars.push_back(make(named(name, TerminalWidth{50}), 10, {0, 10, {}}));
  }
  // The width of the console's stream, not of standard output.
  EXPECT_EQ(system.terminalQueries, 0);
  EXPECT_EQ(std::get<TerminalWidth>(bars[0].pbStyle().styleWidth).n, 100);
  const auto drawAll = [&](int second) {
    system.time = kT0 + second * 1s;
    for (const ProgressBar<>& bar : bars) incProgress(bar, 1);
    takeOutput();
  };
  const auto expected = [&](std::int64_t columns, std::int64_t done) {
    std::vector<std::string> lines = logs;
    for (const char* name : {"alpha", "beta", "gamma"}) {
      lines.push_back(line(named(name, ConstantWidth{columns}), done, 10));
    }
    return lines;
  };
  drawAll(1);
  resize(50, 20);  // each 100-column line now fills two rows
  drawAll(2);
  EXPECT_EQ(screen.rows(), expected(50, 2));
  resize(100, 20);
  drawAll(3);
  EXPECT_EQ(screen.rows(), expected(100, 3));

  // No width known: the last one stays.
  system.sizeOfStream = std::nullopt;
  system.time = kT0 + 4s;
  incProgress(bars[0], 1);
  EXPECT_EQ(takeWritten(out), draw(3, {},
                                   {line(named("alpha", ConstantWidth{100}), 4, 10),
                                    line(named("beta", ConstantWidth{100}), 3, 10),
                                    line(named("gamma", ConstantWidth{100}), 3, 10)}));
}

TEST_F(ConsoleTest, MoreBarsThanRowsShowThoseThatFitAndSumUpTheRest) {
  resize(30, 6);  // five rows for bars, one for the cursor
  std::vector<Style<>> styles;
  std::vector<ProgressBar<>> bars;
  for (int i = 0; i < 7; ++i) {
    styles.push_back(named("b" + std::to_string(i)));
    bars.push_back(make(styles.back(), 10, {0, 4, {}}));
  }
  takeOutput();
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < 4; ++i) rows.push_back(line(styles[i], 0, 4));
  rows.push_back("... and 3 more");
  EXPECT_EQ(screen.rows(), rows);

  // A bar that does not show changes nothing on screen.
  system.time = kT0 + 1s;
  incProgress(bars[5], 1);
  EXPECT_EQ(takeOutput(), "");

  // An ended bar goes above; the next one comes into view.
  incProgress(bars[1], 4);
  takeOutput();
  rows = {line(styles[1], 4, 4), line(styles[0], 0, 4), line(styles[2], 0, 4),
          line(styles[3], 0, 4), line(styles[4], 0, 4), "... and 2 more"};
  EXPECT_EQ(screen.rows(), rows);

  // All end, in another order: the history holds each final line once.
  std::vector<std::string> finals = {line(styles[1], 4, 4)};
  for (const int i : {6, 0, 5, 3, 2, 4}) {
    console.println("log " + std::to_string(i));
    incProgress(bars[static_cast<std::size_t>(i)], i == 5 ? 3 : 4);
    finals.push_back("log " + std::to_string(i));
    finals.push_back(line(styles[static_cast<std::size_t>(i)], 4, 4));
  }
  takeOutput();
  EXPECT_EQ(screen.rows(), finals);
}

TEST_F(ConsoleTest, BarsFromTheFirstRowOfAFullScreenRedrawWithoutClearingIt) {
  resize(30, 3);
  const Style<> a = named("a"), b = named("b");
  const ProgressBar<> barA = make(a, 10, {0, 10, {}});
  const ProgressBar<> barB = make(b, 10, {0, 10, {}});
  for (int i = 1; i <= 10; ++i) {
    system.time = kT0 + i * 1s;
    incProgress(barA, 1);
    if (i % 2 == 0) incProgress(barB, 2);
  }
  takeOutput();
  // The screen never scrolled: nothing went to the history.
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{line(a, 10, 10), line(b, 10, 10)}));
  EXPECT_EQ(screen.historySize(), 0u);
}

TEST_F(ConsoleTest, SuspendTakesTheBarsOffForOtherOutputAndDrawsThemBelowIt) {
  const Style<> a = named("a"), b = named("b");
  const ProgressBar<> barA = make(a, 10, {0, 4, {}});
  const ProgressBar<> barB = make(b, 10, {0, 4, {}});
  takeOutput();

  console.suspend([this] { out << "from elsewhere\nand more\n"; });
  EXPECT_EQ(takeOutput(), up(2) + erased(2) + "from elsewhere\nand more\n" +
                              draw(0, {}, {line(a, 0, 4), line(b, 0, 4)}));
  EXPECT_THROW(console.suspend([this] {
    out << "failed\n";
    throw std::runtime_error("from f");
  }),
               std::runtime_error);
  takeOutput();
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"from elsewhere", "and more", "failed",
                                                     line(a, 0, 4), line(b, 0, 4)}));
}

struct EnvironmentCase {
  const char* name;
  bool honour;
  std::optional<std::string> term;
  std::optional<std::string> noColor;
  bool inPlace;
  bool escapes;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }

class ConsoleEnvironmentTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(ConsoleEnvironmentTest, TermAndNoColorCountOnlyWhenAskedFor) {
  const EnvironmentCase& c = GetParam();
  FakeSystem system = terminalOf(40, 24);
  if (c.term) system.environment["TERM"] = *c.term;
  if (c.noColor) system.environment["NO_COLOR"] = *c.noColor;
  std::ostringstream out;
  const Console console = detail::ConsoleAccess::make(system, out, {.honourEnvironment = c.honour});
  Style<> style = named("e");
  style.styleEscapeDone = [](const Progress<>&) { return std::string("\x1b[31m"); };
  const ProgressBar<> bar = console.newProgressBar(style, 10, Progress<>{1, 4, {}});

  EXPECT_EQ(console.drawsInPlace(), c.inPlace);
  const std::string written = out.str();
  EXPECT_EQ(written.find("\x1b[31m") != std::string::npos, c.escapes) << written;
  if (!c.inPlace) {
    EXPECT_EQ(written, line(named("e"), 1, 4) + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleEnvironmentTest,
    ::testing::Values(EnvironmentCase{"NotAsked", false, "dumb", "1", true, true},
                      EnvironmentCase{"TermUnset", true, std::nullopt, std::nullopt, false, false},
                      EnvironmentCase{"TermEmpty", true, "", std::nullopt, false, false},
                      EnvironmentCase{"TermDumb", true, "dumb", std::nullopt, false, false},
                      EnvironmentCase{"TermSetNoColorEmpty", true, "xterm-256color", "", true,
                                      true},
                      EnvironmentCase{"NoColor", true, "screen", "1", true, false}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& c) { return std::string(c.param.name); });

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
  EXPECT_THROW(incProgress(barB, 1), std::ios_base::failure);
  EXPECT_THROW(console.println("lost"), std::ios_base::failure);
  EXPECT_THROW(console.newProgressBar(a, 10, Progress<>{0, 4, {}}), std::ios_base::failure);
  EXPECT_EQ(barA.pbStateMv().read().stProgress.progressDone, 0);

  buffer.failing = false;
  stream.clear();
  incProgress(barB, 1);
  // Still the two live lines, A unfinished; wrap turned on first, as the
  // failed writes may have left it off.
  EXPECT_EQ(buffer.str(), std::string(kWrapOn) + draw(2, {}, {line(a, 0, 4), line(b, 1, 4)}));
}

TEST(ConsoleFailure, TheLastCopyGoingTurnsWrapBackOnWhereAFailedWriteMayHaveLeftItOff) {
  FakeSystem system;
  system.streamTerminal = true;
  SwitchableBuffer buffer;
  std::ostream stream(&buffer);
  {
    const Console console = detail::ConsoleAccess::make(system, stream);
    std::optional<ProgressBar<>> bar = console.newProgressBar(named("a"), 10, Progress<>{0, 4, {}});
    buffer.failing = true;
    bar.reset();  // its last line fails to go out, perhaps half-way
    buffer.failing = false;
    stream.clear();
    buffer.str("");
  }
  EXPECT_EQ(buffer.str(), kWrapOn);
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
