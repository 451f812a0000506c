/*
 * Checks the raw array format: a big-endian 64-bit count followed by the elements' memory exactly
 * as the host holds it. Arrays are written through unsafePutVector into a Builder and read back
 * with unsafeGetVector, and some inputs are spelled out byte by byte to reach failures and odd
 * values. Besides comparing contents, the tests compare data addresses to tell shared memory from
 * copies, and hold weak pointers to see when the owner of that memory is released. Those ownership
 * checks depend on dropping the other handles first, so the order of their statements matters.
 */
#include <arraywire/unsafe_serialize.hpp>

#include <arraywire/serialize.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <retain/shared.hpp>

#include "chunking.hpp"
#include "kinds.hpp"

namespace {

using namespace arraywire_test;
using Ints = vec::storable::Vector<std::int32_t>;

template <class A>
serial::Bytes rawEncode(const vec::storable::Vector<A>& v) {
  return build([&](serial::Builder& out) { arraywire::unsafePutVector(out, v); });
}

// The range is half-open: an address one past the chunk's last byte is not inside it.
bool within(const std::byte* p, const serial::Bytes& chunk) {
  return p >= chunk.data() && p < chunk.data() + chunk.size();
}

TEST(UnsafeCodec, WorkedExampleReadsInPlace) {
  // The element bytes listed below are in little-endian order, so they hold only on such a host;
  // the count is big-endian everywhere.
  if constexpr (std::endian::native != std::endian::little)
    GTEST_SKIP() << "little-endian host only";
  const auto bytes = rawEncode(Ints{1, 2, 3});
  EXPECT_EQ(toInts(bytes),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
  const auto done = doneOf(serial::runGet(arraywire::unsafeGetVector<std::int32_t>(), bytes));
  EXPECT_EQ(done.value, (Ints{1, 2, 3}));
  // The array starts right behind the 8-byte count in the input's own memory, which proves that
  // nothing was copied.
  EXPECT_EQ(done.value.bytes().data(), bytes.data() + 8);
  EXPECT_TRUE(done.rest.empty());
}

TEST(UnsafeCodec, RunAcrossChunksIsJoined) {
  const auto bytes = rawEncode(Ints{1, 2, 3});
  // The cut at 10 leaves the count and two bytes of the first element in one chunk, so the run of
  // elements straddles both.
  const auto first = serial::Bytes::copy(bytes.span().first(10));
  const auto second = serial::Bytes::copy(bytes.span().subspan(10));
  auto result = serial::runGetPartial(arraywire::unsafeGetVector<std::int32_t>(), first);
  // std::get throws unless the reader stopped to ask for more input, so this line also checks that
  // it did.
  result = std::get<serial::Partial<Ints>>(std::move(result)).feed(second);
  const auto done = doneOf(result);
  EXPECT_EQ(done.value, (Ints{1, 2, 3}));
  // The elements must be contiguous, which neither chunk can offer, so the joined run has to live
  // in memory of its own.
  EXPECT_FALSE(within(done.value.bytes().data(), first));
  EXPECT_FALSE(within(done.value.bytes().data(), second));
}

TEST(UnsafeCodec, EmptyArray) {
  const auto bytes = rawEncode(Ints{});
  EXPECT_EQ(toInts(bytes), std::vector<int>(8, 0));
  EXPECT_EQ(
      doneOf(serial::runGet(arraywire::unsafeGetVector<std::int32_t>(), bytes)).value.basicLength(),
      0u);
}

TEST(UnsafeCodec, Failures) {
  const auto reader = arraywire::unsafeGetVector<std::int32_t>();
  // The count is signed, so eight 0xFF bytes mean -1.
  EXPECT_EQ(failureOf(serial::runGet(
                reader, bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2}))),
            (serial::Fail{"Failed reading: getBytes: negative length requested", {}}));
  // 2^62 elements of 4 bytes are 2^64 bytes, which would wrap to 0 in 64-bit arithmetic. The size
  // has to be checked rather than just multiplied, or the huge count would pass as an empty run.
  EXPECT_EQ(
      failureOf(serial::runGet(reader, bytesOf({0x40, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}))),
      (serial::Fail{"Failed reading: unsafeGetVector: 4611686018427387904 elements of 4 bytes "
                    "exceed the signed 64-bit byte range",
                    {}}));
  // Three elements need 12 bytes and only 11 follow the count.
  EXPECT_EQ(failureOf(serial::runGet(
                reader, bytesOf({0, 0, 0, 0, 0, 0, 0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}))),
            kTooFewBytes);
  EXPECT_EQ(failureOf(serial::runGet(reader, bytesOf({0, 0, 0, 0, 0}))), kTooFewBytes);
}

// An element of no bytes: any non-negative count, no element bytes.
TEST(UnsafeCodec, ZeroSizeElements) {
  const auto bytes = rawEncode(vec::storable::Vector<Nothing>{{}, {}, {}});
  EXPECT_EQ(toInts(bytes), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 3}));
  const auto done =
      doneOf(serial::runGet(arraywire::unsafeGetVector<Nothing>(),
                            bytesOf({0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 9})));
  // Even the largest signed count is accepted, since that many elements of no bytes still need no
  // input; the 9 after the count is left unread.
  EXPECT_EQ(done.value.basicLength(), static_cast<std::size_t>(INT64_MAX));
  EXPECT_EQ(toInts(done.rest), std::vector<int>{9});
}

TEST(UnsafeCodec, OneByteElementsMatchTheGenericFormat) {
  const auto bytes = vec::storable::Vector<std::uint8_t>{1, 200, 3};
  // Single bytes have no byte order, so both formats agree. For the int32_t 1 below, the raw run
  // is 1, 0, 0, 0 and the generic one 0, 0, 0, 1.
  EXPECT_EQ(rawEncode(bytes), serial::encode(bytes));
  if constexpr (std::endian::native == std::endian::little) {
    EXPECT_FALSE(rawEncode(Ints{1}) == serial::encode(Ints{1}));
  }
}

// Raw bytes other than 0 and 1 must still read as valid bools.
TEST(UnsafeCodec, AnyNonzeroByteReadsAsTrue) {
  const auto input = bytesOf({0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0xFE});
  const auto done = doneOf(serial::runGet(arraywire::unsafeGetVector<bool>(), input));
  EXPECT_EQ(vec::toStdVector(done.value), (std::vector<bool>{false, true, true}));
  const auto written = rawEncode(vec::storable::Vector<bool>{true, false});
  EXPECT_EQ(toInts(written), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 2, 1, 0}));
}

TEST(UnsafeCodec, DecodedArrayKeepsItsInputAlive) {
  auto encoded = std::make_shared<serial::Bytes>(rawEncode(Ints{7, 8, 9}));
  const std::weak_ptr<serial::Bytes> watch = encoded;
  // The address and size are taken before the pointer is moved into the keeper, since encoded is
  // null afterwards.
  const std::byte* bytes = encoded->data();
  const std::size_t size = encoded->size();
  serial::Bytes input(retain::Keeper(std::move(encoded)), bytes, size);
  auto result = serial::runGet(arraywire::unsafeGetVector<std::int32_t>(), std::move(input));
  Ints decoded = std::get<serial::Done<Ints>>(std::move(result)).value;
  // The result still holds a Done whose rest may refer to the input. Replacing it leaves decoded
  // as the only handle that can keep the bytes alive, which the next check relies on.
  result = serial::Fail{};
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(decoded, (Ints{7, 8, 9}));
  decoded = Ints();
  EXPECT_TRUE(watch.expired());
}

// Bytes that are not aligned for the element are copied into aligned
// storage, so the array is always a valid double[].
TEST(UnsafeCodec, UnalignedInputIsCopiedToAlignedStorage) {
  using Doubles = vec::storable::Vector<double>;
  const auto bytes = rawEncode(Doubles{0.5, -1.25, 1e300});
  std::vector<std::byte> shifted(bytes.size() + 1);
  std::copy(bytes.span().begin(), bytes.span().end(), shifted.begin() + 1);
  // The slice starts one byte into the block, so the elements begin at offset 9, which is not a
  // multiple of 8.
  const auto input = serial::Bytes::copy(shifted).slice(1, bytes.size());
  const auto done = doneOf(serial::runGet(arraywire::unsafeGetVector<double>(), input));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(done.value.data()) % alignof(double), 0u);
  EXPECT_EQ(vec::toStdVector(done.value), (std::vector<double>{0.5, -1.25, 1e300}));
}

TEST(UnsafeCodec, ShortRunsAreCopiedLongRunsShared) {
  for (const std::size_t bytes :
       {serial::Builder::kMaxCopySize, serial::Builder::kMaxCopySize + 4}) {
    SCOPED_TRACE(bytes);
    auto elements = std::make_shared<const std::vector<std::int32_t>>(bytes / 4, 42);
    const std::weak_ptr<const std::vector<std::int32_t>> watch = elements;
    const auto* memory = reinterpret_cast<const std::byte*>(elements->data());
    auto v = Ints::unsafeFromBuffer(retain::Keeper(std::move(elements)), memory, bytes / 4);
    serial::Builder out;
    arraywire::unsafePutVector(out, v);
    // With the array dropped, only the Builder can still hold the elements, so watch now tells
    // whether it copied or shared them.
    v = Ints();
    const auto chunks = out.chunks();
    if (bytes <= serial::Builder::kMaxCopySize) {
      ASSERT_EQ(chunks.size(), 1u);
      EXPECT_TRUE(watch.expired());
    } else {
      // The count is a chunk of its own and the run is the elements' original memory.
      ASSERT_EQ(chunks.size(), 2u);
      EXPECT_EQ(chunks[1].data(), memory);
      EXPECT_FALSE(watch.expired());
    }
    const auto decoded =
        doneOf(serial::runGet(arraywire::unsafeGetVector<std::int32_t>(), out.toBytes()));
    EXPECT_EQ(vec::toStdVector(decoded.value), std::vector<std::int32_t>(bytes / 4, 42));
  }
}

// A std::vector or std::span of plain elements gives the bytes of a
// storable array of them, short or long, whichever way it is handed over.
TEST(UnsafeCodec, StandardContainersWriteAsAStorableArray) {
  // The sizes cover an empty array, a short run of 24 bytes, and kMaxCopySize doubles, a run eight
  // times the copy limit.
  for (const std::size_t n : {std::size_t{0}, std::size_t{3}, serial::Builder::kMaxCopySize}) {
    SCOPED_TRACE(n);
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = 0.25 * static_cast<double>(i) - 7;
    const auto expected = rawEncode(vec::storable::Vector<double>(values));
    EXPECT_EQ(build([&](serial::Builder& out) { arraywire::unsafePutVector(out, values); }),
              expected);
    EXPECT_EQ(build([&](serial::Builder& out) {
                // The temporary vector is destroyed before the lambda returns, so the output must
                // own the elements by then, by copy or by taking them over.
                arraywire::unsafePutVector(out, std::vector<double>(values));
              }),
              expected);
    EXPECT_EQ(build([&](serial::Builder& out) {
                arraywire::unsafePutVector(out, std::span<const double>(values));
              }),
              expected);
    EXPECT_EQ(build([&](serial::Builder& out) {
                arraywire::unsafePutVector(out, std::span<double>(values));
              }),
              expected);
    // After other output, the run still follows its count directly.
    const auto afterByte = build([&](serial::Builder& out) {
      serial::put(out, std::uint8_t{9});
      arraywire::unsafePutVector(out, values);
    });
    // Cutting off the leading 9 must leave the plain encoding, so no padding was added to align
    // the elements.
    EXPECT_EQ(afterByte.slice(1, afterByte.size() - 1), expected);
  }
  const std::array<std::int32_t, 3> fixed{1, 2, 3};
  EXPECT_EQ(build([&](serial::Builder& out) { arraywire::unsafePutVector(out, std::span(fixed)); }),
            rawEncode(Ints{1, 2, 3}));
  const std::vector<std::int32_t> longer{0, 1, 2, 3, 4};
  EXPECT_EQ(build([&](serial::Builder& out) {
              arraywire::unsafePutVector(out, std::span(longer).subspan(1, 3));
            }),
            rawEncode(Ints{1, 2, 3}));
}

// Two raw arrays of doubles in a row.
struct TwoRawArrays {
  using Doubles = vec::storable::Vector<double>;
  using value_type = std::pair<Doubles, Doubles>;
  // The two reads must stay in this order: each array brings its own count, and the second starts
  // where the first ended.
  serial::Task<value_type> read(serial::Input& in) const {
    Doubles a = co_await serial::read(in, arraywire::unsafeGetVector<double>());
    Doubles b = co_await serial::read(in, arraywire::unsafeGetVector<double>());
    co_return value_type{std::move(a), std::move(b)};
  }
};

// A vector handed over is written without a copy and kept alive by the
// output; one lent is copied, so it may change or go once written.
TEST(UnsafeCodec, AVectorHandedOverIsSharedALentOneCopied) {
  // One double more than fits in the limit, so both runs are long enough to be shared and only the
  // way they are passed decides.
  const std::size_t n = serial::Builder::kMaxCopySize / sizeof(double) + 1;
  std::vector<double> lent(n, 1.5);
  std::vector<double> handed(n, 1.5);
  // Moving a vector keeps its buffer, so this address still identifies the elements after the
  // hand-over.
  const double* memory = handed.data();
  serial::Builder out;
  arraywire::unsafePutVector(out, lent);
  arraywire::unsafePutVector(out, std::move(handed));
  // Overwriting and then releasing the lent vector would spoil the output if it still referred to
  // that memory.
  std::fill(lent.begin(), lent.end(), 0.0);
  lent = {};
  // The first count with its copied run, the second count, the shared run.
  const auto chunks = out.chunks();
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].size(), 8 + n * sizeof(double));
  EXPECT_EQ(chunks[2].data(), reinterpret_cast<const std::byte*>(memory));
  const auto done = doneOf(serial::runGet(TwoRawArrays{}, out.toBytes()));
  EXPECT_EQ(vec::toStdVector(done.value.first), std::vector<double>(n, 1.5));
  EXPECT_EQ(vec::toStdVector(done.value.second), std::vector<double>(n, 1.5));
}

// Asks whether the call compiles and never runs it. For a refused type to give false instead of a
// compile error, unsafePutVector must reject it in its constraints, not inside its body.
template <class C>
concept RawWritable = requires(serial::Builder& out, const C& c) {
  arraywire::unsafePutVector(out, c);
};
static_assert(RawWritable<std::vector<double>> && RawWritable<std::span<const std::int32_t>>);
// Not plain memory: packed bits, and an element whose layout is not its
// object representation.
static_assert(!RawWritable<std::vector<bool>> && !RawWritable<std::vector<Nothing>>);

}  // namespace
