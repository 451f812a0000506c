// Reads that must not fall over: a million elements of a caller's
// coroutine-only codec on a flat stack, and counts that no input bounds.
#include <arraywire/serialize.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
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

std::uintptr_t lowestFrame = UINTPTR_MAX;
std::uintptr_t highestFrame = 0;

}  // namespace

template <>
struct serial::SerializeImpl<Point> {
  static void put(Builder& out, const Point& p) {
    serial::put(out, p.x);
    serial::put(out, p.y);
  }
  struct Reader {
    using value_type = Point;
    Task<Point> read(Input& in) const {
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
  for (const std::vector<std::size_t>& cuts :
       {std::vector<std::size_t>{}, std::vector<std::size_t>{5, 1 << 20, 3 << 20, 6 << 20}}) {
    SCOPED_TRACE(cuts.size());
    lowestFrame = UINTPTR_MAX;
    highestFrame = 0;
    const auto done = doneOf(runChunked(serial::get<Points>(), input, cuts));
    ASSERT_EQ(done.value.basicLength(), points.size());
    EXPECT_EQ(done.value.basicUnsafeIndexM(999'999), points.back());
    EXPECT_LT(highestFrame - lowestFrame, 4096u);
  }
}

// Element readers that take no input, with and without a fast path.
struct Sevens {
  using value_type = std::int32_t;
  std::optional<std::int32_t> tryRead(serial::Input&) const { return 7; }
  serial::Task<std::int32_t> read(serial::Input&) const { co_return 7; }
};
struct SlowSevens {
  using value_type = std::int32_t;
  serial::Task<std::int32_t> read(serial::Input&) const { co_return 7; }
};

serial::Bytes countBytes(std::uint64_t count) {
  serial::Builder out;
  serial::put(out, static_cast<std::int64_t>(count));
  return out.toBytes();
}

template <class V, class R>
void expectCountLimitedWithoutInput(R reader) {
  const std::string tooMany =
      "Failed reading: genericGetVector: 1099511627776 elements that read "
      "no input exceed the maximum of 1048576";
  const auto reading = arraywire::genericGetVectorWith<V>(reader);
  const auto fail = failureOf(serial::runGet(reading, countBytes(std::uint64_t{1} << 40)));
  EXPECT_EQ(fail, (serial::Fail{tooMany, {}}));
  EXPECT_EQ(fail.offset, 8u);
  EXPECT_EQ(
      failureOf(serial::runGet(reading, countBytes(arraywire::kMaxCountWithoutInput + 1))).message,
      "Failed reading: genericGetVector: 1048577 elements that read no input exceed the "
      "maximum of 1048576");
  const auto most = doneOf(serial::runGet(reading, countBytes(arraywire::kMaxCountWithoutInput)));
  EXPECT_EQ(most.value.basicLength(), arraywire::kMaxCountWithoutInput);
  EXPECT_EQ(most.value.basicUnsafeIndexM(arraywire::kMaxCountWithoutInput - 1), 7);
}

TEST(Reliability, ElementsOfNoInputHaveAMaximumCount) {
  expectCountLimitedWithoutInput<vec::boxed::Vector<std::int32_t>>(Sevens{});
  expectCountLimitedWithoutInput<vec::storable::Vector<std::int32_t>>(Sevens{});
  expectCountLimitedWithoutInput<vec::unboxed::Vector<std::int32_t>>(SlowSevens{});
  expectCountLimitedWithoutInput<vec::primitive::Vector<std::int32_t>>(SlowSevens{});
}

}  // namespace
