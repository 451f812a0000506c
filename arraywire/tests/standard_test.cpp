// std::vector and std::string in the array wire format: the same bytes as
// the array kinds, readable across them, whole or in chunks.
#include <arraywire/serialize.hpp>

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "chunking.hpp"

namespace {

using namespace arraywire_test;

template <class T>
serial::Bytes encodeValue(const T& value) {
  return build([&](serial::Builder& out) { serial::put(out, value); });
}

// Decodes whole, then cut at every offset, and checks both give `expected`.
template <class T>
void expectReadsBack(const serial::Bytes& bytes, const T& expected) {
  // The target type is T, whatever type wrote the bytes, so callers can pass the encoding of
  // another container.
  const auto whole = doneOf(serial::runGet(serial::get<T>(), bytes));
  EXPECT_EQ(whole.value, expected);
  EXPECT_TRUE(whole.rest.empty());
  // Both ends are included, so the cut also falls before the first byte and after the last.
  // Decoding size + 1 times makes the cost quadratic, so keep the inputs small.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    const auto split = doneOf(runChunked(serial::get<T>(), bytes, {cut}));
    ASSERT_EQ(split.value, expected) << "cut at " << cut;
  }
}

TEST(StandardContainers, VectorHasTheStorableKindsBytesBothWays) {
  const std::vector<std::int32_t> values = {1, 2, 3};
  const auto fromVector = encodeValue(values);
  const auto fromStorable =
      encodeValue(vec::fromRange<vec::storable::Vector<std::int32_t>>(values));
  // The literal bytes anchor the comparison below, which alone would pass if both encoders were
  // wrong in the same way.
  EXPECT_EQ(toInts(fromVector),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}));
  EXPECT_EQ(fromVector, fromStorable);
  expectReadsBack(fromStorable, values);
  const auto asStorable =
      doneOf(serial::runGet(serial::get<vec::storable::Vector<std::int32_t>>(), fromVector));
  EXPECT_EQ(vec::toStdVector(asStorable.value), values);
}

TEST(StandardContainers, StringIsTheCountThenItsBytes) {
  EXPECT_EQ(toInts(encodeValue(std::string("hi"))),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 2, 'h', 'i'}));
  EXPECT_EQ(toInts(encodeValue(std::string())), std::vector<int>(8, 0));
  std::string text(20000, 'x');
  // Because 7 is odd, i * 7 runs through all 256 byte values, zero and those above 127 included,
  // before repeating.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7);
  const auto bytes = encodeValue(text);
  // Both sides hold the same characters, so a string needs no format of its own.
  EXPECT_EQ(bytes, encodeValue(std::vector<char>(text.begin(), text.end())));
  // The explicit length keeps the leading NUL, which would otherwise end the literal at once.
  expectReadsBack(encodeValue(std::string("\0a\xff", 3)), std::string("\0a\xff", 3));
  const auto whole = doneOf(serial::runGet(serial::get<std::string>(), bytes));
  EXPECT_EQ(whole.value, text);
  // Offset 3 splits the count, and 4000 and 4001 enclose a chunk of a single byte. A cut at every
  // offset would be too slow for 20008 bytes.
  const auto split = doneOf(runChunked(serial::get<std::string>(), bytes, {3, 4000, 4001, 9000}));
  EXPECT_EQ(split.value, text);
}

// The library's compiled copies are what put and the drivers of these types
// run; they must be taken (else every unit compiles its own) and agree with
// the codec compiled here, whole and cut into chunks.
template <class... Vs>
void expectCompiledAgreeWithInline() {
  (
      [] {
        using V = Vs;
        using R = decltype(serial::get<V>());
        static_assert(serial::detail::CompiledPut<V> && serial::detail::CompiledRead<R>);
        using E = typename V::value_type;
        const V value = {std::numeric_limits<E>::min(), E(1), std::numeric_limits<E>::max()};
        serial::Builder inline_;
        serial::SerializeImpl<V>::put(inline_, value);
        EXPECT_EQ(encodeValue(value), inline_.toBytes());
        const auto whole = doneOf(serial::Machine<V, R>::run(serial::get<V>(), inline_.toBytes()));
        EXPECT_EQ(whole.value, value);
        expectReadsBack(inline_.toBytes(), value);
      }(),
      ...);
}

TEST(StandardContainers, CommonVectorsRunTheLibrarysCompiledCodec) {
  expectCompiledAgreeWithInline<
      std::string, std::vector<char>, std::vector<std::int8_t>, std::vector<std::uint8_t>,
      std::vector<std::int16_t>, std::vector<std::uint16_t>, std::vector<std::int32_t>,
      std::vector<std::uint32_t>, std::vector<std::int64_t>, std::vector<std::uint64_t>,
      std::vector<float>, std::vector<double>>();
  // Any other reader of them, and other vectors, compile here.
  static_assert(!serial::detail::CompiledRead<decltype(serial::label(
                    "x", serial::get<std::vector<std::int32_t>>()))>);
  static_assert(!serial::detail::CompiledPut<std::vector<std::vector<std::int32_t>>>);
  static_assert(!serial::detail::CompiledPut<std::vector<bool>>);
}

TEST(StandardContainers, ElementsOfEveryShape) {
  // std::vector<bool> packs its elements and hands out proxies, so it cannot be handled as a plain
  // array of bool.
  expectReadsBack(encodeValue(std::vector<bool>{true, false, true}),
                  std::vector<bool>{true, false, true});
  expectReadsBack(encodeValue(std::vector<double>{0.5, -2.0}), std::vector<double>{0.5, -2.0});
  const std::vector<std::string> words = {"", "one", "three"};
  expectReadsBack(encodeValue(words), words);
  // An empty inner vector still writes its own count of 0, which keeps the following ones in
  // place.
  const std::vector<std::vector<std::uint16_t>> nested = {{}, {1, 2}, {65535}};
  expectReadsBack(encodeValue(nested), nested);
  const std::vector<std::pair<std::int8_t, bool>> pairs = {{-1, true}, {5, false}};
  expectReadsBack(encodeValue(pairs), pairs);
  // Written as a boxed array of vectors, read as a vector of strings.
  const auto boxed = vec::boxed::Vector<std::vector<char>>{{'a'}, {'b', 'c'}};
  // A char takes one byte, so each inner vector is laid out as a string is: its count, then its
  // characters.
  EXPECT_EQ(
      doneOf(serial::runGet(serial::get<std::vector<std::string>>(), encodeValue(boxed))).value,
      (std::vector<std::string>{"a", "bc"}));
}

TEST(StandardContainers, SpansWriteWhatTheirVectorWrites) {
  const std::vector<std::int64_t> values = {-1, 1, 1LL << 40};
  const std::span<const std::int64_t> all(values);
  EXPECT_EQ(build([&](serial::Builder& out) { arraywire::genericPutVector(out, all); }),
            encodeValue(values));
  std::vector<std::int64_t> mutableValues = values;
  EXPECT_EQ(build([&](serial::Builder& out) {
              // A span over mutable elements is accepted as well. Dropping the first element
              // leaves a count of 2, taken from the span and not from the vector behind it.
              arraywire::genericPutVector(out, std::span<std::int64_t>(mutableValues).subspan(1));
            }),
            encodeValue(std::vector<std::int64_t>(values.begin() + 1, values.end())));
  EXPECT_EQ(build([&](serial::Builder& out) {
              // The element codec narrows each value to its low byte: -1 gives FF, 1 gives 1 and
              // 2^40 gives 0. The count stays 3, as it counts elements and not bytes.
              arraywire::genericPutVectorWith(
                  out, [](serial::Builder& b, std::int64_t x) { serial::put(b, std::int8_t(x)); },
                  all);
            }),
            bytesOf({0, 0, 0, 0, 0, 0, 0, 3, 0xFF, 1, 0}));
  // A member function of the builder is an element codec too, called on it.
  const std::vector<serial::Bytes> runs = {bytesOf({1, 2}), bytesOf({3})};
  EXPECT_EQ(build([&](serial::Builder& out) {
              // putShared adds the bytes of a run without their length, so the output is the count
              // 2 and then 1, 2, 3, with no mark where one run ends.
              arraywire::genericPutVectorWith(out, &serial::Builder::putShared,
                                              std::span<const serial::Bytes>(runs));
            }),
            bytesOf({0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 3}));
}

TEST(StandardContainers, FailuresAreTheArrayFailures) {
  // Negative counts read as empty, consuming only the count.
  const auto negative = doneOf(serial::runGet(
      serial::get<std::string>(), bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 9})));
  EXPECT_TRUE(negative.value.empty());
  EXPECT_EQ(toInts(negative.rest), std::vector<int>{9});
  // A count beyond the input fails on the missing input, where it ran out.
  const auto shortVector =
      failureOf(serial::runGet(serial::get<std::vector<std::int32_t>>(),
                               bytesOf({0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0})));
  EXPECT_EQ(shortVector, kTooFewBytes);
  // 8 bytes of count plus the first whole element. The two bytes of the second element are not
  // consumed. The offset needs its own check, because kTooFewBytes equals failures at different
  // offsets.
  EXPECT_EQ(shortVector.offset, 12u);
  const auto shortString = failureOf(
      runChunked(serial::get<std::string>(), bytesOf({0, 0, 0, 0, 0, 0, 0, 5, 'a', 'b'}), {9}));
  EXPECT_EQ(shortString, kTooFewBytes);
  // Unlike the int32 case, both characters present are complete elements, so the failure lies at
  // the end of the input: 8 + 2. The cut at 9 must not shift it.
  EXPECT_EQ(shortString.offset, 10u);
}

}  // namespace
