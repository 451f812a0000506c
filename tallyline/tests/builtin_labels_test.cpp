// The built-in labels: percentage, exact and byteSize over the whole signed
// range, counts at every change of digit count, the time labels with their
// truncating estimate, and the rates.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <tallyline/detail/decimal.hpp>
#include <tallyline/tallyline.hpp>

namespace tallyline::testing {
namespace {

using namespace std::chrono_literals;

struct CountCase {
  std::int64_t done;
  std::int64_t todo;
  const char* text;
};

std::string countsText(const Label<>& label, std::int64_t done, std::int64_t todo) {
  return runLabel(label, Progress<>{done, todo, {}}, Timing{});
}

TEST(BuiltinLabelsTest, Percentage) {
  constexpr CountCase kCases[] = {
      {0, 0, "100%"},
      {7, 0, "100%"},
      {-7, 0, "100%"},
      {0, 3, "  0%"},
      {1, 3, " 33%"},
      {2, 3, " 67%"},
      {1, 8, " 12%"},
      {3, 8, " 38%"},
      {-1, 8, "-12%"},
      {1, 200, "  0%"},
      {3, 200, "  2%"},
      {999, 1000, "100%"},
      {3, 2, "150%"},
      {15, 1, "1500%"},
      {-1, 4, "-25%"},
      {1, -8, "-12%"},
      {-3, -8, " 38%"},
      // 100 * done needs more than 64 bits here; the exact value is shown in full.
      {INT64_MAX, 1, "922337203685477580700%"},
      {INT64_MIN, -1, "922337203685477580800%"},
      {INT64_MIN, 1, "-922337203685477580800%"},
      {INT64_MAX, INT64_MAX, "100%"},
      {INT64_MAX - 1, INT64_MAX, "100%"},
      {INT64_MAX, INT64_MIN, "-100%"},
      {1, INT64_MIN, "  0%"},
  };
  for (const CountCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.todo));
    EXPECT_EQ(countsText(percentage, c.done, c.todo), c.text);
  }
}

TEST(BuiltinLabelsTest, Exact) {
  constexpr CountCase kCases[] = {
      {1, 3, "1/3"},
      {5, 100, "  5/100"},
      {42, 100, " 42/100"},
      {100, 100, "100/100"},
      {1000, 3, "1000/3"},
      {0, 0, "0/0"},
      {7, 0, "7/0"},
      {-5, 100, " -5/100"},
      {3, -10, "  3/-10"},
      {INT64_MIN, INT64_MAX, "-9223372036854775808/9223372036854775807"},
      {0, INT64_MIN, "                   0/-9223372036854775808"},
  };
  for (const CountCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.todo));
    EXPECT_EQ(countsText(exact, c.done, c.todo), c.text);
  }
}

TEST(BuiltinLabelsTest, CountsAtEveryChangeOfDigitCount) {
  // Digits are written in place once their number is known: each side of
  // every power of ten, and both ends of the range, against std::to_string.
  std::vector<std::int64_t> values = {0, INT64_MAX, INT64_MIN};
  for (std::int64_t power = 1; power <= INT64_MAX / 10; power *= 10) {
    for (const std::int64_t v : {power - 1, power, 10 * power - 1, 10 * power}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  const Label<> counted = count("files");
  for (const std::int64_t v : values) {
    SCOPED_TRACE(v);
    const std::string digits = std::to_string(v);
    EXPECT_EQ(countsText(exact, v, 1), digits + "/1");
    EXPECT_EQ(countsText(exact, 1, v), std::string(digits.size() - 1, ' ') + "1/" + digits);
    EXPECT_EQ(countsText(counted, v, 1), digits + " files");
  }
}

TEST(BuiltinLabelsTest, ByteSize) {
  constexpr std::int64_t kKiB = 1024, kMiB = kKiB * kKiB;
  constexpr CountCase kCases[] = {
      {0, 0, "0 B / 0 B"},
      {512, 1023, "512 B / 1023 B"},
      {kKiB, 3 * kKiB / 2, "1 KiB / 1.5 KiB"},
      {25 * kMiB / 2, 100 * kMiB, "12.5 MiB / 100 MiB"},
      // Exact halves of a tenth go to the even tenth: 1.25 and 1.75 KiB.
      {1280, 1792, "1.2 KiB / 1.8 KiB"},
      // 1023.9492 KiB stays; 1023.9502 KiB rounds up to 1024 KiB and so shows as 1 MiB.
      {1048524, 1048525, "1023.9 KiB / 1 MiB"},
      {-3 * kKiB / 2, -1, "-1.5 KiB / -1 B"},
      {INT64_MAX, INT64_MIN, "8 EiB / -8 EiB"},
  };
  for (const CountCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.todo));
    EXPECT_EQ(countsText(byteSize, c.done, c.todo), c.text);
  }
}

// A timing of elapsed picoseconds since a realistic start.
Timing elapsedBy(std::chrono::nanoseconds elapsed) {
  const Timestamp start{std::chrono::seconds{1'700'000'000}};
  return Timing{start, start + elapsed};
}

struct TimeCase {
  std::int64_t done;
  std::int64_t todo;
  std::chrono::nanoseconds elapsed;
  const char* elapsedText;
  const char* remainingText;
  const char* totalText;
};

class TimeLabelsTest : public ::testing::Test {
 protected:
  std::string run(const Label<>& label, std::int64_t done, std::int64_t todo,
                  const Timing& timing) const {
    return runLabel(label, Progress<>{done, todo, {}}, timing);
  }

  const Label<> elapsed = elapsedTime(renderDuration);
  const Label<> remaining = remainingTime(renderDuration, "alt");
  const Label<> total = totalTime(renderDuration, "alt");
};

TEST_F(TimeLabelsTest, Table) {
  const TimeCase cases[] = {
      {0, 10, 5s, "05", "alt", "alt"},
      {5, 10, 800ms, "01", "alt", "alt"},
      {5, 10, 1s, "01", "alt", "alt"},
      {5, 10, 1500ms, "02", "02", "03"},
      {1, 3, 10s, "10", "20", "30"},
      // Q = floor(2e12 / 3), R = 1.5e12 + 1: T - E is 2.5 s + 5 ps, which rounds up.
      {2, 3, 5s, "05", "03", "08"},
      {3, 0, 10s, "10", "00", "10"},
      {3, -4, 10s, "10", "00", "10"},
      {4, 2, 10s, "10", "-5", "05"},
      {1, 1000, 2s, "02", "33:18", "33:20"},
      {-1, 10, 5s, "05", "alt", "alt"},
      // A negative elapsed time is passed on; no estimate is made from it.
      {1, 2, -5s, "-5", "alt", "alt"},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.todo) + " after " +
                 std::to_string(c.elapsed.count()) + " ns");
    const Timing timing = elapsedBy(c.elapsed);
    EXPECT_EQ(run(elapsed, c.done, c.todo, timing), c.elapsedText);
    EXPECT_EQ(run(remaining, c.done, c.todo, timing), c.remainingText);
    EXPECT_EQ(run(total, c.done, c.todo, timing), c.totalText);
  }
}

TEST_F(TimeLabelsTest, NeedsStrictlyMoreThanOneSecond) {
  // One nanosecond past a second is enough; the estimate is then twice the elapsed time.
  const Timing timing = elapsedBy(1s + 1ns);
  EXPECT_EQ(run(total, 1, 2, timing), "02");
  EXPECT_EQ(detail::estimateTotal(1, 2, Duration(1s)), std::nullopt);
  EXPECT_EQ(detail::estimateTotal(1, 2, Duration::fromPicoseconds(1'000'000'000'001)),
            Duration::fromPicoseconds(2'000'000'000'002));
}

TEST_F(TimeLabelsTest, AFractionBelowOnePicosecondUnitHasNoEstimate) {
  // done / todo < 1e-12 makes the fraction 0 and its inverse undefined.
  const Timing timing = elapsedBy(10s);
  EXPECT_EQ(run(remaining, 1, 1'000'000'000'001, timing), "alt");
  EXPECT_EQ(run(total, 1, INT64_MAX, timing), "alt");
  EXPECT_EQ(run(total, 1, 1'000'000'000'000, timing), "2777777777:46:40");
}

TEST_F(TimeLabelsTest, ExtremeTimestampsAndProductsBeyond128Bits) {
  // The whole nanosecond range elapses: E = (2^64 - 1) ns, and E * R needs 154 bits.
  const Timing widest{Timestamp{std::chrono::nanoseconds{INT64_MIN}},
                      Timestamp{std::chrono::nanoseconds{INT64_MAX}}};
  EXPECT_EQ(run(elapsed, 0, 0, widest), "5124095:34:34");
  EXPECT_EQ(run(total, 1, 1'000'000'000'000, widest), "5124095576030431004:10:00");
  EXPECT_EQ(run(remaining, 1, 1'000'000'000'000, widest), "5124095576025306908:35:26");
  EXPECT_EQ(run(total, 10'000'000, INT64_MAX, widest), "5124095576030431004:10:00");
  EXPECT_EQ(run(total, INT64_MAX - 1, INT64_MAX, widest), "5124095:34:34");
  // R = 10^24 / (done * 10^12) rounds to 0: the estimate is zero time.
  EXPECT_EQ(run(total, INT64_MAX, 1, widest), "00");
  const Timing reversed{widest.timingLastUpdate, widest.timingStart};
  EXPECT_EQ(run(elapsed, 0, 0, reversed), "-5124095:-34:-34");
  EXPECT_EQ(run(total, 1, 2, reversed), "alt");
}

// The library's own renderers are recognised and written in place; any other
// is called with the exact duration, each time.
std::string picosecondsText(Duration d) { return detail::decimalForm(d.picoseconds()) + "ps"; }

TEST_F(TimeLabelsTest, CallersRenderersAreCalled) {
  int calls = 0;
  const DurationRenderer counted = [&calls](Duration d) {
    ++calls;
    return picosecondsText(d);
  };
  const Timing timing = elapsedBy(3s);
  EXPECT_EQ(run(elapsedTime(counted), 1, 2, timing), "3000000000000ps");
  EXPECT_EQ(run(remainingTime(picosecondsText, "alt"), 1, 2, timing), "3000000000000ps");
  EXPECT_EQ(
      run(totalTime(counted, "alt") + " " + elapsedTime(renderDurationWithUnits), 1, 2, timing),
      "6000000000000ps 3s");
  EXPECT_EQ(calls, 2);
  // An empty renderer fails at its render, as a call of it does.
  EXPECT_THROW(run(elapsedTime(DurationRenderer{}), 1, 2, timing), std::bad_function_call);
}

struct RateCase {
  std::int64_t done;
  std::chrono::nanoseconds elapsed;
  const char* rateText;
  const char* byteRateText;
};

TEST_F(TimeLabelsTest, Rates) {
  const Label<> items = rate("items", "alt");
  const Label<> bytes = byteRate("alt");
  const RateCase cases[] = {
      {25, 2s, "12.5 items/s", "12.5 B/s"},
      {3200, 1s, "3.2k items/s", "3.1 KiB/s"},
      {13'107'200, 1s, "13.1M items/s", "12.5 MiB/s"},
      {0, 5s, "0 items/s", "0 B/s"},
      {1, 3s, "0.3 items/s", "0.3 B/s"},
      // Exact halves of a tenth go to the even tenth: 0.25 and 0.75 per second.
      {1, 4s, "0.2 items/s", "0.2 B/s"},
      {3, 4s, "0.8 items/s", "0.8 B/s"},
      // 999.95k rounds up to 1000k, which is shown as 1M.
      {999'950, 1s, "1M items/s", "976.5 KiB/s"},
      {-25, 2s, "-12.5 items/s", "-12.5 B/s"},
      {-1, 40s, "0 items/s", "0 B/s"},
      {1, 1ns, "1G items/s", "953.7 MiB/s"},
      // No time has elapsed, or the last update lies before the start.
      {5, 0s, "alt", "alt"},
      {5, -1s, "alt", "alt"},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " after " + std::to_string(c.elapsed.count()) + " ns");
    const Timing timing = elapsedBy(c.elapsed);
    EXPECT_EQ(run(items, c.done, 100, timing), c.rateText);
    EXPECT_EQ(run(bytes, c.done, 100, timing), c.byteRateText);
  }
  // An empty unit leaves only "/s"; the largest rate, every count in one picosecond, stays exact.
  EXPECT_EQ(run(rate("", "alt"), 3200, 100, elapsedBy(1s)), "3.2k/s");
  EXPECT_EQ(detail::rateText(INT64_MAX, Duration::fromPicoseconds(1), "items", "alt"),
            "9.2Q items/s");
  EXPECT_EQ(detail::byteRateText(INT64_MAX, Duration::fromPicoseconds(1), "alt"),
            "7629394.5 YiB/s");
}

// The labels write the usual rates and spans inline; every count and span
// must give the bytes of the general formatting, across units, roundings and
// the limits of the inline path.
TEST_F(TimeLabelsTest, InlineRatesAndSpansMatchTheGeneralFormatting) {
  const Label<> items = rate("items", "alt");
  const Label<> bytes = byteRate("alt");
  const Label<> units = elapsedTime(renderDurationWithUnits);
  const std::int64_t counts[] = {0,
                                 1,
                                 999,
                                 1000,
                                 1023,
                                 1024,
                                 9995,
                                 99'995,
                                 999'949,
                                 999'950,
                                 1'048'063,
                                 1'048'064,
                                 10'239'999,
                                 detail::kMaxNarrowRateCount - 1,
                                 detail::kMaxNarrowRateCount,
                                 detail::kMaxNarrowRateCount + 1,
                                 INT64_MAX,
                                 -1,
                                 -999'950,
                                 INT64_MIN};
  const std::int64_t spans[] = {-1'000'000'000,
                                0,
                                1,
                                3,
                                999'999'999,
                                1'000'000'000,
                                1'500'000'000,
                                2'500'000'000,
                                59'500'000'000,
                                3'599'500'000'000,
                                3'600'000'000'000,
                                9'223'372'036'854'775,
                                INT64_MAX};
  for (const std::int64_t span : spans) {
    const Timing timing{Timestamp{}, Timestamp{std::chrono::nanoseconds{span}}};
    const Duration over = std::chrono::nanoseconds{span};
    EXPECT_EQ(run(units, 0, 0, timing), renderDurationWithUnits(over)) << span << " ns";
    for (const std::int64_t count : counts) {
      SCOPED_TRACE(std::to_string(count) + " after " + std::to_string(span) + " ns");
      EXPECT_EQ(run(items, count, 0, timing), detail::rateText(count, over, "items", "alt"));
      EXPECT_EQ(run(bytes, count, 0, timing), detail::byteRateText(count, over, "alt"));
    }
  }
  // Timestamps whose difference leaves 64 bits take the general path.
  const Timing widest{Timestamp{std::chrono::nanoseconds{INT64_MIN}},
                      Timestamp{std::chrono::nanoseconds{INT64_MAX}}};
  const Duration all = durationBetween(widest.timingStart, widest.timingLastUpdate);
  EXPECT_EQ(run(units, 0, 0, widest), renderDurationWithUnits(all));
  EXPECT_EQ(run(items, 1000, 0, widest), detail::rateText(1000, all, "items", "alt"));
}

// A join of labels with bounded texts writes them in one run of reserved room,
// with rare paths (a caller's renderer, a rate beyond 64 bits) written through
// the buffer in the middle of it, or piece by piece when its bound passes the
// buffer's room; its text and width are its pieces' texts written one by one.
TEST_F(TimeLabelsTest, AJoinedRunWritesWhatItsPiecesWriteAlone) {
  const auto caller = [](Duration d) { return "<" + renderDuration(d) + ">"; };
  const std::int64_t counts[] = {0, 999'950, detail::kMaxNarrowRateCount + 1, INT64_MAX, INT64_MIN};
  const Timing timings[] = {
      elapsedBy(-2s),
      elapsedBy(0s),
      elapsedBy(1500ms),
      elapsedBy(3'599'500ms),
      Timing{Timestamp{}, Timestamp{std::chrono::nanoseconds{INT64_MAX}}},
      Timing{Timestamp{std::chrono::nanoseconds{INT64_MIN}},
             Timestamp{std::chrono::nanoseconds{INT64_MAX}}},
  };
  // The second filler is beyond the buffer's own room.
  for (const std::string& filler : {std::string("xyz"), std::string(300, 'w')}) {
    const std::vector<Label<>> pieces = {
        spinnerFrame({"a", "\u2588\u2588", "bc"}, 1s),
        msg(filler),
        count("f"),
        rate("f", ".."),
        elapsedTime(renderDuration),
        elapsedTime(caller),
        byteRate("-"),
        byteSize,
        msg(""),
        elapsedTime(renderDurationWithUnits),
    };
    const Label<> joined = spinnerFrame({"a", "\u2588\u2588", "bc"}, 1s) + msg(filler) +
                           count("f") + rate("f", "..") + elapsedTime(renderDuration) +
                           elapsedTime(caller) + byteRate("-") + byteSize + msg("") +
                           elapsedTime(renderDurationWithUnits);
    for (const Timing& timing : timings) {
      for (const std::int64_t done : counts) {
        const Progress<> progress{done, kUnknownTotal, {}};
        std::string alone;
        for (const Label<>& piece : pieces) alone += runLabel(piece, progress, timing);
        detail::TextSink run;
        detail::appendText(run, joined, progress, timing);
        SCOPED_TRACE(alone);
        EXPECT_EQ(run.view(), alone);
        EXPECT_EQ(run.width(), detail::codePointCount(alone));
      }
    }
  }
}

TEST(BuiltinLabelsTest, InlineByteSizesMatchTheGeneralFormatting) {
  const std::int64_t counts[] = {0,
                                 1,
                                 1023,
                                 1024,
                                 1075,
                                 1076,
                                 10'188,
                                 1'048'063,
                                 1'048'064,
                                 1'073'689'395,
                                 std::int64_t{1} << 60,
                                 static_cast<std::int64_t>(detail::kMaxNarrowScaled) - 1,
                                 static_cast<std::int64_t>(detail::kMaxNarrowScaled),
                                 static_cast<std::int64_t>(detail::kMaxNarrowScaled) + 1,
                                 INT64_MAX,
                                 -1,
                                 -1024,
                                 INT64_MIN};
  for (const std::int64_t done : counts) {
    for (const std::int64_t todo : counts) {
      SCOPED_TRACE(std::to_string(done) + " of " + std::to_string(todo));
      detail::TextSink general;
      detail::appendByteSize(general, done, todo);
      EXPECT_EQ(countsText(byteSize, done, todo), general.view());
    }
  }
}

TEST_F(TimeLabelsTest, DurationsWithUnitsServeTheTimeLabels) {
  const Label<> line =
      elapsedTime(renderDurationWithUnits) + msg(" of ") + totalTime(renderDurationWithUnits, "?");
  EXPECT_EQ(run(line, 1, 3, elapsedBy(65s)), "1m05s of 3m15s");
  EXPECT_EQ(run(line, 0, 3, elapsedBy(3605s)), "1h00m05s of ?");
}

TEST_F(TimeLabelsTest, ServeAnyCustomType) {
  struct Job {
    std::string name;
  };
  const Label<Job> line =
      elapsedTime(renderDuration) + msg(" / ") + totalTime(renderDuration, "?") + " " + exact;
  const Timing timing = elapsedBy(10s);
  EXPECT_EQ(runLabel(line, Progress<Job>{1, 3, {"x"}}, timing), "10 / 30 1/3");
  EXPECT_EQ(runLabel(line, Progress<Job>{0, 3, {"x"}}, timing), "10 / ? 0/3");
  const Label<Job> copy = byteSize + msg(", ") + byteRate("-") + " " + rate("files", "-");
  EXPECT_EQ(runLabel(copy, Progress<Job>{2048, 4096, {"x"}}, timing),
            "2 KiB / 4 KiB, 204.8 B/s 204.8 files/s");
}

}  // namespace
}  // namespace tallyline::testing
