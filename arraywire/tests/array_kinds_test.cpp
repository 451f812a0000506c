/*
 * Puts small arrays through serial::put and serial::get for the boxed, unboxed, storable and
 * primitive kinds and checks both the exact bytes and the values that come back. Input runs from a
 * vec::fromRange array through encodeArray into serial::Bytes, then through serial::runGet and
 * doneOf, which records a test failure if the read did not finish. Wide and its serializer add an
 * element whose encoding is much smaller than its memory. The last tests skip the codec and probe
 * the length checks made when arrays are allocated.
 */
#include <arraywire/serialize.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "chunking.hpp"
#include "kinds.hpp"

namespace {

using namespace arraywire_test;

template <class V>
serial::Bytes encodeArray(const V& v) {
  return build([&](serial::Builder& out) { serial::put(out, v); });
}

// Holds both int16_t extremes, so a wrong sign or byte order shows. The slice test relies on
// positions 2 to 4 being 7, 32767 and -32768.
const std::vector<std::int16_t> kElements = {-3, 0, 7, 32767, -32768, 12};

// Every kind writes the same bytes, and reads back what any kind wrote.
TEST(ArrayKinds, SameBytesAndCrossKindReads) {
  using Kinds =
      std::tuple<vec::boxed::Vector<std::int16_t>, vec::unboxed::Vector<std::int16_t>,
                 vec::storable::Vector<std::int16_t>, vec::primitive::Vector<std::int16_t>>;
  const std::vector<serial::Bytes> written = std::apply(
      [](auto... kind) {
        // The pack elements are empty arrays that serve only to carry their types; the data comes
        // from kElements.
        return std::vector{encodeArray(vec::fromRange<decltype(kind)>(kElements))...};
      },
      Kinds{});
  for (const auto& bytes : written) EXPECT_EQ(bytes, written.front());
  std::apply(
      [&](auto... kind) {
        // Reads each of the four encodings as kind V, so the fold below covers all sixteen pairs
        // of writer and reader.
        auto readAs = [&](auto k) {
          using V = decltype(k);
          for (const auto& bytes : written) {
            const auto done = doneOf(serial::runGet(serial::get<V>(), bytes));
            EXPECT_EQ(vec::toStdVector(done.value), kElements);
          }
        };
        (readAs(kind), ...);
      },
      Kinds{});
}

template <class V>
class ArrayKind : public ::testing::Test {};
TYPED_TEST_SUITE(ArrayKind, AllKinds<std::int16_t>);

TYPED_TEST(ArrayKind, ViewFromTheMiddleWritesOnlyItsElements) {
  const auto whole = vec::fromRange<TypeParam>(kElements);
  const auto middle = whole.basicUnsafeSlice(2, 3);
  const auto bytes = encodeArray(middle);
  // The count 3 takes eight big-endian bytes, then 7, 32767 and -32768 take two each: 14 bytes,
  // where the whole array would give 8 + 6 * 2 = 20.
  EXPECT_EQ(toInts(bytes),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 3, 0x00, 0x07, 0x7F, 0xFF, 0x80, 0x00}));
  const auto done = doneOf(serial::runGet(serial::get<TypeParam>(), bytes));
  EXPECT_EQ(done.value, middle);
}

TYPED_TEST(ArrayKind, ZeroCountPassesTheSizeCheck) {
  const auto done =
      doneOf(serial::runGet(serial::get<TypeParam>(), bytesOf({0, 0, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(done.value.basicLength(), 0u);
}

// Offsets of zero show that the decoded arrays are not views into the middle of a larger block.
TEST(ArrayKinds, DecodedBoxedAndPrimitiveStartAtTheirBlock) {
  const auto bytes = encodeArray(vec::fromRange<vec::boxed::Vector<std::int16_t>>(kElements));
  const auto boxed = doneOf(serial::runGet(serial::get<vec::boxed::Vector<std::int16_t>>(), bytes));
  EXPECT_EQ(boxed.value.firstSlot(), 0u);
  EXPECT_EQ(boxed.value.basicLength(), kElements.size());
  const auto prim =
      doneOf(serial::runGet(serial::get<vec::primitive::Vector<std::int16_t>>(), bytes));
  EXPECT_EQ(prim.value.firstElement(), 0u);
  EXPECT_EQ(prim.value.basicLength(), kElements.size());
}

// An element type with a wide alignment, serialised as its one integer.
struct alignas(64) Wide {
  std::int32_t x;
  bool operator==(const Wide&) const = default;
};

}  // namespace

// The unnamed namespace is closed around this specialization because it must be declared in a
// namespace that encloses serial. It also has to come before the test below, whose use of Wide
// would otherwise instantiate the primary template.
template <>
struct serial::SerializeImpl<Wide> {
  // Writes 4 bytes for an element that occupies 64 in memory, so the encoding cannot be viewed as
  // an array of Wide.
  static void put(Builder& out, const Wide& w) { serial::put(out, w.x); }
  struct Reader {
    using value_type = Wide;
    Task<Wide> read(Input& in) const {
      co_return Wide{co_await serial::read(in, serial::get<std::int32_t>())};
    }
  };
  static Reader get() { return {}; }
};

namespace {

TEST(ArrayKinds, DecodedStorableIsAlignedForItsElement) {
  using Wides = vec::storable::Vector<Wide>;
  const auto bytes = encodeArray(Wides{{1}, {2}, {3}});
  // Read from an input block whose bytes sit at an odd address.
  std::vector<std::byte> shifted(bytes.size() + 1);
  std::copy(bytes.span().begin(), bytes.span().end(), shifted.begin() + 1);
  // The slice drops the padding byte and leaves the 20 encoded bytes: 8 of count and 3 * 4 of
  // elements.
  const serial::Bytes input = serial::Bytes::copy(shifted).slice(1, bytes.size());
  const auto done = doneOf(serial::runGet(serial::get<Wides>(), input));
  EXPECT_EQ(done.value, (Wides{{1}, {2}, {3}}));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(done.value.bytes().data()) % alignof(Wide), 0u);
}

// The kinds' size checks: the block's byte length must fit in 63 bits.
TEST(ArrayKinds, SizeCheckMessages) {
  // 2^61 elements of 4 bytes make 2^63 bytes, one more than the largest signed 64-bit value. The
  // double and int64_t cases reach the same size with 2^60 elements of 8 bytes.
  EXPECT_EQ(lengthErrorOf(
                [] { vec::storable::MVector<std::int32_t>::basicUnsafeNew(std::size_t{1} << 61); }),
            "Storable.basicUnsafeNew: length too large: 2305843009213693952");
  EXPECT_EQ(
      lengthErrorOf([] { vec::primitive::MVector<double>::basicUnsafeNew(std::size_t{1} << 60); }),
      "Primitive.basicUnsafeNew: length too large: 1152921504606846976");
  // The unboxed kind's limit is its representation's.
  EXPECT_EQ(lengthErrorOf(
                [] { vec::unboxed::MVector<std::int64_t>::basicUnsafeNew(std::size_t{1} << 60); }),
            "Primitive.basicUnsafeNew: length too large: 1152921504606846976");
}

// A storable element of no bytes divides by one: every length up to 2^63 - 1
// passes and takes no memory.
TEST(ArrayKinds, ZeroSizeStorableSizeCheck) {
  constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(vec::storable::MVector<Nothing>::basicUnsafeNew(kMax).basicLength(), kMax);
  // kMax + 1 is 2^63, which std::size_t still holds without wrapping, so the check sees a length
  // that is really too large.
  EXPECT_THROW(vec::storable::MVector<Nothing>::basicUnsafeNew(kMax + 1), std::length_error);
}

}  // namespace
