// The remaining standard types: optional, array, tuple, variant, the maps
// and sets, enumerations and durations. Exact bytes, round trips in every
// chunking, truncation, bad tags, repeated keys and count bombs.
#include <arraywire/containers.hpp>
#include <arraywire/std_sequences.hpp>
#include <serial/array.hpp>
#include <serial/duration.hpp>
#include <serial/enum.hpp>
#include <serial/optional.hpp>
#include <serial/tuple.hpp>
#include <serial/variant.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "codec_cases.hpp"

namespace {

using namespace arraywire_test;

// Pins the wire format of the standard types to literal bytes, then checks how reading them fails.
// The expectCodec cases pair a value with its exact bytes; the expectFailure cases pair a reader
// and an input with the failure and the offset it must report. Counts take 8 bytes and numbers are
// big-endian, which is what the expected offsets are added up from. The two enumerations differ in
// width and sign, so that both properties show in the bytes.
enum class Colour : std::uint8_t { red, green = 7 };
// The fixed underlying type sets the width to two bytes. Being unscoped, its enumerators are used
// below without a qualifier.
enum Level : std::int16_t { low = -2, high = 300 };

TEST(StandardTypes, OptionalIsATagByteThenTheValue) {
  // An absent value is the tag alone, with no filler for the missing int16, so the length depends
  // on the tag.
  expectCodec(std::optional<std::int16_t>(), {0});
  expectCodec(std::optional<std::int16_t>(-2), {1, 0xFF, 0xFE});
  expectCodec(std::optional<std::string>("a"),
              std::vector<int>{1} + count(1) + std::vector<int>{'a'});
  // The outer optional is present and holds an empty one: tag 1, then tag 0. An empty outer
  // optional would be the single byte 0.
  expectCodec(std::optional<std::optional<bool>>(std::optional<bool>()), {1, 0});
  expectCodec(std::vector<std::optional<std::uint8_t>>{std::nullopt, 9},
              count(2) + std::vector<int>{0, 1, 9});
}

// The length is part of the type, so writer and reader must agree on it; the bytes do not carry
// it.
TEST(StandardTypes, ArrayIsItsElementsWithoutACount) {
  expectCodec(std::array<std::uint16_t, 3>{1, 2, 0xFFFF}, {0, 1, 0, 2, 0xFF, 0xFF});
  // Values of no bytes are read inside others: GCC 12 warns, wrongly, that a
  // top-level read of one may use an uninitialised value when built with
  // sanitizers.
  expectCodec(std::vector<std::array<std::int32_t, 0>>(3), count(3));
  // The array adds no count, but each string still brings its own.
  expectCodec(std::array<std::string, 2>{"", "b"}, count(0) + count(1) + std::vector<int>{'b'});
  expectCodec(std::vector<std::array<std::int8_t, 2>>{{1, -1}, {2, 3}},
              count(2) + std::vector<int>{1, 0xFF, 2, 3});
}

TEST(StandardTypes, TupleIsItsComponentsInOrder) {
  EXPECT_TRUE(serial::encode(std::tuple<>()).empty());
  // The inner empty tuple adds nothing, which leaves the one byte of the int8.
  expectCodec(std::tuple<std::tuple<>, std::int8_t>(std::tuple<>(), std::int8_t{5}), {5});
  expectCodec(std::tuple<std::int8_t, std::string, bool>(-1, "hi", true),
              std::vector<int>{0xFF} + count(2) + std::vector<int>{'h', 'i', 1});
  // As a pair of the same components.
  EXPECT_EQ(serial::encode(std::tuple<std::int32_t, double>(5, 0.5)),
            serial::encode(std::pair<std::int32_t, double>(5, 0.5)));
  // The components are packed: 1 byte and 2 bytes make 3, with no padding between them.
  expectCodec(std::vector<std::tuple<std::uint8_t, std::uint16_t>>{{1, 2}},
              count(1) + std::vector<int>{1, 0, 2});
}

TEST(StandardTypes, VariantIsAnIndexByteThenTheAlternative) {
  using V = std::variant<std::int8_t, std::string>;
  // The first byte is the alternative's position in the type, counted from zero, so reordering the
  // alternatives changes the format.
  expectCodec(V(std::int8_t{-1}), {0, 0xFF});
  expectCodec(V("hi"), std::vector<int>{1} + count(2) + std::vector<int>{'h', 'i'});
  // Alternatives of one type are told apart by their index.
  expectCodec(std::variant<std::int16_t, std::int16_t>(std::in_place_index<1>, 7), {1, 0, 7});
  // Each element carries its own index: {0, 1} is the bool true and {1, 4} the uint8 4.
  expectCodec(std::vector<std::variant<bool, std::uint8_t>>{true, std::uint8_t{4}},
              count(2) + std::vector<int>{0, 1, 1, 4});
}

TEST(StandardTypes, MapsAndSetsAreCountedInTheirOrder) {
  // Entries are written in the map's iteration order, so "a" comes first although "b" was given
  // first.
  expectCodec(
      std::map<std::string, std::int16_t>{{"b", 2}, {"a", 1}},
      count(2) + count(1) + std::vector<int>{'a', 0, 1} + count(1) + std::vector<int>{'b', 0, 2});
  expectCodec(std::set<std::int16_t>{3, 1}, count(2) + std::vector<int>{0, 1, 0, 3});
  // Equal keys keep their order of insertion, hence 5 before 4 under key 1.
  expectCodec(std::multimap<std::int8_t, std::int8_t>{{1, 5}, {1, 4}, {0, 0}},
              count(3) + std::vector<int>{0, 0, 1, 5, 1, 4});
  expectCodec(std::multiset<std::int8_t>{2, 2}, count(2) + std::vector<int>{2, 2});
  // The unordered containers here hold one entry or equal ones, because their iteration order is
  // unspecified and would make the expected bytes depend on the library.
  expectCodec(std::unordered_map<std::int8_t, bool>{{3, true}}, count(1) + std::vector<int>{3, 1});
  // 258 is 1 * 256 + 2, so its bytes are 1 and 2.
  expectCodec(std::unordered_set<std::uint16_t>{258}, count(1) + std::vector<int>{1, 2});
  expectCodec(std::unordered_multimap<std::int8_t, std::int8_t>{{1, 2}, {1, 2}},
              count(2) + std::vector<int>{1, 2, 1, 2});
  expectCodec(std::unordered_multiset<std::int8_t>{4, 4}, count(2) + std::vector<int>{4, 4});
  expectCodec(std::map<std::int8_t, std::int8_t>(), count(0));
  // The same bytes as an array of pairs, read as either.
  const std::vector<std::pair<std::int8_t, std::int8_t>> pairs = {{1, 2}, {3, 4}};
  EXPECT_EQ(serial::encode(std::map<std::int8_t, std::int8_t>(pairs.begin(), pairs.end())),
            serial::encode(pairs));
}

TEST(StandardTypes, EnumerationsAndDurationsAreTheirNumbers) {
  expectCodec(Colour::green, {7});
  // An enumeration with a fixed underlying type can hold any value of that type, and reading does
  // not check for an enumerator.
  expectCodec(static_cast<Colour>(200), {200});  // a value without an enumerator reads back
  expectCodec(low, {0xFF, 0xFE});
  // 300 is 1 * 256 + 44.
  expectCodec(std::vector<Level>{high}, count(1) + std::vector<int>{1, 44});
  // Just the tick count is written, not the unit: a reader with another period would take 258 to
  // be a different length of time.
  expectCodec(std::chrono::milliseconds(258), {0, 0, 0, 0, 0, 0, 1, 2});
  expectCodec(std::chrono::duration<std::int16_t, std::ratio<60>>(-1), {0xFF, 0xFF});
  // 0.5 is 1.0 * 2^-1, so the biased exponent is 1022, or 3FE in hex, and the remaining bits are
  // zero.
  expectCodec(std::chrono::duration<double>(0.5), {0x3F, 0xE0, 0, 0, 0, 0, 0, 0});
}

TEST(StandardTypes, FixedWidthWhereEveryPartIs) {
  static_assert(serial::FixedWidthSerialize<std::tuple<std::int32_t, std::uint8_t>>);
  static_assert(serial::SerializeImpl<std::tuple<std::int32_t, std::uint8_t>>::fixedSize == 5);
  static_assert(serial::SerializeImpl<std::array<std::int16_t, 3>>::fixedSize == 6);
  static_assert(serial::FixedWidthSerialize<Colour>);
  static_assert(serial::FixedWidthSerialize<std::chrono::nanoseconds>);
  static_assert(serial::FixedWidthReader<decltype(serial::get<std::array<Level, 2>>())>);
  // Not fixed: a bool's byte can be invalid, and so can a tag.
  static_assert(!serial::FixedWidthSerialize<std::tuple<std::int32_t, bool>>);
  static_assert(!serial::FixedWidthSerialize<std::optional<std::int32_t>>);
  // A width of zero does not count as fixed, although it never varies.
  static_assert(!serial::FixedWidthSerialize<std::array<std::int32_t, 0>>);
  static_assert(!serial::FixedWidthSerialize<std::tuple<>>);
}

// A bad tag or index is reported at its own byte, not behind it. In the vector that is 8 for the
// count plus 2 for the first element, so 10. Indices count from zero, which makes 2 the first
// invalid one of two alternatives.
TEST(StandardTypes, BadTagsAndIndicesFailNamingThem) {
  expectFailure(serial::get<std::optional<std::int8_t>>(), bytesOf({2, 5}),
                {"Failed reading: optional: invalid tag 2", {}}, 0);
  expectFailure(serial::get<std::vector<std::optional<std::int8_t>>>(),
                bytesOf(count(2) + std::vector<int>{1, 5, 0xFF}),
                {"Failed reading: optional: invalid tag 255", {}}, 10);
  expectFailure(serial::get<std::variant<std::int8_t, bool>>(), bytesOf({2, 0}),
                {"Failed reading: variant: invalid index 2 of 2 alternatives", {}}, 0);
  expectFailure(serial::get<std::tuple<std::int8_t, std::variant<bool>>>(), bytesOf({1, 1, 0}),
                {"Failed reading: variant: invalid index 1 of 1 alternatives", {}}, 1);
  // An alternative's own failure is the read's.
  expectFailure(serial::get<std::variant<std::int8_t, bool>>(), bytesOf({1, 3}),
                {"Failed reading: bool: invalid byte 3", {}}, 1);
}

TEST(StandardTypes, RepeatedKeysFailUnlessTheContainerKeepsThem) {
  // Keys 1, 2 and 1 with different values: the key alone decides what is a repeat. Entry 2 is
  // reported once it has been read, at 8 + 3 * 2 = 14.
  const auto twice = bytesOf(count(3) + std::vector<int>{1, 0, 2, 0, 1, 9});
  expectFailure(serial::get<std::map<std::int8_t, std::int8_t>>(), twice,
                {"Failed reading: map: entry 2 repeats a key", {}}, 14);
  expectFailure(serial::get<std::unordered_map<std::int8_t, std::int8_t>>(), twice,
                {"Failed reading: map: entry 2 repeats a key", {}}, 14);
  // Labels hold whether the entries are at hand or arrive in pieces.
  expectFailure(
      serial::label("outer",
                    serial::label("tags", serial::get<std::map<std::int8_t, std::int8_t>>())),
      twice, {"Failed reading: map: entry 2 repeats a key", {"outer", "tags"}}, 14);
  // The same bytes are valid for a multimap, which keeps both entries under key 1.
  EXPECT_EQ(doneOf(serial::runGet(serial::get<std::multimap<std::int8_t, std::int8_t>>(), twice))
                .value.count(1),
            2u);
  // The value 5 twice as int16; the failure stands behind the second one, at 8 + 2 * 2 = 12.
  const auto repeated = bytesOf(count(2) + std::vector<int>{0, 5, 0, 5});
  expectFailure(serial::get<std::set<std::int16_t>>(), repeated,
                {"Failed reading: set: entry 1 repeats a key", {}}, 12);
  expectFailure(serial::get<std::unordered_set<std::int16_t>>(), repeated,
                {"Failed reading: set: entry 1 repeats a key", {}}, 12);
  EXPECT_EQ(doneOf(serial::runGet(serial::get<std::unordered_multiset<std::int16_t>>(), repeated))
                .value.size(),
            2u);
}

TEST(StandardTypes, CountBombsInNestedContainersFailOnTheMissingInput) {
  // Each container claims 2^62 entries and is followed by a few bytes.
  const std::vector<int> bomb = {0x40, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
  expectFailure(serial::get<std::map<std::int32_t, std::string>>(), bytesOf(bomb), kTooFewBytes, 8);
  expectFailure(serial::get<std::set<std::int64_t>>(), bytesOf(bomb), kTooFewBytes, 8);
  expectFailure(serial::get<std::optional<std::unordered_set<std::string>>>(),
                bytesOf(std::vector<int>{1} + bomb), kTooFewBytes, 9);
  // Elements of one byte use up the three bytes that are there, so the failure stands at the end
  // of the input: 8 + 1 + 8 + 3 = 20.
  expectFailure(serial::get<std::vector<std::tuple<std::int8_t, std::multiset<std::int8_t>>>>(),
                bytesOf(count(1) + std::vector<int>{7} + bomb), kTooFewBytes, 20);
  expectFailure(serial::get<std::variant<bool, std::map<std::int8_t, std::vector<std::int8_t>>>>(),
                bytesOf(std::vector<int>{1} + count(1) + std::vector<int>{5} + bomb), kTooFewBytes,
                21);
  // Entries that read no input are bounded as array elements are.
  expectFailure(serial::get<std::multiset<std::tuple<>>>(), bytesOf(bomb),
                {"Failed reading: genericGetVector: 4611686018427387904 elements that read no "
                 "input exceed the maximum of 1048576",
                 {}},
                8);
}

TEST(StandardTypes, CountLimitsHoldInsideEveryContainer) {
  // The limit is set once on the outermost reader and holds for the map and for the sets inside
  // it.
  const auto reader = serial::withCountLimit(
      2, serial::get<std::optional<std::map<std::int8_t, std::set<std::int8_t>>>>());
  // The map's count of 1 passes and the set's 3 does not. The offset, 1 + 8 + 1 = 10, is where
  // that count starts; no elements follow it, so the limit is applied before any are asked for.
  expectFailure(reader, bytesOf(std::vector<int>{1} + count(1) + std::vector<int>{4} + count(3)),
                {"Failed reading: element count 3 exceeds the limit of 2", {}}, 10);
  // A count equal to the limit is accepted.
  const auto fits = bytesOf(std::vector<int>{1} + count(1) + std::vector<int>{4} + count(2) +
                            std::vector<int>{1, 2});
  EXPECT_EQ(doneOf(serial::runGet(reader, fits)).value->at(4), (std::set<std::int8_t>{1, 2}));
}

}  // namespace
