// Spinners: the frame for the time elapsed, the count, and the spinner's
// line, which has no bar and never completes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <tallyline/tallyline.hpp>

namespace tallyline {
namespace {

using namespace std::chrono_literals;

// Every time in these tests is made here from one fixed start, so a result depends only on the
// elapsed time passed in. A negative value puts now before the start.
Timing after(std::chrono::nanoseconds elapsed) {
  const Timestamp start{std::chrono::seconds{1'700'000'000}};
  return Timing{start, start + elapsed};
}

TEST(Spinner, TheFrameTurnsOncePerPeriodAndStaysFirstBeforeTheStart) {
  // With three frames, turn n shows frame n mod 3: 250 ms is turn 2, "c", and 300 ms is turn 3,
  // back to "a". The widest span below makes 184467440737 whole turns, remainder 1, hence "b".
  const Label<> frame = spinnerFrame({"a", "b", "c"}, 100ms);
  const struct {
    std::chrono::nanoseconds elapsed;
    const char* text;
  } kCases[] = {{0ms, "a"}, {99ms, "a"}, {100ms, "b"}, {250ms, "c"}, {300ms, "a"}, {-5s, "a"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.elapsed.count());
    EXPECT_EQ(runLabel(frame, Progress<>{0, kUnknownTotal, {}}, after(c.elapsed)), c.text);
  }
  // An empty frame list must give empty text, with no frame to pick.
  EXPECT_EQ(runLabel(Label<>(spinnerFrame({}, 100ms)), Progress<>{}, after(1s)), "");
  // Timestamps further apart than 64 bits of nanoseconds: (2^64 - 1) / 10^8 turns.
  EXPECT_EQ(
      runLabel(frame, Progress<>{0, kUnknownTotal, {}}, Timing{Timestamp::min(), Timestamp::max()}),
      "b");
}

TEST(Spinner, ItsLineShowsTheFrameNameCountRateAndElapsedTimeAndNoBar) {
  const Style<> style = spinnerStyle("scan", "files");
  // 3500 files in 1.7 s is about 2058.8 a second, shown as 2.1k.
  EXPECT_EQ(renderProgressBar(style, Progress<>{3500, kUnknownTotal, {}}, after(1700ms)),
            "⠙ scan 3500 files, 2.1k files/s, 2s ");
  // No time has passed, so there is no rate to show and ".." stands in its place.
  EXPECT_EQ(renderProgressBar(style, Progress<>{0, kUnknownTotal, {}}, after(0ms)),
            "⠋ scan 0 files, .., 0s ");
  EXPECT_FALSE(
      isComplete(Progress<>{std::numeric_limits<std::int64_t>::max() - 1, kUnknownTotal, {}}));
}

}  // namespace
}  // namespace tallyline
