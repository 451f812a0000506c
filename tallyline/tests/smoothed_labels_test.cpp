// The smoothed rate and remaining-time labels on exact fake times: the pace
// over the recent window, how fast it follows a change of pace, stalls and
// sparse renders, copies, a new start, and renders from several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <tallyline/tallyline.hpp>

namespace tallyline::testing {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

const Timestamp kStart{std::chrono::seconds{1'700'000'000}};

Timing after(std::chrono::nanoseconds elapsed) { return Timing{kStart, kStart + elapsed}; }

std::string run(const Label<>& label, std::int64_t done, std::int64_t todo,
                std::chrono::nanoseconds elapsed) {
  return runLabel(label, Progress<>{done, todo, {}}, after(elapsed));
}

// pace.count * 10^12 and r * pace's span in picoseconds: the pace is r items a
// second exactly when the two are equal.
struct Compared {
  detail::Int128 count;
  detail::Int128 atRate;
};
Compared compare(const detail::Pace& pace, std::int64_t r) {
  return {pace.count * 1'000'000'000'000, r * pace.span.picoseconds()};
}

TEST(SmoothedLabelsTest, FirstRenderShowsTheAlternativeThenThePaceSinceIt) {
  const Label<> items = smoothedRate("items", "-");
  const Label<> bytes = smoothedByteRate("-");
  const Label<> left = smoothedRemainingTime(renderDuration, "?");
  EXPECT_EQ(run(items, 0, 100, 0s), "-");
  EXPECT_EQ(run(bytes, 0, 100, 0s), "-");
  EXPECT_EQ(run(left, 0, 100, 0s), "?");
  EXPECT_EQ(run(items, 25, 100, 2s), "12.5 items/s");
  EXPECT_EQ(run(bytes, 25, 100, 2s), "12.5 B/s");
  EXPECT_EQ(run(left, 25, 100, 2s), "06");  // 75 left at 12.5 a second
  // The same progress and time again give the same text.
  EXPECT_EQ(run(items, 25, 100, 2s), "12.5 items/s");
  EXPECT_EQ(run(left, 25, 100, 2s), "06");
}

TEST(SmoothedLabelsTest, WindowMustBeLongerThanZero) {
  EXPECT_THROW(smoothedRate("items", "-", 0s), std::invalid_argument);
  EXPECT_THROW(smoothedRemainingTime(renderDuration, "-", -1ns), std::invalid_argument);
}

// A pace of r1 items a second until `change`, r2 after it, rendered every 100 ms.
struct StepCase {
  std::int64_t r1;
  std::int64_t r2;
};

std::int64_t doneAt(const StepCase& c, milliseconds change, milliseconds t) {
  return t <= change ? c.r1 * t.count() / 1000
                     : c.r1 * change.count() / 1000 + c.r2 * (t - change).count() / 1000;
}

TEST(SmoothedLabelsTest, FollowsAStepChangeWithinOneWindow) {
  constexpr StepCase kCases[] = {{100, 50}, {50, 100}, {0, 50}, {500, 50}, {50, 500}};
  constexpr milliseconds kWindow = 10s, kChange = 30s, kEvery = 100ms;
  // The span reaches back at most one checkpoint spacing beyond the window.
  constexpr milliseconds kLongestSpan = kWindow + kWindow / 16 + kEvery;
  for (const StepCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.r1) + " -> " + std::to_string(c.r2));
    detail::RecentPace pace(kWindow);
    std::optional<milliseconds> within;
    for (milliseconds t = 0ms; t <= kChange + 2 * kWindow; t += kEvery) {
      const std::optional<detail::Pace> seen = pace.observe(doneAt(c, kChange, t), after(t));
      if (t == 0ms) {
        EXPECT_FALSE(seen.has_value());
        continue;
      }
      ASSERT_TRUE(seen.has_value());
      const auto span =
          milliseconds(static_cast<std::int64_t>(seen->span.picoseconds() / 1'000'000'000));
      EXPECT_LE(span, kLongestSpan);
      if (t >= kWindow) {
        EXPECT_GE(span, kWindow);
      }
      if (t <= kChange) {
        EXPECT_EQ(compare(*seen, c.r1).count, compare(*seen, c.r1).atRate);
        continue;
      }
      // r2 + (r1 - r2) (L - t) / L in items: r2 over the time since the
      // change, r1 over the rest of the span.
      const milliseconds since = std::min(t - kChange, span);
      EXPECT_EQ(seen->count, (c.r2 * since.count() + c.r1 * (span - since).count()) / 1000);
      const auto [count, atRate] = compare(*seen, c.r2);
      if (!within && 10 * count >= 9 * atRate && 10 * count <= 11 * atRate) within = t - kChange;
      if (t - kChange >= kLongestSpan) {
        EXPECT_EQ(count, atRate);
      }
    }
    // Within 10% once t >= (1 - r2 / (10 |r1 - r2|)) of the span, which is
    // between the window and kLongestSpan.
    const double fraction =
        1 - static_cast<double>(c.r2) / (10.0 * static_cast<double>(std::abs(c.r1 - c.r2)));
    ASSERT_TRUE(within.has_value());
    EXPECT_GE(within->count(), fraction * static_cast<double>(kWindow.count()));
    EXPECT_LE(within->count(),
              fraction * static_cast<double>(kLongestSpan.count()) + kEvery.count());
  }
}

TEST(SmoothedLabelsTest, StallsAndSparseRenders) {
  const Label<> items = smoothedRate("items", "-");
  const Label<> left = smoothedRemainingTime(renderDuration, "?");
  // 10 a second for 20 s, then nothing, rendered every 100 ms.
  for (milliseconds t = 0ms; t <= 20s; t += 100ms) {
    run(items, t.count() / 100, 1000, t);
    run(left, t.count() / 100, 1000, t);
  }
  EXPECT_EQ(run(items, 200, 1000, 20s), "10 items/s");
  EXPECT_EQ(run(left, 200, 1000, 20s), "01:20");
  for (milliseconds t = 20s; t <= 25s; t += 100ms) {
    run(items, 200, 1000, t);
    run(left, 200, 1000, t);
  }
  const std::string halfWay = run(items, 200, 1000, 25s);
  EXPECT_NE(halfWay, "10 items/s");
  EXPECT_NE(halfWay, "0 items/s");
  for (milliseconds t = 25s; t <= 31s; t += 100ms) {
    run(items, 200, 1000, t);
    run(left, 200, 1000, t);
  }
  EXPECT_EQ(run(items, 200, 1000, 31s), "0 items/s");
  EXPECT_EQ(run(left, 200, 1000, 31s), "?");
  // After a minute without renders the pace is the one since the last
  // checkpoint, taken at 30.8 s (the renders were 100 ms apart, checkpoints
  // 700 ms).
  EXPECT_EQ(run(items, 800, 1000, 90'800ms), "10 items/s");
  EXPECT_EQ(run(left, 800, 1000, 90'800ms), "20");
}

// The pace since a first render at `from`, rendered at `to`, with done items.
std::string paceText(const Label<>& label, std::int64_t done, Timestamp from, Timestamp to) {
  runLabel(label, Progress<>{0, 0, {}}, Timing{from, from});
  return runLabel(label, Progress<>{done, 0, {}}, Timing{from, to});
}

TEST(SmoothedLabelsTest, InlineRatesMatchTheGeneralFormatting) {
  const std::int64_t counts[] = {0,
                                 1,
                                 999'950,
                                 1'048'064,
                                 detail::kMaxNarrowRateCount,
                                 detail::kMaxNarrowRateCount + 1,
                                 INT64_MAX,
                                 -1,
                                 INT64_MIN};
  const std::int64_t spans[] = {1, 999'999'999, 1'500'000'000, 2'500'000'000, INT64_MAX};
  for (const std::int64_t span : spans) {
    const Duration over = std::chrono::nanoseconds{span};
    for (const std::int64_t count : counts) {
      SCOPED_TRACE(std::to_string(count) + " after " + std::to_string(span) + " ns");
      const Timestamp to{std::chrono::nanoseconds{span}};
      EXPECT_EQ(paceText(smoothedRate("items", "alt", 1s), count, Timestamp{}, to),
                detail::rateText(count, over, "items", "alt"));
      EXPECT_EQ(paceText(smoothedByteRate("alt", 1s), count, Timestamp{}, to),
                detail::byteRateText(count, over, "alt"));
    }
  }
  // A span beyond 64 bits of nanoseconds takes the general path.
  const Timestamp first{std::chrono::nanoseconds{INT64_MIN}};
  const Timestamp last{std::chrono::nanoseconds{INT64_MAX}};
  const Duration all = durationBetween(first, last);
  EXPECT_EQ(paceText(smoothedRate("items", "alt"), 1000, first, last),
            detail::rateText(1000, all, "items", "alt"));
  EXPECT_EQ(paceText(smoothedByteRate("alt"), 1000, first, last),
            detail::byteRateText(1000, all, "alt"));
}

TEST(SmoothedLabelsTest, RemainingTime) {
  // Complete: zero at once, whatever the pace.
  const Label<> complete = smoothedRemainingTime(renderDuration, "?");
  EXPECT_EQ(run(complete, 7, 7, 0s), "00");
  EXPECT_EQ(run(complete, 9, 7, 1s), "00");
  // 10 left at 3 a second: 3.33 s, rounded down to the picosecond, shown as 3 s.
  const Label<> steady = smoothedRemainingTime(renderDuration, "?");
  run(steady, 0, 13, 0s);
  EXPECT_EQ(run(steady, 3, 13, 1s), "03");
  // Progress below where the window starts has no forward pace.
  EXPECT_EQ(run(steady, -1, 13, 2s), "?");
  EXPECT_EQ(detail::remainingAtPace(3, 13, detail::Pace{3, Duration(1s)}),
            Duration::fromPicoseconds(3'333'333'333'333));
}

TEST(SmoothedLabelsTest, CopiesGoTheirOwnWayAndANewStartStartsAfresh) {
  const Label<> original = smoothedRate("items", "-");
  run(original, 0, 100, 0s);
  EXPECT_EQ(run(original, 10, 100, 1s), "10 items/s");
  const Label<> copy = original;
  EXPECT_EQ(run(original, 30, 100, 2s), "15 items/s");
  EXPECT_EQ(run(copy, 20, 100, 2s), "10 items/s");
  // Each bar of one style has its own copy: one bar's pace does not reach another.
  Style<> style = defStyle;
  style.styleWidth = ConstantWidth{40};
  style.stylePostfix = smoothedRate("items", "-");
  const Style<> other = style;
  renderProgressBar(style, Progress<>{0, 100, {}}, after(0s));
  EXPECT_EQ(renderProgressBar(style, Progress<>{50, 100, {}}, after(1s)),
            "[" + std::string(13, '=') + ">" + std::string(13, '.') + "] 50 items/s");
  EXPECT_EQ(renderProgressBar(other, Progress<>{50, 100, {}}, after(1s)),
            "[" + std::string(18, '=') + ">" + std::string(17, '.') + "] -");
  // Another start is another bar: its first render has no pace yet.
  EXPECT_EQ(runLabel(original, Progress<>{40, 100, {}}, Timing{kStart + 1s, kStart + 3s}), "-");
}

TEST(SmoothedLabelsTest, ManyThreadsRenderOneLabel) {
  // 100 a second throughout: any two samples give exactly that pace, so every
  // render shows it, or the alternative while none is known.
  const Label<> items = smoothedRate("items", "-");
  constexpr int kThreads = 4, kRenders = 2000;
  std::vector<std::set<std::string>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int k = 0; k < kThreads; ++k) {
    threads.emplace_back([&items, &seen, k] {
      for (int i = 0; i < kRenders; ++i) {
        const milliseconds t = 10ms * (i * kThreads + k);
        seen[static_cast<std::size_t>(k)].insert(run(items, t.count() / 10, 1'000'000, t));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::set<std::string>& texts : seen) {
    for (const std::string& text : texts) EXPECT_TRUE(text == "100 items/s" || text == "-") << text;
    EXPECT_TRUE(texts.count("100 items/s") == 1);
  }
}

}  // namespace
}  // namespace tallyline::testing
