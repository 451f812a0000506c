// Tracked ranges: one step per element the loop goes past, the bar finished
// when the loop ends however it ends, sized ranges with their total and
// others as spinners, on a console and through one of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <forward_list>
#include <iostream>
#include <iterator>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tallyline/tallyline.hpp>

#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

// The numbers from 0 up to a limit, one at a time, with no size.
class Numbers {
 public:
  struct End {};
  class Iterator {
   public:
    using difference_type = std::ptrdiff_t;
    using value_type = int;
    int operator*() const { return at_; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    void operator++(int) { ++at_; }
    friend bool operator==(const Iterator& it, End) { return it.at_ == it.limit_; }

   private:
    friend class Numbers;
    Iterator(int limit) : limit_(limit) {}
    int at_ = 0;
    int limit_;
  };

  explicit Numbers(int limit) : limit_(limit) {}
  Iterator begin() const { return Iterator(limit_); }
  End end() const { return {}; }

 private:
  int limit_;
};
static_assert(std::ranges::input_range<Numbers> && !std::ranges::sized_range<Numbers>);

// The range concepts that track is constrained by, and that give a bar its
// total, say what <ranges> says, which tracked ranges do not include.
template <class R>
constexpr bool agreesWithRanges() {
  const bool input = std::ranges::input_range<R>;
  const bool sized = std::ranges::sized_range<R>;
  return detail::InputRange<R> == input && detail::SizedRange<R> == sized;
}
// Iterators that can be written through only.
struct OutputOnly {
  std::ostream_iterator<int> begin() const { return std::ostream_iterator<int>(std::cout); }
  std::unreachable_sentinel_t end() const { return {}; }
};
static_assert(agreesWithRanges<std::vector<int>>() && agreesWithRanges<const std::vector<int>&>() &&
              agreesWithRanges<int[3]>() && agreesWithRanges<std::forward_list<int>>() &&
              agreesWithRanges<Numbers>() && agreesWithRanges<std::string_view>() &&
              agreesWithRanges<OutputOnly>() && agreesWithRanges<int>());

class ConsoleTrackTest : public ::testing::Test {
 protected:
  // Plain lines: the first, then only those that end the bar.
  Style<> counted() const {
    Style<> style = defStyle;
    style.styleWidth = ConstantWidth{20};
    style.stylePostfix = exact;
    return style;
  }
  std::string line(std::int64_t done, std::int64_t todo) const {
    return renderProgressBar(counted(), Progress<>{done, todo, {}}, Timing{kT0, kT0}) + "\n";
  }

  FakeSystem system;
  std::ostringstream out;
  Console console = detail::ConsoleAccess::make(system, out);
  std::vector<int> items{1, 2, 3, 4};
};

TEST_F(ConsoleTrackTest, EachElementIsOneStepAndTheLoopsEndFinishesTheBar) {
  int sum = 0;
  for (const int item : console.track(items, counted())) sum += item;
  EXPECT_EQ(sum, 10);
  EXPECT_EQ(takeWritten(out), line(0, 4) + line(4, 4));

  // break: the element being worked on is not counted.
  for (const int item : console.track(items, counted())) {
    if (item == 2) break;
  }
  EXPECT_EQ(takeWritten(out), line(0, 4) + line(1, 4));

  // An exception: finished as it passes.
  EXPECT_THROW(
      {
        for (const int item : console.track(std::vector<int>{1, 2, 3}, counted())) {
          if (item == 3) throw std::runtime_error("item 3");
        }
      },
      std::runtime_error);
  EXPECT_EQ(takeWritten(out), line(0, 3) + line(2, 3));
}

TEST_F(ConsoleTrackTest, ARangeWithoutASizeIsASpinner) {
  auto tracked = console.track(Numbers(3));
  EXPECT_EQ(tracked.bar().pbStateMv().read().stProgress.progressTodo, kUnknownTotal);
  int sum = 0;
  for (const int n : tracked) sum += n;
  EXPECT_EQ(sum, 3);
  EXPECT_EQ(tracked.bar().pbStateMv().read().stProgress.progressDone, 3);
}

// Standard error into a string, as into a log file: no terminal, so the
// console that track makes writes plain lines, never "\r" redraws.
TEST(Track, WithoutAConsoleItCountsThroughOneOnStandardError) {
  std::ostringstream err;
  std::streambuf* const original = std::cerr.rdbuf(err.rdbuf());
  Style<> style = defStyle;
  style.styleWidth = ConstantWidth{20};
  std::int64_t seen = 0;
  for (const int item : track(std::vector<int>{0, 1, 2, 3, 4}, style, 0)) seen += item >= 0;
  std::cerr.rdbuf(original);
  EXPECT_EQ(seen, 5);
  // The first line and the complete one; finishing adds nothing.
  const auto line = [&](std::int64_t done) {
    return renderProgressBar(style, Progress<>{done, 5, {}}, Timing{});
  };
  EXPECT_EQ(err.str(), line(0) + "\n" + line(5) + "\n");
}

}  // namespace
}  // namespace tallyline::testing
