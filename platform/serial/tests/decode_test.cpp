/*
 * Checks serial::decode, which takes a whole input, reads one value and gives back either the
 * value or a serial::Fail. The tests encode a fixed pair to six bytes, then cut, extend or
 * repackage those bytes and compare the outcome, failure offset included. A value that ends before
 * its input does is a failure here, not a value with a rest. Streams follow the same rules through
 * a chunk size, but one that cannot be read throws instead of returning a Fail.
 */
#include <serial/serial.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <ios>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <testsupport/temp_dir.hpp>

namespace {

using Value = std::pair<std::int32_t, std::uint16_t>;
// The int32 fills bytes 0 to 3 and the uint16 bytes 4 and 5, so a full read ends at 6 and a read
// cut inside the uint16 fails at 4.
const Value kValue{-2, 0xBEEF};

// The six bytes of kValue followed by `trailing`.
std::string encoded(const std::string& trailing = "") {
  const serial::Bytes bytes = serial::encode(kValue);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()) + trailing;
}

// An unexpected value is recorded as a test failure and an empty Fail returned, so the caller's
// comparison still runs and shows what was expected.
serial::Fail failOf(const serial::Decoded<Value>& result) {
  if (const auto* fail = std::get_if<serial::Fail>(&result)) return *fail;
  ADD_FAILURE() << "decoded a value";
  return {};
}

// Equality of two Fails ignores the offset, so the offset needs a check of its own.
void expectSameFail(const serial::Fail& actual, const serial::Fail& expected) {
  EXPECT_EQ(actual, expected) << actual;
  EXPECT_EQ(actual.offset, expected.offset) << actual;
}

TEST(Decode, ReadsTheValueFromEveryKindOfWholeInput) {
  const std::string text = encoded();
  std::vector<std::byte> bytes(text.size());
  std::memcpy(bytes.data(), text.data(), text.size());
  std::array<std::uint8_t, 6> array{};
  std::memcpy(array.data(), text.data(), array.size());

  EXPECT_EQ(std::get<Value>(serial::decode<Value>(serial::Bytes::copy(text))), kValue);
  EXPECT_EQ(std::get<Value>(serial::decode<Value>(text)), kValue);
  EXPECT_EQ(std::get<Value>(serial::decode<Value>(bytes)), kValue);
  EXPECT_EQ(std::get<Value>(serial::decode<Value>(std::span<const std::uint8_t>(array))), kValue);
  EXPECT_EQ(std::get<Value>(serial::decode<Value>(array)), kValue);
}

TEST(Decode, BytesAfterTheValueFailWhereTheValueEnded) {
  const struct {
    std::string trailing;
    std::string message;
  } cases[] = {
      {"x", "1 byte left after the value"},
      {"twelve bytes", "12 bytes left after the value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trailing);
    const serial::Fail fail = failOf(serial::decode<Value>(encoded(c.trailing)));
    expectSameFail(fail, serial::Fail{c.message, {}, 6});
    EXPECT_EQ(serial::to_string(fail), c.message + " at byte 6");
  }
}

TEST(Decode, AFailingReadFailsAsRunGetFailsIt) {
  // Five bytes hold the whole int32 but only one of the uint16's two, so the failure stands at
  // byte 4, where the uint16 began.
  const std::string cut = encoded().substr(0, 5);
  const serial::Fail expected =
      std::get<serial::Fail>(serial::runGet(serial::get<Value>(), serial::Bytes::copy(cut)));
  ASSERT_EQ(expected, (serial::Fail{"too few bytes", {"demandInput"}, 4}));
  ASSERT_EQ(expected.offset, 4u);
  expectSameFail(failOf(serial::decode<Value>(cut)), expected);
  // Labels are the reader's, and the leftover check is outside them.
  const auto labelled = serial::label("pair", serial::get<Value>());
  expectSameFail(failOf(serial::decode(labelled, cut)),
                 serial::Fail{"too few bytes", {"pair", "demandInput"}, 4});
  expectSameFail(failOf(serial::decode(labelled, encoded("!"))),
                 serial::Fail{"1 byte left after the value", {}, 6});
}

// An array header as the array readers read it: a count, checked against
// the count limit, and then `count` bytes.
struct Counted {
  using value_type = std::int64_t;
  // The count is checked before any bytes are demanded, so a count over the limit fails as such
  // and not as missing input. The cursor moves only once demandInput has seen that the bytes are
  // there.
  serial::Task<std::int64_t> read(serial::Input& in) const {
    const auto count = co_await serial::read(in, serial::get<std::int64_t>());
    in.checkCount(count);
    co_await in.demandInput(static_cast<std::size_t>(count));
    in.advance(static_cast<std::size_t>(count));
    co_return count;
  }
};

TEST(Decode, TakesAnyReaderWithItsCountLimit) {
  serial::Builder out;
  serial::put(out, std::int64_t{3});
  const serial::Bytes input = serial::Bytes::copy(
      std::string(reinterpret_cast<const char*>(out.toBytes().data()), 8) + "abc");
  // The limit is inclusive: a count of 3 passes a limit of 3. Under a limit of 2 the same input
  // fails although its three bytes are present.
  EXPECT_EQ(std::get<std::int64_t>(serial::decode(serial::withCountLimit(3, Counted{}), input)), 3);
  const auto fail =
      std::get<serial::Fail>(serial::decode(serial::withCountLimit(2, Counted{}), input));
  EXPECT_EQ(fail.message, "Failed reading: element count 3 exceeds the limit of 2");
}

TEST(Decode, AValueSharingItsInputOutlivesBytesThatAreNotBytes) {
  const serial::Bytes shared = serial::Bytes::copy(std::string("abc"));
  // Bytes are read where they lie ...
  EXPECT_EQ(std::get<serial::Bytes>(serial::decode(serial::getBytes(3), shared)).data(),
            shared.data());
  // ... any other input is copied first, so the value does not point into
  // the caller's buffer.
  std::string buffer = "abc";
  const serial::Bytes run = std::get<serial::Bytes>(serial::decode(serial::getBytes(3), buffer));
  // Overwriting the buffer with a longer text would change or free the bytes that a run still
  // pointing into it would see.
  buffer.assign(64, 'z');
  EXPECT_EQ(run, serial::Bytes::copy(std::string("abc")));
}

TEST(Decode, AStreamIsReadToItsEndInChunksOfAnySize) {
  const serial::Fail leftover{"10 bytes left after the value", {}, 6};
  // The sizes cut the input differently: 1 splits every field, 4 cuts between the two fields, 6
  // ends a chunk exactly with the value, and 7 brings one trailing byte along.
  for (const std::size_t chunkSize :
       {std::size_t{1}, std::size_t{4}, std::size_t{6}, std::size_t{7}, serial::kStreamChunkSize}) {
    SCOPED_TRACE(chunkSize);
    std::istringstream exact(encoded());
    EXPECT_EQ(std::get<Value>(serial::decode<Value>(exact, chunkSize)), kValue);

    std::istringstream longer(encoded("0123456789"));
    // The failure counts all 10 trailing bytes, even where the value was complete before they were
    // taken from the stream, as with chunks of 6.
    expectSameFail(failOf(serial::decode<Value>(longer, chunkSize)), leftover);
    EXPECT_TRUE(longer.eof());

    std::istringstream cut(encoded().substr(0, 5));
    expectSameFail(failOf(serial::decode<Value>(cut, chunkSize)),
                   serial::Fail{"too few bytes", {"demandInput"}, 4});
  }
}

TEST(Decode, AStreamThatCannotBeReadThrowsAsReadFromThrows) {
  const testsupport::TempDir dir;
  std::ifstream missing(dir.path() / "missing", std::ios::binary);
  EXPECT_THROW((void)serial::decode<Value>(missing), std::ios_base::failure);
  std::istringstream any(encoded());
  // A chunk size of zero is refused even though the stream itself is good.
  EXPECT_THROW((void)serial::decode<Value>(any, 0), std::invalid_argument);
}

}  // namespace
