// The console in the terminal states users meet, each a scene on the fake
// terminal with its whole history read back: text before the console that
// ends mid-row, terminals narrower than the summary line, tabs and newlines
// in labels, characters the terminal measures otherwise than the table, wide
// characters at the end of a row, output processing off, and resizes while
// the bars redraw. The history must hold each printed line and each final
// line once, and nothing of the redraws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tallyline/detail/console_rows.hpp>
#include <tallyline/detail/display_width.hpp>
#include <tallyline/tallyline.hpp>

#include "console_screen.hpp"
#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

Style<> styleOf(const std::string& prefix, ProgressBarWidth width) {
  Style<> style = defStyle;
  style.stylePrefix = prefix;
  style.styleWidth = width;
  return style;
}

std::string render(const Style<>& style, std::int64_t done, std::int64_t todo) {
  return renderProgressBar(style, Progress<>{done, todo, {}}, Timing{kT0, kT0});
}

// The complete line a bar of `style` leaves on a terminal of `columns`: a
// TerminalWidth one fitted into a row as the console measures a live row.
std::string finalLine(Style<> style, std::int64_t columns) {
  if (std::holds_alternative<TerminalWidth>(style.styleWidth)) {
    for (std::int64_t n = 4 * columns; n > 0; --n) {
      style.styleWidth = ConstantWidth{n};
      if (detail::liveRowWidth(render(style, 1, 1)) <= columns) break;
    }
  }
  return render(style, 1, 1);
}

// How a terminal of `columns` shows text printed on its own, line by line.
std::vector<std::string> shown(std::string_view text, std::size_t columns,
                               const Screen::Options& options) {
  Screen screen(columns, 1000, options);
  while (true) {
    const std::size_t newline = text.find('\n');
    screen.feed("\r");
    screen.feed(text.substr(0, newline));
    screen.feed("\n");
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  return screen.joinedRows();
}

// A terminal that measures each code point on its own (no emoji sequences:
// a family of three takes six columns) and draws the Yijing hexagrams one
// column wide, where the table says two and two.
std::size_t ownWidths(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) ++end;
    const std::string_view codePoint = text.substr(at, end - at);
    width += codePoint == "\u4DC0" || codePoint == "\u4DC1" ? 1 : detail::displayWidth(codePoint);
    at = end;
  }
  return width;
}

struct Scene {
  const char* name;
  std::size_t columns;
  std::size_t rows;
  std::string before;  // written before the console, without a newline
  std::vector<Style<>> bars;
  Screen::Options terminal;
};

void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

std::vector<Style<>> numbered(std::size_t count, ProgressBarWidth width) {
  std::vector<Style<>> styles;
  for (std::size_t i = 0; i < count; ++i)
    styles.push_back(styleOf("job " + std::to_string(i), width));
  return styles;
}

class ConsoleTerminalTest : public ::testing::TestWithParam<Scene> {};

// Three rounds of a log line and one step of every bar, then every bar
// completes in turn, then "done".
TEST_P(ConsoleTerminalTest, TheHistoryHoldsEachLineOnceAndNothingOfTheRedraws) {
  const Scene& scene = GetParam();
  FakeSystem system;
  system.streamTerminal = true;
  system.sizeOfStream = detail::TerminalSize{static_cast<std::int64_t>(scene.columns),
                                             static_cast<std::int64_t>(scene.rows)};
  std::ostringstream out;
  Screen screen(scene.columns, scene.rows, scene.terminal);
  screen.feed(scene.before);
  {
    const Console console = detail::ConsoleAccess::make(system, out);
    std::vector<ProgressBar<>> bars;
    for (const Style<>& style : scene.bars) {
      bars.push_back(console.newProgressBar(style, 10, Progress<>{0, 4, {}}));
    }
    for (int round = 1; round <= 3; ++round) {
      system.time = kT0 + round * 1s;
      console.println("log " + std::to_string(round));
      for (const ProgressBar<>& bar : bars) incProgress(bar, 1);
    }
    for (const ProgressBar<>& bar : bars) incProgress(bar, 1);
    console.println("done");
  }
  screen.feed(out.str());

  std::vector<std::string> expected;
  if (!scene.before.empty()) {
    expected.push_back(scene.before.substr(0, scene.before.find_last_not_of(' ') + 1));
  }
  for (const char* log : {"log 1", "log 2", "log 3"}) expected.emplace_back(log);
  for (const Style<>& style : scene.bars) {
    for (std::string& line : shown(finalLine(style, static_cast<std::int64_t>(scene.columns)),
                                   scene.columns, scene.terminal)) {
      expected.push_back(std::move(line));
    }
  }
  expected.emplace_back("done");
  EXPECT_EQ(screen.joinedRows(), expected);
  EXPECT_TRUE(screen.wraps()) << "automatic wrap left off";
  EXPECT_EQ(screen.cursorColumn(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ConsoleTerminalTest,
    ::testing::Values(
        Scene{"TextBeforeATerminalWideBar",
              80,
              24,
              "copying... ",
              {styleOf("a", TerminalWidth{50})},
              {}},
        Scene{"TextBeforeANarrowBar",
              80,
              24,
              "$ ",
              {styleOf("a", ConstantWidth{40}), styleOf("b", ConstantWidth{40})},
              {}},
        Scene{"FiveBarsInTenByTwo", 10, 2, "", numbered(5, ConstantWidth{20}), {}},
        Scene{"TwentyBarsInTenByTen", 10, 10, "", numbered(20, ConstantWidth{20}), {}},
        Scene{"TabsAndNewlinesInLabels",
              40,
              12,
              "",
              {styleOf("a\tb", ConstantWidth{30}), styleOf("x\ny", ConstantWidth{30}),
               styleOf("\tz", TerminalWidth{50})},
              {}},
        Scene{"WidthsTheTerminalMeasuresOtherwise",
              30,
              12,
              "",
              {styleOf("\u4DC0\u4DC1 sync", TerminalWidth{50}),
               styleOf("\U0001F468\u200D\U0001F469\u200D\U0001F467 copy", TerminalWidth{50})},
              Screen::Options{.widthOf = ownWidths}},
        Scene{"AWidePrefixWiderThanTheWindow",
              15,
              10,
              "",
              {styleOf("下载文件下载文件下载文件", ConstantWidth{30}),
               styleOf("ab下载文件下载文件下载", TerminalWidth{50})},
              {}},
        Scene{"OutputProcessingOff", 40, 10, "", numbered(3, ConstantWidth{30}),
              Screen::Options{.outputProcessing = false}}),
    [](const ::testing::TestParamInfo<Scene>& scene) { return std::string(scene.param.name); });

// Eight terminal-wide bars, one with a 50-column prefix, redrawn while the
// terminal goes 120x30 -> 40x10 -> 120x30 -> 20x10 -> 120x30. Rows that the
// terminal itself pushes into its history when it rewraps may stay there
// (no sequence reaches them); nothing else may: each log line and final line
// once, in order, no summary line, no blank line.
TEST(ConsoleResizes, WhileBarsRedrawLeaveEachLineOnceAndNoBlankRow) {
  FakeSystem system;
  system.streamTerminal = true;
  system.sizeOfStream = detail::TerminalSize{120, 30};
  std::ostringstream out;
  Screen screen(120, 30);
  std::vector<Style<>> styles = numbered(7, TerminalWidth{50});
  styles.insert(styles.begin() + 3, styleOf(std::string(50, 'p'), TerminalWidth{50}));
  std::vector<std::string> expected;
  {
    const Console console = detail::ConsoleAccess::make(system, out);
    for (int i = 0; i < 20; ++i) {
      expected.push_back("log before " + std::to_string(i));
      console.println(expected.back());
    }
    std::vector<ProgressBar<>> bars;
    for (const Style<>& style : styles) {
      bars.push_back(console.newProgressBar(style, 10, Progress<>{0, 100, {}}));
    }
    int second = 0;
    const auto drawAll = [&] {
      system.time = kT0 + ++second * 1s;
      for (const ProgressBar<>& bar : bars) incProgress(bar, 1);
      screen.feed(takeWritten(out));
    };
    const std::pair<std::int64_t, std::int64_t> sizes[] = {
        {40, 10}, {120, 30}, {20, 10}, {120, 30}};
    for (const auto& [columns, rows] : sizes) {
      drawAll();
      system.sizeOfStream = detail::TerminalSize{columns, rows};
      screen.resize(static_cast<std::size_t>(columns), static_cast<std::size_t>(rows));
      drawAll();
      expected.push_back("log at " + std::to_string(columns) + "x" + std::to_string(rows));
      console.println(expected.back());
      drawAll();
    }
    for (const ProgressBar<>& bar : bars)
      updateProgress(bar, [](Progress<> p) {
        p.progressDone = p.progressTodo;
        return p;
      });
    for (const Style<>& style : styles) expected.push_back(finalLine(style, 120));
    console.println("done");
    expected.emplace_back("done");
  }
  screen.feed(out.str());

  const std::vector<std::string> rows = screen.joinedRows();
  std::set<char> barCharacters(std::begin("[=>.] %0123456789jobp"),
                               std::end("[=>.] %0123456789jobp"));
  std::size_t next = 0;
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(row.empty()) << "a blank row";
    EXPECT_EQ(row.find("more"), std::string::npos) << "a summary line";
    if (next < expected.size() && row == expected[next]) {
      ++next;
      continue;
    }
    EXPECT_EQ(std::count(expected.begin(), expected.end(), row), 0) << "a copy, or out of order";
    EXPECT_TRUE(std::all_of(row.begin(), row.end(), [&](char c) { return barCharacters.count(c); }))
        << "neither an expected line nor a fragment of a bar's row";
  }
  EXPECT_EQ(next, expected.size()) << "missing: " << (next < expected.size() ? expected[next] : "");
}

}  // namespace
}  // namespace tallyline::testing
