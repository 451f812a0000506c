// Four threads feeding three console bars and printing lines in between, with
// and without the console's tick thread: no update is lost, nothing is torn,
// and the end is the printed lines followed by the three finished bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <tallyline/tallyline.hpp>

#include "console_screen.hpp"
#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

constexpr int kThreads = 4;
constexpr std::size_t kBars = 3;
constexpr std::int64_t kRounds = 3000;
constexpr std::int64_t kTotal = kThreads * kRounds;
constexpr std::int64_t kLogEvery = 1000;  // every thread logs before its last rounds

Style<> barStyle(std::size_t index) {
  Style<> style = defStyle;
  style.stylePrefix = "bar " + std::to_string(index);
  style.stylePostfix = exact;
  style.styleWidth = ConstantWidth{40};
  return style;
}

std::string logLine(int thread, std::int64_t round) {
  return "log " + std::to_string(thread) + " " + std::to_string(round);
}

struct Mode {
  const char* name;
  std::optional<detail::TerminalSize> terminal;  // none: not a terminal
  std::chrono::nanoseconds tick{0};              // the console's steady tick, if any
};

void PrintTo(const Mode& mode, std::ostream* os) { *os << mode.name; }

class ConsoleConcurrencyTest : public ::testing::TestWithParam<Mode> {
 protected:
  // Runs the threads; returns everything written.
  std::string run() {
    // Every clock read moves 1 us on, the delay is 1 ms: the bars redraw now
    // and then while the threads race.
    TickingSystem system(1us, GetParam().terminal);
    std::ostringstream out;
    const Console console = detail::ConsoleAccess::make(
        system, out, {.plainLineInterval = 2ms, .tickInterval = GetParam().tick});
    std::vector<ProgressBar<>> bars;
    for (std::size_t b = 0; b < kBars; ++b) {
      bars.push_back(console.newProgressBar(barStyle(b), 1000, Progress<>{0, kTotal, {}}));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (std::int64_t i = 0; i < kRounds; ++i) {
          if (i % kLogEvery == 0) console.println(logLine(t, i));
          for (const ProgressBar<>& bar : bars) incProgress(bar, 1);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (const ProgressBar<>& bar : bars) {
      EXPECT_EQ(bar.pbStateMv().read().stProgress.progressDone, kTotal);
    }
    return out.str();
  }

  static std::vector<std::string> expectedLogs() {
    std::vector<std::string> logs;
    for (int t = 0; t < kThreads; ++t) {
      for (std::int64_t i = 0; i < kRounds; i += kLogEvery) logs.push_back(logLine(t, i));
    }
    std::sort(logs.begin(), logs.end());
    return logs;
  }

  // Checks that every line is a whole log line or a whole rendering of a bar,
  // each bar's never going back; returns the bars' lines in order.
  static std::array<std::vector<std::int64_t>, kBars> checkLines(const std::string& text) {
    const std::vector<std::string> logs = expectedLogs();
    std::array<std::vector<std::int64_t>, kBars> drawn;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      const std::size_t slash = line.rfind('/');
      if (line.rfind("bar ", 0) != 0 || line.size() < 5 || slash == std::string::npos) {
        EXPECT_TRUE(std::binary_search(logs.begin(), logs.end(), line)) << "torn: " << line;
        continue;
      }
      const auto bar = static_cast<std::size_t>(line[4] - '0');
      if (bar >= kBars) {
        ADD_FAILURE() << "no such bar: " << line;
        continue;
      }
      const std::size_t digits = line.find_last_of(' ', slash) + 1;
      const std::int64_t done = std::stoll(line.substr(digits, slash - digits));
      EXPECT_EQ(line, renderProgressBar(barStyle(bar), Progress<>{done, kTotal, {}}, {}));
      if (!drawn[bar].empty()) {
        EXPECT_GE(done, drawn[bar].back()) << "bar " << bar;
      }
      drawn[bar].push_back(done);
    }
    return drawn;
  }

  // The text without the redraws' cursor movement, erases and wrap modes
  // ("ESC [ n A", "ESC [ K", "ESC [ ? 7 l", "ESC [ ? 7 h"), each carriage
  // return taken for the start of a row, without the blank rows left.
  static std::string withoutRedraws(const std::string& text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t escape = text.find_first_of("\x1b\r", pos);
      out.append(text, pos, escape - pos);
      if (escape == std::string::npos) break;
      if (text[escape] == '\r') {  // every row starts with one
        out += '\n';
        pos = escape + 1;
        continue;
      }
      if (text.compare(escape, 5, "\x1b[?7l") == 0 || text.compare(escape, 5, "\x1b[?7h") == 0) {
        pos = escape + 5;
        continue;
      }
      const std::size_t end = text.find_first_not_of("0123456789", escape + 2);
      if (text.compare(escape, 2, "\x1b[") != 0 || end == std::string::npos ||
          !(text[end] == 'K' ? end == escape + 2 : text[end] == 'A' && end > escape + 2)) {
        ADD_FAILURE() << "not a redraw at byte " << escape;
        break;
      }
      pos = end + 1;
    }
    std::string lines;
    for (std::size_t at = 0; at < out.size();) {
      const std::size_t newline = out.find('\n', at);
      const std::string_view line = std::string_view(out).substr(at, newline - at);
      if (line.find_first_not_of(' ') != std::string_view::npos) {
        lines.append(line);
        lines += '\n';
      }
      at = newline == std::string::npos ? out.size() : newline + 1;
    }
    return lines;
  }
};

TEST_P(ConsoleConcurrencyTest, LosesNoUpdateAndEndsWithTheLogsAboveTheFinishedBars) {
  const std::string text = run();

  if (GetParam().terminal) {
    Screen screen(static_cast<std::size_t>(GetParam().terminal->columns),
                  static_cast<std::size_t>(GetParam().terminal->rows));
    screen.feed(text);
    // Every log line and every bar's final line, each once, in the history
    // and on the screen; the bars' lines end each with its own final line.
    std::vector<std::string> rows = screen.rows();
    ASSERT_EQ(rows.size(), expectedLogs().size() + kBars);
    std::vector<std::string> finals;
    std::vector<std::string> logs;
    for (const std::string& row : rows) (row.rfind("bar ", 0) == 0 ? finals : logs).push_back(row);
    std::sort(finals.begin(), finals.end());
    ASSERT_EQ(finals.size(), kBars);
    for (std::size_t b = 0; b < kBars; ++b) {
      EXPECT_EQ(finals[b], renderProgressBar(barStyle(b), Progress<>{kTotal, kTotal, {}}, {}));
    }
    std::sort(logs.begin(), logs.end());
    EXPECT_EQ(logs, expectedLogs());
    const auto drawn = checkLines(withoutRedraws(text));
    for (const auto& lines : drawn) EXPECT_GT(lines.size(), 2u) << "no redraw while racing";
    return;
  }

  EXPECT_EQ(text.find_first_of("\r\x1b"), std::string::npos);
  const auto drawn = checkLines(text);
  for (std::size_t b = 0; b < kBars; ++b) {
    SCOPED_TRACE(b);
    ASSERT_FALSE(drawn[b].empty());
    EXPECT_EQ(drawn[b].front(), 0);
    EXPECT_EQ(std::count(drawn[b].begin(), drawn[b].end(), kTotal), 1);
    EXPECT_EQ(drawn[b].back(), kTotal);
    EXPECT_GT(drawn[b].size(), 2u) << "no line while racing";
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, ConsoleConcurrencyTest,
                         ::testing::Values(Mode{"terminal", detail::TerminalSize{40, 24}},
                                           Mode{"plain", std::nullopt},
                                           Mode{"ticking", detail::TerminalSize{40, 24}, 20us}),
                         [](const ::testing::TestParamInfo<Mode>& mode) {
                           return std::string(mode.param.name);
                         });

}  // namespace
}  // namespace tallyline::testing
