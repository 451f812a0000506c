/*
 * Tests single readers and their combination, both on whole input through runGet and on input
 * handed over piece by piece through runGetPartial. In the second way a result is either a waiting
 * Partial, which the feed helper consumes to give the next result, or a finished Done or Fail; an
 * empty chunk tells the read that its input is over. Address comparisons and a weak pointer check
 * which bytes are shared and when they are let go.
 */
#include <serial/serial.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <retain/shared.hpp>

namespace {

// Takes ints so that tests can list plain numbers; each keeps only its low eight bits.
serial::Bytes bytesOf(std::vector<int> values) {
  std::vector<std::byte> out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return serial::Bytes::copy(out);
}

// Feeding uses up the old result, so callers move it in and store what comes back.
template <class T>
serial::Result<T> feed(serial::Result<T> result, const serial::Bytes& chunk) {
  auto* partial = std::get_if<serial::Partial<T>>(&result);
  EXPECT_NE(partial, nullptr) << "the read no longer waits for input";
  // EXPECT_NE does not stop the function, so this check keeps a finished read from being
  // dereferenced through null.
  if (partial == nullptr) return result;
  return std::move(*partial).feed(chunk);
}

TEST(Reader, ScalarsRoundTrip) {
  serial::Builder out;
  serial::put(out, std::int32_t{-123456});
  serial::put(out, 2.5);
  serial::put(out, std::numeric_limits<std::uint64_t>::max());
  const auto input = out.toBytes();
  // Needs 4 + 8 + 8 = 20 bytes, with each field awaited in the order it was put.
  struct Three {
    using value_type = std::tuple<std::int32_t, double, std::uint64_t>;
    serial::Task<value_type> read(serial::Input& in) const {
      const auto a = co_await serial::read(in, serial::get<std::int32_t>());
      const auto b = co_await serial::read(in, serial::get<double>());
      const auto c = co_await serial::read(in, serial::get<std::uint64_t>());
      co_return value_type{a, b, c};
    }
  };
  // Whole, and one byte at a time.
  const auto whole = std::get<serial::Done<Three::value_type>>(serial::runGet(Three{}, input));
  EXPECT_EQ(whole.value,
            (Three::value_type{-123456, 2.5, std::numeric_limits<std::uint64_t>::max()}));
  auto result = serial::runGetPartial(Three{}, input.slice(0, 1));
  // Starts at 1 because byte 0 went in above. The last byte completes the value, so no empty chunk
  // is needed to end the input.
  for (std::size_t i = 1; i < input.size(); ++i)
    result = feed(std::move(result), input.slice(i, 1));
  EXPECT_EQ(std::get<serial::Done<Three::value_type>>(result).value, whole.value);
}

TEST(Reader, EndOfInputFailsWithDemandInput) {
  auto result = serial::runGetPartial(serial::get<std::int32_t>(), bytesOf({1, 2}));
  result = feed(std::move(result), bytesOf({3}));
  // Three of four bytes have arrived; the empty chunk turns waiting into failure.
  result = feed(std::move(result), serial::Bytes());
  EXPECT_EQ(std::get<serial::Fail>(result), (serial::Fail{"too few bytes", {"demandInput"}}));
}

TEST(Reader, LabelsNestOutermostFirst) {
  const auto reader = serial::label("outer", serial::label("inner", serial::get<std::int32_t>()));
  EXPECT_EQ(std::get<serial::Fail>(serial::runGet(reader, bytesOf({1, 2}))),
            (serial::Fail{"too few bytes", {"outer", "inner", "demandInput"}}));
  // The byte is present but is neither 0 nor 1, so the context holds the label alone, without
  // "demandInput".
  EXPECT_EQ(std::get<serial::Fail>(
                serial::runGet(serial::label("flag", serial::get<bool>()), bytesOf({2}))),
            (serial::Fail{"Failed reading: bool: invalid byte 2", {"flag"}}));
}

TEST(Reader, GetBytesSharesOneChunkAndJoinsSeveral) {
  const auto input = bytesOf({1, 2, 3, 4, 5, 6});
  const auto inPlace =
      std::get<serial::Done<serial::Bytes>>(serial::runGet(serial::getBytes(4), input));
  EXPECT_EQ(inPlace.value.data(), input.data());
  EXPECT_EQ(inPlace.rest, bytesOf({5, 6}));

  // Chunks of 1, 2 and 3 bytes: the first two give three of the four wanted, and the last gives
  // one and keeps two, which start at offset 4 of the input.
  auto result = serial::runGetPartial(serial::getBytes(4), input.slice(0, 1));
  result = feed(std::move(result), input.slice(1, 2));
  result = feed(std::move(result), input.slice(3, 3));
  const auto joined = std::get<serial::Done<serial::Bytes>>(result);
  EXPECT_EQ(joined.value, bytesOf({1, 2, 3, 4}));
  // The rest of the last chunk stays where it was.
  EXPECT_EQ(joined.rest, bytesOf({5, 6}));
  EXPECT_EQ(joined.rest.data(), input.data() + 4);
}

TEST(Reader, GetBytesRejectsANegativeLength) {
  // The empty context shows that the length is refused before any input is asked for.
  EXPECT_EQ(std::get<serial::Fail>(serial::runGet(serial::getBytes(-1), bytesOf({1}))),
            (serial::Fail{"Failed reading: getBytes: negative length requested", {}}));
}

TEST(Reader, RestIncludesInputHandedInButNotRead) {
  auto result = serial::runGetPartial(serial::get<std::uint16_t>(), bytesOf({0xAB}));
  result = feed(std::move(result), bytesOf({0xCD, 1, 2}));
  const auto done = std::get<serial::Done<std::uint16_t>>(result);
  // The first byte is the high one, so 0xAB from one chunk and 0xCD from the next make 0xABCD.
  EXPECT_EQ(done.value, 0xABCD);
  EXPECT_EQ(done.rest, bytesOf({1, 2}));
}

// Dropping a suspended read frees everything it held.
TEST(Reader, AbandonedPartialReleasesItsInput) {
  auto block = std::make_shared<serial::Bytes>(bytesOf({1, 2, 3}));
  // Observes the block without owning it, so it expires when the last owner goes.
  const std::weak_ptr<serial::Bytes> watch = block;
  const serial::Bytes view = *block;
  // The address and size come from view because block is moved from in the same argument list,
  // whose evaluation order is not fixed.
  serial::Bytes chunk(retain::Keeper(std::move(block)), view.data(), view.size());
  {
    // The chunk is moved in, since a copy left outside the scope would keep the block alive. Three
    // of the eight bytes needed leave the read suspended.
    auto result = serial::runGetPartial(serial::get<std::int64_t>(), std::move(chunk));
    ASSERT_TRUE(std::holds_alternative<serial::Partial<std::int64_t>>(result));
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

}  // namespace
