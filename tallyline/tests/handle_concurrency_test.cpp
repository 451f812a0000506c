// Many threads hammering one bar lose no update and never interleave output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <tallyline/tallyline.hpp>

#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

TEST(HandleConcurrency, SixteenThreadsLoseNoUpdateAndWriteWholeLines) {
  constexpr int kThreads = 16;
  constexpr std::int64_t kIncrements = 100'000;
  constexpr std::int64_t kTotal = kThreads * kIncrements;
  // Every clock read moves 1 us on, and the delay is 1 ms: the bar redraws
  // now and then while the threads race, some updates with a stale time.
  TickingSystem system(1us);
  std::ostringstream out;
  Style<> style = defStyle;
  style.styleWidth = ConstantWidth{40};
  style.stylePostfix = exact;
  const ProgressBar<> bar =
      detail::hNewProgressBarOn(system, out, style, 1000, Progress<>{0, kTotal, {}});

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&bar] {
      for (std::int64_t i = 0; i < kIncrements; ++i) incProgress(bar, 1);
    });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(bar.pbStateMv().read().stProgress.progressDone, kTotal);

  // The output must split into whole lines, each exactly the rendering of
  // some progress, drawn in increasing order, each ended by "\r" except the
  // complete last one.
  const std::string text = out.str();
  const Timing anyTiming{kT0, kT0};  // the exact label ignores time
  std::size_t pos = 0;
  std::int64_t lastDone = -1;
  std::size_t lines = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    ASSERT_NE(end, std::string::npos) << "unterminated line at byte " << pos;
    const std::string line = text.substr(pos, end - pos);
    const std::size_t slash = line.rfind('/');
    ASSERT_NE(slash, std::string::npos) << line;
    const std::size_t digits = line.find_last_of(' ', slash) + 1;
    const std::int64_t done = std::stoll(line.substr(digits, slash - digits));
    EXPECT_GT(done, lastDone) << "line " << lines;
    EXPECT_EQ(line, renderProgressBar(style, Progress<>{done, kTotal, {}}, anyTiming));
    EXPECT_EQ(text[end], done == kTotal ? '\n' : '\r') << "line " << lines;
    lastDone = done;
    pos = end + 1;
    ++lines;
  }
  EXPECT_EQ(lastDone, kTotal);
  EXPECT_GT(lines, 2u) << "no redraw happened while the threads ran";
}

}  // namespace
}  // namespace tallyline::testing
