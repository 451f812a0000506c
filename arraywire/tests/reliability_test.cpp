// Reads that must not fall over: a million elements of a caller's
// coroutine-only codec on a flat stack, whole and in chunks.
#include <arraywire/serialize.hpp>

#include <algorithm>
#include <cstdint>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "chunking.hpp"

namespace {

using namespace arraywire_test;

// A caller's record whose codec has only a coroutine read, of two int32.
struct Point {
  std::int32_t x;
  std::int32_t y;
  bool operator==(const Point&) const = default;
};

// Extremes of the stack addresses seen by the element reader. The starting values are reversed so
// that the first read replaces both.
std::uintptr_t lowestFrame = UINTPTR_MAX;
std::uintptr_t highestFrame = 0;

}  // namespace

template <>
struct serial::SerializeImpl<Point> {
  static void put(Builder& out, const Point& p) {
    serial::put(out, p.x);
    serial::put(out, p.y);
  }
  // With neither tryRead nor a fixed size, every element has to go through the coroutine.
  struct Reader {
    using value_type = Point;
    Task<Point> read(Input& in) const {
      // This is the machine stack on which the body runs, not the coroutine's own state. Reads
      // nested in one another would push it steadily lower.
      const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
      lowestFrame = std::min(lowestFrame, frame);
      highestFrame = std::max(highestFrame, frame);
      const std::int32_t x = co_await serial::read(in, serial::get<std::int32_t>());
      const std::int32_t y = co_await serial::read(in, serial::get<std::int32_t>());
      co_return Point{x, y};
    }
  };
  static Reader get() { return {}; }
};

namespace {

TEST(Reliability, MillionCoroutineElementsOnAFlatStack) {
  using Points = vec::boxed::Vector<Point>;
  std::vector<Point> points(1'000'000);
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i] = {static_cast<std::int32_t>(i), -static_cast<std::int32_t>(i)};
  }
  const serial::Bytes input = serial::encode(vec::fromRange<Points>(points));
  // No cuts means one piece. Offset 5 splits the count, while the others are multiples of 8 and
  // fall between elements.
  for (const std::vector<std::size_t>& cuts :
       {std::vector<std::size_t>{}, std::vector<std::size_t>{5, 1 << 20, 3 << 20, 6 << 20}}) {
    SCOPED_TRACE(cuts.size());
    // Each pass is measured alone, since the two may run at different stack depths.
    lowestFrame = UINTPTR_MAX;
    highestFrame = 0;
    const auto done = doneOf(runChunked(serial::get<Points>(), input, cuts));
    ASSERT_EQ(done.value.basicLength(), points.size());
    EXPECT_EQ(done.value.basicUnsafeIndexM(999'999), points.back());
    // Even 16 bytes of stack kept per element would spread a million reads over 16 MB.
    EXPECT_LT(highestFrame - lowestFrame, 4096u);
  }
}

}  // namespace
