/*
 * Checks the bytes a Builder produces and how it divides them into chunks. The tests write through
 * serial::put, putBytes or putShared, then look at chunks() for the division and at toBytes() for
 * the joined content. The buffer tests derive their sizes from the builder's own constants, so
 * they stay at the boundaries if those change.
 */
#include <serial/serial.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Integers rather than std::byte, so that expected values can be written as plain numbers.
std::vector<int> ints(const serial::Bytes& bytes) {
  std::vector<int> out;
  for (std::byte b : bytes.span()) out.push_back(std::to_integer<int>(b));
  return out;
}

struct ScalarCase {
  std::string name;
  std::function<void(serial::Builder&)> write;
  std::vector<int> bytes;
};

// Scalars are big-endian at full width; bool is 0 or 1.
TEST(SerializeScalars, BigEndianEncodings) {
  const std::vector<ScalarCase> cases = {
      {"int16 -2", [](auto& b) { serial::put(b, std::int16_t{-2}); }, {0xFF, 0xFE}},
      {"uint32", [](auto& b) { serial::put(b, std::uint32_t{0x01020304}); }, {1, 2, 3, 4}},
      {"int64 -1", [](auto& b) { serial::put(b, std::int64_t{-1}); }, std::vector<int>(8, 0xFF)},
      {"double 1", [](auto& b) { serial::put(b, 1.0); }, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
      {"float -2", [](auto& b) { serial::put(b, -2.0f); }, {0xC0, 0, 0, 0}},
      {"char32_t", [](auto& b) { serial::put(b, U'\U0001F600'); }, {0, 1, 0xF6, 0}},
      {"char", [](auto& b) { serial::put(b, 'A'); }, {0x41}},
      {"bool",
       [](auto& b) {
         serial::put(b, true);
         serial::put(b, false);
       },
       {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serial::Builder out;
    c.write(out);
    EXPECT_EQ(ints(out.toBytes()), c.bytes);
  }
}

TEST(Builder, EightByteUnitIsNeverSplit) {
  serial::Builder out;
  // Leaves 3 bytes of a buffer free, too few for the 8 of the integer, which must go whole into a
  // second chunk.
  const std::vector<std::byte> filler(serial::Builder::kBufferSize - 3, std::byte{7});
  out.putBytes(filler);
  serial::put(out, std::int64_t{0x0102030405060708});
  const auto chunks = out.chunks();
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].size(), filler.size());
  EXPECT_EQ(ints(chunks[1]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Builder, CopiedBytesContinueInFurtherBuffers) {
  serial::Builder out;
  // Fills three buffers and puts 5 bytes in a fourth, hence four chunks.
  std::vector<std::byte> data(3 * serial::Builder::kBufferSize + 5);
  // Neighbouring bytes differ, so a piece copied one place off would show.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::byte>(i * 31);
  out.putBytes(data);
  EXPECT_EQ(out.chunks().size(), 4u);
  EXPECT_EQ(out.toBytes(), serial::Bytes::copy(data));
}

// The two lengths sit on either side of the limit: the first is copied, giving one chunk; the
// second gives three, the leading byte, the run and the trailing byte.
TEST(Builder, ShortSharedRunIsCopiedLongOneIsItsOwnChunk) {
  for (const std::size_t length :
       {serial::Builder::kMaxCopySize, serial::Builder::kMaxCopySize + 1}) {
    SCOPED_TRACE(length);
    serial::Bytes run = serial::Bytes::copy(std::vector<std::byte>(length, std::byte{9}));
    // Compared later to prove that the long run was shared, not copied.
    const std::byte* address = run.data();
    serial::Builder out;
    serial::put(out, std::uint8_t{1});
    out.putShared(run);
    serial::put(out, std::uint8_t{2});
    run = serial::Bytes();  // the builder alone keeps the run alive now
    const auto chunks = out.chunks();
    const bool shared = length > serial::Builder::kMaxCopySize;
    ASSERT_EQ(chunks.size(), shared ? 3u : 1u);
    if (shared) {
      EXPECT_EQ(chunks[1].data(), address);
      EXPECT_EQ(chunks[1].size(), length);
    }
    const auto all = ints(out.toBytes());
    ASSERT_EQ(all.size(), length + 2);
    EXPECT_EQ(all.front(), 1);
    EXPECT_EQ(all[1], 9);
    EXPECT_EQ(all[length], 9);
    EXPECT_EQ(all.back(), 2);
  }
}

static_assert(!std::is_copy_constructible_v<serial::Builder> &&
              !std::is_move_constructible_v<serial::Builder>);

TEST(Builder, ChunksStayUnchangedByLaterWrites) {
  serial::Builder out;
  serial::put(out, std::uint16_t{0xABCD});
  const auto first = out.chunks();
  // Lands behind the two bytes that first already refers to; that earlier result must keep its
  // length of 2.
  serial::put(out, std::uint16_t{0x1234});
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(ints(first[0]), (std::vector<int>{0xAB, 0xCD}));
  EXPECT_EQ(ints(out.toBytes()), (std::vector<int>{0xAB, 0xCD, 0x12, 0x34}));
}

}  // namespace
