// Records that gain fields: the growable form (a length before the fields)
// read by programs older and newer than the writer, and the versioned form
// (a version before the fields) upgraded from every older layout. Whole and
// in every chunking, with their failures and count limits.
#include <arraywire/std_sequences.hpp>
#include <serial/growable.hpp>
#include <serial/optional.hpp>
#include <serial/versioned.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec_cases.hpp"

namespace {

// What an older program knows of the record, and what a newer one added.
struct Station {
  std::string name;
  std::int32_t count;
  bool operator==(const Station&) const = default;
};

struct StationV2 {
  std::string name;
  std::int32_t count;
  std::vector<std::int16_t> readings;
  std::int8_t unit = 7;
  bool operator==(const StationV2&) const = default;
};

// Growable records inside a growable record.
struct Network {
  Station hub;
  std::vector<StationV2> stations;
  bool operator==(const Network&) const = default;
};

// Three layouts of one record, oldest first.
struct PointV1 {
  std::int32_t x;
  bool operator==(const PointV1&) const = default;
};

struct PointV2 {
  std::int32_t x;
  std::int32_t y;
  bool operator==(const PointV2&) const = default;
};

struct Point {
  std::int32_t x;
  std::int32_t y;
  std::optional<std::string> label;
  bool operator==(const Point&) const = default;
};

PointV2 upgrade(PointV1 old) { return {old.x, -old.x}; }
Point upgrade(PointV2 old) { return {old.x, old.y, std::nullopt}; }

}  // namespace

template <>
struct serial::SerializeImpl<Station> : serial::Growable<Station> {};
template <>
struct serial::SerializeImpl<StationV2> : serial::Growable<StationV2> {};
template <>
struct serial::SerializeImpl<Network> : serial::Growable<Network> {};
template <>
struct serial::SerializeImpl<Point> : serial::Versioned<Point, PointV1, PointV2> {};

namespace {

using namespace arraywire_test;

// `input` reads as `expected` through `reader`, whole (leaving `rest`) and
// in every chunking.
template <class R, class T>
void expectReads(const R& reader, const std::vector<int>& input, const T& expected,
                 const std::vector<int>& rest = {}) {
  const auto whole = doneOf(serial::runGet(reader, bytesOf(input)));
  EXPECT_EQ(whole.value, expected);
  EXPECT_EQ(toInts(whole.rest), rest);
  for (const auto& cuts : everyChunking(input.size())) {
    ASSERT_EQ(doneOf(runChunked(reader, bytesOf(input), cuts)).value, expected)
        << "cut at " << ::testing::PrintToString(cuts);
  }
}

TEST(Growable, TheLengthOfTheFieldsThenTheFields) {
  const std::vector<int> fields = bytesOfValue(std::string("ab")) + std::vector<int>{0, 0, 1, 2};
  expectCodec(Station{"ab", 0x102}, count(14) + fields);
  expectCodec(StationV2{"", -1, {3}, 0}, count(8 + 4 + 10 + 1) + bytesOfValue(std::string()) +
                                             std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF} + count(1) +
                                             std::vector<int>{0, 3, 0});
  expectCodec(std::vector<Network>{{{"h", 1}, {{"s", 2, {}, 1}}}, {}},
              bytesOfValue(std::vector<Network>{{{"h", 1}, {{"s", 2, {}, 1}}}, {}}));
}

TEST(Growable, ANewerProgramReadsTheOlderBytes) {
  // The fields it added keep their value-initialised values.
  expectReads(serial::get<StationV2>(), bytesOfValue(Station{"old", 5}),
              StationV2{"old", 5, {}, 7});
  expectReads(serial::get<std::vector<StationV2>>(),
              bytesOfValue(std::vector<Station>{{"a", 1}, {"b", 2}}),
              std::vector<StationV2>{{"a", 1, {}, 7}, {"b", 2, {}, 7}});
}

TEST(Growable, AnOlderProgramSkipsWhatItDoesNotKnow) {
  const std::vector<int> newer = bytesOfValue(StationV2{"new", 9, {1, 2, 3}, 2});
  expectReads(serial::get<Station>(), newer + std::vector<int>{0xAB}, Station{"new", 9}, {0xAB});
  expectReads(serial::get<std::vector<Station>>(),
              bytesOfValue(std::vector<StationV2>{{"a", 1, {4}, 0}, {"b", 2, {}, 1}}),
              std::vector<Station>{{"a", 1}, {"b", 2}});
}

TEST(Growable, FailuresInsideTheFieldsStandWhereTheBytesRanOut) {
  // A length of 10 cuts the name's count (8) and its 4 bytes.
  expectFailureIn(serial::get<Station>(),
                  bytesOf(count(10) + bytesOfValue(std::string("abcd")) + std::vector<int>{0, 0}),
                  {"too few bytes", {"demandInput"}, 18, "Station.name"});
  expectFailureIn(serial::get<Station>(), bytesOf(std::vector<int>(8, 0xFF)),
                  {"Failed reading: growable: negative length -1", {}, 0, ""});
  // A length beyond the input waits for bytes that never come.
  expectFailureIn(serial::get<Station>(),
                  bytesOf(std::vector<int>{0x40, 0, 0, 0, 0, 0, 0, 0} + count(1)),
                  {"too few bytes", {"demandInput"}, 8, ""});
  // Nested: the offset is the outer input's; the place runs through both.
  const std::vector<int> hub = bytesOfValue(Station{"h", 1});
  const std::vector<int> badStation =
      count(9) + bytesOfValue(std::string()) + std::vector<int>{0};  // its count cut after one byte
  expectFailureIn(
      serial::get<Network>(),
      bytesOf(count(static_cast<int>(hub.size() + 8 + badStation.size())) + hub + count(1) +
              badStation),
      {"too few bytes", {"demandInput"}, 8 + hub.size() + 8 + 8 + 8, "Network.stations[0].count"});
}

TEST(Growable, CountLimitsHoldInsideTheFields) {
  const std::vector<int> bytes = bytesOfValue(StationV2{"s", 1, {1, 2, 3}, 0});
  expectFailureIn(serial::withCountLimit(2, serial::get<StationV2>()), bytesOf(bytes),
                  {"Failed reading: element count 3 exceeds the limit of 2",
                   {},
                   8 + 9 + 4,
                   "StationV2.readings"});
  expectReads(serial::withCountLimit(3, serial::get<StationV2>()), bytes,
              StationV2{"s", 1, {1, 2, 3}, 0});
}

TEST(Versioned, TheVersionThenTheFields) {
  expectCodec(Point{1, -2, "p"},
              std::vector<int>{0, 0, 0, 3, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE, 1} +
                  bytesOfValue(std::string("p")));
}

TEST(Versioned, OlderLayoutsGoThroughEveryUpgradeAfterThem) {
  expectReads(serial::get<Point>(), {0, 0, 0, 1, 0, 0, 0, 5}, Point{5, -5, std::nullopt});
  expectReads(serial::get<Point>(), {0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 6},
              Point{5, 6, std::nullopt});
  expectReads(serial::get<std::vector<Point>>(),
              count(2) + std::vector<int>{0, 0, 0, 1, 0, 0, 0, 5} + bytesOfValue(Point{1, 2, "q"}),
              std::vector<Point>{{5, -5, std::nullopt}, {1, 2, "q"}});
}

TEST(Versioned, AnUnknownVersionFails) {
  for (const int version : {0, 4}) {
    SCOPED_TRACE(version);
    expectFailure(
        serial::get<Point>(), bytesOf({0, 0, 0, version, 0, 0, 0, 5}),
        {"Failed reading: Point: unknown version " + std::to_string(version) + " (reads 1 to 3)",
         {}},
        0);
  }
  // A failure inside a layout names its field.
  expectFailureIn(serial::get<Point>(), bytesOf({0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2, 9}),
                  {"Failed reading: optional: invalid tag 9", {}, 12, "Point.label"});
}

}  // namespace
