// The caller's records, derived in one line each: their fields in order,
// nested, fixed-width where every field is, as elements of every array kind
// and of the standard containers.
#include <arraywire/containers.hpp>
#include <arraywire/serialize.hpp>
#include <serial/array.hpp>
#include <serial/fields.hpp>
#include <serial/optional.hpp>
#include <serial/variant.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "codec_cases.hpp"
#include "kinds.hpp"

namespace {

// Derives wire codecs for a handful of record types and checks the bytes they write, the values
// they read back and the failures they report. A record reaches the wire through serial::Fields,
// which runs each field's own codec in declaration order and puts nothing between them; Level has
// a codec written by hand instead. The codec specialisations stand outside the unnamed namespace
// and ahead of the tests, since they must be visible before a test first uses them. The tests then
// cover exact bytes, fixed widths, array kinds, standard containers, and lastly the offset and the
// path a failure carries.
struct Point {
  std::int32_t x;
  std::int32_t y;
  bool operator==(const Point&) const = default;
};

// Takes 17 bytes on the wire, 8 + 8 + 1. Padding the compiler may add after colour is never
// written.
struct Segment {
  Point from;
  Point to;
  std::uint8_t colour;
  bool operator==(const Segment&) const = default;
};

// Mixes fields whose length depends on their value, so a Route has no fixed width and its failures
// can arise at different depths.
struct Route {
  std::string name;
  std::optional<Point> start;
  std::vector<Segment> legs;
  // The int8 comes first, so a default Route holds index 0 with the value 0, written as two zero
  // bytes.
  std::variant<std::int8_t, std::string> tag;
  std::map<std::string, std::int16_t> counts;
  bool operator==(const Route&) const = default;
};

// Writes no bytes at all, which makes it the edge case for counted containers: nothing but the
// count shows that elements exist.
struct Empty {
  bool operator==(const Empty&) const = default;
};

// 64 fields: the most the derivation takes.
struct Wide {
  std::uint8_t f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18,
      f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
      f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56,
      f57, f58, f59, f60, f61, f62, f63;
  bool operator==(const Wide&) const = default;
};

// Not an aggregate: its representation is written by hand.
class Reading {
 public:
  Reading() = default;
  Reading(std::int16_t sensor, std::string unit) : sensor_(sensor), unit_(std::move(unit)) {}
  std::int16_t sensor() const { return sensor_; }
  const std::string& unit() const { return unit_; }
  bool operator==(const Reading&) const = default;

 private:
  std::int16_t sensor_ = 0;
  std::string unit_;
};

// No default constructor: containers and records take it as it is read.
class Level {
 public:
  explicit Level(std::int8_t value) : value_(value) {}
  std::int8_t value() const { return value_; }
  bool operator==(const Level&) const = default;

 private:
  std::int8_t value_;
};

// An aggregate that cannot be default constructed, because Level cannot. A reader has to have both
// field values before it can make the Gauge.
struct Gauge {
  Level level;
  std::string unit;
  bool operator==(const Gauge&) const = default;
};

// Has no operator==, so it suits the failure tests, which compare failures, and not a round trip
// that compares values.
struct Tagged {
  std::string name;
  std::map<std::string, std::int32_t> tags;
};

// Puts a record inside a record and optionals inside an array, so that failure paths such as
// Outer.inner.tags and Outer.pair[1] can be produced.
struct Outer {
  std::int8_t id;
  Tagged inner;
  std::array<std::optional<std::int8_t>, 2> pair;
};

}  // namespace

// The nesting is type, then constructor, then a product of two fields, each M1 layer adding only
// metadata. The last number in FieldMeta is the field's position, and the K1 types must match what
// the constructor takes.
template <>
struct generics::Generic<Reading> {
  using Rep = M1<DataMeta<Reading>,
                 M1<ConsMeta<Reading, 0>, Prod1<M1<FieldMeta<Reading, 0, 0>, K1<std::int16_t>>,
                                                M1<FieldMeta<Reading, 0, 1>, K1<std::string>>>>>;
  // The braces follow the nesting of Rep, one pair for each wrapper, so a change to Rep changes
  // the count of braces here.
  static Rep from(const Reading& r) { return {{{{{r.sensor()}}, {{r.unit()}}}}}; }
  static Reading to(const Rep& rep) {
    // Two unM1 steps peel off the type and constructor layers. Each field then needs one more unM1
    // and a unK1 to reach its value.
    const auto& fields = rep.unM1.unM1;
    return {fields.first.unM1.unK1, fields.second.unM1.unK1};
  }
};

// The order of these specialisations matters: Point precedes Segment, Segment precedes Route,
// Level precedes Gauge and Tagged precedes Outer. Using Fields<Segment> as a base instantiates it
// on the spot, and a codec must not be specialised after something has already instantiated it.
template <>
struct serial::SerializeImpl<Point> : serial::Fields<Point> {};
template <>
struct serial::SerializeImpl<Segment> : serial::Fields<Segment> {};
template <>
struct serial::SerializeImpl<Route> : serial::Fields<Route> {};
template <>
struct serial::SerializeImpl<Empty> : serial::Fields<Empty> {};
template <>
struct serial::SerializeImpl<Wide> : serial::Fields<Wide> {};
template <>
struct serial::SerializeImpl<Reading> : serial::Fields<Reading> {};
template <>
struct serial::SerializeImpl<Tagged> : serial::Fields<Tagged> {};
// Written by hand as Level is no aggregate and keeps its value private. The wire form is that of
// its int8.
template <>
struct serial::SerializeImpl<Level> {
  static void put(Builder& out, const Level& l) { serial::put(out, l.value()); }
  struct Reader {
    using value_type = Level;
    // One byte, the int8 that put writes; the two have to change together.
    static constexpr std::size_t minSize = 1;
    // Returning an optional lets the reader report that no int8 could be read without having to
    // make up a Level, which has no default state.
    std::optional<Level> tryRead(Input& in) const {
      const auto x = serial::get<std::int8_t>().tryRead(in);
      if (!x) return std::nullopt;
      return Level(*x);
    }
    // The suspending counterpart of tryRead: it awaits the int8 and builds the Level once the
    // value is there. Both paths must accept the same bytes, or a value would read differently in
    // chunks than whole.
    Task<Level> read(Input& in) const {
      co_return Level(co_await serial::read(in, serial::get<std::int8_t>()));
    }
  };
  static Reader get() { return {}; }
};
template <>
struct serial::SerializeImpl<Gauge> : serial::Fields<Gauge> {};
template <>
struct serial::SerializeImpl<Outer> : serial::Fields<Outer> {};

// Points as primitive and unboxed elements too, as a caller would declare them.
template <>
struct vec::PrimImpl<Point> {
  // This is the element's size in memory, used as the stride inside a block. It is separate from
  // the wire format, whose width comes from SerializeImpl.
  static constexpr std::size_t sizeOf = sizeof(Point);
  static Point indexByteArray(const std::byte* block, std::size_t i) noexcept {
    Point p;
    // Copying bytes asks nothing of the block's alignment and is valid because Point is trivially
    // copyable. Element 2 starts at byte 2 * 8 = 16.
    std::memcpy(&p, block + i * sizeOf, sizeOf);
    return p;
  }
  static void writeByteArray(std::byte* block, std::size_t i, const Point& p) noexcept {
    std::memcpy(block + i * sizeOf, &p, sizeOf);
  }
};
template <>
struct vec::UnboxImpl<Point> {
  using Vector = vec::storable::Vector<Point>;
  using MVector = vec::storable::MVector<Point>;
};

namespace {

using namespace arraywire_test;

// Point{1, -2} as two big-endian int32 values: 1 is 00 00 00 01 and -2 is FF FF FF FE in two's
// complement.
const std::vector<int> kPointBytes = {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE};

TEST(Records, FieldsInDeclarationOrderEachThroughItsCodec) {
  expectCodec(Point{1, -2}, kPointBytes);
  expectCodec(Segment{{1, -2}, {0, 3}, 9},
              kPointBytes + std::vector<int>{0, 0, 0, 0, 0, 0, 0, 3, 9});
  const Route route{"r", Point{1, -2}, {{{1, 2}, {3, 4}, 5}}, "t", {{"k", 7}}};
  // The expected bytes are the encodings of the single fields joined in declaration order, so a
  // reordered field or an extra byte between fields would fail the comparison.
  expectCodec(route, bytesOfValue(route.name) + bytesOfValue(route.start) +
                         bytesOfValue(route.legs) + bytesOfValue(route.tag) +
                         bytesOfValue(route.counts));
  // A default Route is an empty name of 8 bytes, an absent start of 1, no legs in 8, index 0 with
  // int8 0 in 2, and no counts in 8: 27 bytes in total.
  expectCodec(Route{}, bytesOfValue(std::string()) + std::vector<int>{0} +
                           bytesOfValue(std::vector<Segment>()) + std::vector<int>{0, 0} +
                           bytesOfValue(std::map<std::string, std::int16_t>()));
  EXPECT_TRUE(serial::encode(Empty{}).empty());  // read inside others, as in std_types_test
  // Two elements of no bytes leave just the count of 2.
  expectCodec(std::vector<Empty>(2), {0, 0, 0, 0, 0, 0, 0, 2});
  expectCodec(Reading(-1, "C"), std::vector<int>{0xFF, 0xFF} + bytesOfValue(std::string("C")));
  // The lambda receives each field's index as a type, so f0 becomes 0 and f63 becomes 63. A
  // skipped or swapped field then shows up as a wrong number in the counting sequence.
  const Wide wide = generics::Generic<Wide>::construct(
      [](auto i) { return static_cast<std::uint8_t>(decltype(i)::value); });
  std::vector<int> counting;
  for (int i = 0; i < 64; ++i) counting.push_back(i);
  expectCodec(wide, counting);
}

TEST(Records, FixedWidthWhereEveryFieldIs) {
  static_assert(serial::FixedWidthSerialize<Point> && serial::SerializeImpl<Point>::fixedSize == 8);
  // 17 is the sum of the field widths, 4 * 4 + 1, whatever sizeof(Segment) is.
  static_assert(serial::SerializeImpl<Segment>::fixedSize == 17);
  static_assert(serial::SerializeImpl<Wide>::fixedSize == 64);
  static_assert(serial::FixedWidthReader<decltype(serial::get<Segment>())>);
  static_assert(serial::FixedWidthSerialize<std::array<Point, 3>>);
  static_assert(!serial::FixedWidthSerialize<Route>);
  // Having the same size for every value is not enough: a record of zero bytes does not count as
  // fixed width.
  static_assert(!serial::FixedWidthSerialize<Empty>);
  static_assert(!serial::FixedWidthSerialize<Reading>);
  static_assert(serial::FastReader<decltype(serial::get<Route>())>);
  std::uint8_t out[8];
  // encode is handed a bare pointer and no length, so the buffer must already have room for
  // fixedSize bytes, here 8.
  serial::SerializeImpl<Point>::encode(reinterpret_cast<std::byte*>(out), Point{1, -2});
  EXPECT_EQ(std::vector<int>(out, out + 8), kPointBytes);
  // The parentheses around Point{1, -2} keep the preprocessor from splitting the macro's argument
  // at the comma inside the braces.
  EXPECT_EQ(serial::get<Point>().decode(reinterpret_cast<const std::byte*>(out)), (Point{1, -2}));
}

template <class V>
class RecordArrays : public ::testing::Test {};
// Instantiates the suite once for each array type over Point; TypeParam names the one under test.
TYPED_TEST_SUITE(RecordArrays, AllKinds<Point>);

TYPED_TEST(RecordArrays, EveryKindWritesAndReadsTheVectorsBytes) {
  const std::vector<Point> points = {{1, -2}, {3, 4}, {-5, 6}};
  const auto array = vec::fromRange<TypeParam>(points);
  const std::vector<int> bytes = bytesOfValue(points);
  // Elements {3, 4} and {-5, 6}, where -5 is FF FF FF FB. The count of 3 and the first element's
  // bytes are put in front below.
  const std::vector<int> others = {0, 0, 0, 3, 0, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xFB, 0, 0, 0, 6};
  EXPECT_EQ(bytes, std::vector<int>({0, 0, 0, 0, 0, 0, 0, 3}) + kPointBytes + others);
  expectCodec(array, bytes);
  // Reads the array's bytes as a std::vector, which shows that the element layout does not depend
  // on the container that wrote it.
  const auto asVector =
      doneOf(serial::runGet(serial::get<std::vector<Point>>(), serial::encode(array)));
  EXPECT_EQ(asVector.value, points);
}

TEST(Records, ElementsAndFieldsOfTheStandardContainers) {
  expectCodec(std::array<Point, 2>{Point{1, -2}, Point{0, 0}},
              kPointBytes + std::vector<int>(8, 0));
  // 1 tag byte, two Points of 8 and the colour make 18 bytes.
  expectCodec(std::optional<Segment>(Segment{{1, -2}, {1, -2}, 0}),
              std::vector<int>{1} + kPointBytes + kPointBytes + std::vector<int>{0});
  expectCodec(std::map<std::int8_t, Point>{{3, {1, -2}}},
              std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 3} + kPointBytes);
  // The two routes differ in which parts they fill: an absent and a present start, no legs and
  // two, the int8 and the string alternative. The int8 is spelled out because a plain int would
  // narrow and not convert to the variant.
  const std::vector<Route> routes = {Route{"a", std::nullopt, {}, std::int8_t{1}, {}},
                                     Route{"b", Point{}, {Segment{}, Segment{}}, "x", {{"", 0}}}};
  expectCodec(routes, bytesOfValue(routes));
  expectCodec(vec::boxed::Vector<Reading>{Reading(1, "V"), Reading(2, "")},
              bytesOfValue(std::vector<Reading>{Reading(1, "V"), Reading(2, "")}));
}

TEST(Records, ElementsAndFieldsWithoutADefaultConstructor) {
  // The reader cannot size the vector first and fill it later, since that needs a default
  // constructor; each Level has to be made from the byte read for it.
  expectCodec(std::vector<Level>{Level(1), Level(-1)},
              std::vector<int>{0, 0, 0, 0, 0, 0, 0, 2, 1, 0xFF});
  expectCodec(std::map<std::int8_t, Level>{{2, Level(3)}},
              std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
  expectCodec(std::vector<Gauge>{{Level(4), "m"}},
              std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 4} + bytesOfValue(std::string("m")));
}

// The offsets follow from the bytes in front. Tag 2 stands at 8, behind the empty name's count,
// and the offset names the tag itself. The huge leg count fails at 9 + 8, just behind the count.
// The exceeded limit is reported at 18, where the count of legs begins; the outer count of 1
// passes, so the limit itself is still allowed.
TEST(Records, FailuresInsideARecordAreThoseOfItsFields) {
  // Route: name "", start with tag 2.
  expectFailure(serial::get<Route>(), bytesOf(bytesOfValue(std::string()) + std::vector<int>{2}),
                {"Failed reading: optional: invalid tag 2", {}}, 8);
  // A leg count of 2^62 with a few bytes behind it.
  expectFailure(
      serial::get<Route>(),
      bytesOf(bytesOfValue(std::string()) + std::vector<int>{0, 0x40, 0, 0, 0, 0, 0, 0, 0, 1, 2}),
      kTooFewBytes, 9 + 8);
  // The limit holds for the vectors inside the records of a vector.
  expectFailure(serial::withCountLimit(1, serial::get<std::vector<Route>>()),
                bytesOf(std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1} + bytesOfValue(std::string("n")) +
                        std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 2}),
                {"Failed reading: element count 2 exceeds the limit of 1", {}}, 8 + 9 + 1);
}

// Where a failure stood: the outermost record, then each field and index
// down to the step that failed; whole and in every cutting alike.
TEST(RecordFailures, SayWhereInTheValueTheyStood) {
  const std::vector<int> aName = bytesOfValue(std::string("a"));
  // Announces two legs but supplies 17 bytes for the first and a single byte for the second.
  const std::vector<int> oneLeg = std::vector<int>{0, 0, 0, 0, 0, 0, 0, 2} +
                                  bytesOfValue(Segment{{1, 2}, {3, 4}, 5}) + std::vector<int>{1};
  // A complete Route of 9 + 1 + 8 + 10 + 8 = 36 bytes, used as element 0 so that the failure falls
  // in element 1.
  const std::vector<int> route = bytesOfValue(Route{"r", std::nullopt, {}, "t", {}});
  // Tagged{"a", {"k": 1}}, then a second entry that repeats "k".
  const std::vector<int> repeated = aName + std::vector<int>{0, 0, 0, 0, 0, 0, 0, 2} +
                                    bytesOfValue(std::pair<std::string, std::int32_t>("k", 1)) +
                                    bytesOfValue(std::pair<std::string, std::int32_t>("k", 2));
  // 18 bytes: the id, then a Tagged with a one-letter name and no tags. What follows is read as
  // Outer's pair.
  const std::vector<int> outerStart = std::vector<int>{7} + bytesOfValue(Tagged{"b", {}});
  expectFailureIn(serial::get<Route>(), bytesOf(aName + std::vector<int>{2}),
                  {"Failed reading: optional: invalid tag 2", {}, 9, "Route.start"});
  // Element 1 of the legs is one byte of a fixed-width Segment.
  expectFailureIn(
      serial::get<std::vector<Route>>(),
      bytesOf(std::vector<int>{0, 0, 0, 0, 0, 0, 0, 2} + route + aName + std::vector<int>{0} +
              oneLeg),
      {"too few bytes", {"demandInput"}, 8 + route.size() + 9 + 1 + 8 + 17, "Route[1].legs[1]"});
  // The offset lies behind the second entry, at 8 + 43 = 51, as a repeated key is reported after
  // the entry has been read whole.
  expectFailureIn(
      serial::get<std::vector<Tagged>>(),
      bytesOf(std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1} + repeated),
      {"Failed reading: map: entry 1 repeats a key", {}, 8 + repeated.size(), "Tagged[0].tags"});
  // Records within records, and an std::array's elements.
  expectFailureIn(
      serial::get<Outer>(), bytesOf(outerStart + std::vector<int>{1, 3, 9}),
      {"Failed reading: optional: invalid tag 9", {}, outerStart.size() + 2, "Outer.pair[1]"});
  // The path gains a step for each record entered, while the offset keeps counting from the start
  // of the input: 1 for the id plus 43.
  expectFailureIn(
      serial::get<Outer>(), bytesOf(std::vector<int>{7} + repeated),
      {"Failed reading: map: entry 1 repeats a key", {}, 1 + repeated.size(), "Outer.inner.tags"});
  // The fields of a hand-written representation go by their positions; a
  // string is one place, not one per byte.
  expectFailureIn(serial::get<Reading>(), bytesOf({0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 'C'}),
                  {"too few bytes", {"demandInput"}, 11, "Reading.1"});
  // Labels and count limits keep their own parts of the failure.
  expectFailureIn(
      serial::label("routes", serial::withCountLimit(1, serial::get<std::vector<Route>>())),
      bytesOf(std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1} + aName + std::vector<int>{0} + oneLeg),
      {"Failed reading: element count 2 exceeds the limit of 1",
       {"routes"},
       8 + 9 + 1,
       "Route[0].legs"});
}

// Failures outside any record's fields name no place, as before.
TEST(RecordFailures, ArraysAloneNameNoPlace) {
  expectFailureIn(serial::get<std::vector<std::optional<std::int8_t>>>(),
                  bytesOf({0, 0, 0, 0, 0, 0, 0, 2, 1, 5, 3}),
                  {"Failed reading: optional: invalid tag 3", {}, 10, ""});
  // Two of the Point's 8 bytes are there. The failure stands at 8, where the Point starts, and no
  // field of it is named because a fixed-width element is read as one unit.
  expectFailureIn(serial::get<std::vector<Point>>(), bytesOf({0, 0, 0, 0, 0, 0, 0, 1, 0, 0}),
                  {"too few bytes", {"demandInput"}, 8, ""});
}

TEST(RecordFailures, PrintWhereTheyStood) {
  // The parts are the message, the labels, the byte offset and the path.
  const serial::Fail fail{"too few bytes", {"demandInput"}, 42, "Route[1].legs[1]"};
  EXPECT_EQ(serial::to_string(fail), "too few bytes [demandInput] in Route[1].legs[1] at byte 42");
  // Without labels the square brackets are left out altogether.
  EXPECT_EQ(serial::to_string(serial::Fail{"Failed reading: x", {}, 3, "Route.start"}),
            "Failed reading: x in Route.start at byte 3");
}

}  // namespace
