// Arrays of elements converted in bulk give the bytes, and read back the
// values, that converting each element through its codec gives, on every
// instruction set of the byte-swap kernels, from one chunk and in chunks.
#include <arraywire/serialize.hpp>
#include <serial/array.hpp>
#include <serial/duration.hpp>
#include <serial/enum.hpp>
#include <serial/fields.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <serial/detail/byte_swap.hpp>
#include <serial/detail/swap_layout.hpp>

#include "codec_cases.hpp"

namespace {

enum class Unit : std::int16_t { metre = 1, second = 2 };

struct Point {
  std::int32_t x;
  std::int32_t y;
};
// Shuffled per 16-byte block.
struct Mixed {
  std::int64_t a;
  std::int32_t b;
  std::int16_t c;
  std::int8_t d;
  std::uint8_t e;
};
// Converted field by field: its size does not divide 16.
struct Twelve {
  std::int32_t a;
  std::int16_t b;
  std::int16_t c;
  std::int32_t d;
};
// Vectors read in place inside a record, and a std::array converted whole.
struct Holder {
  std::vector<std::int32_t> xs;
  std::vector<Mixed> ms;
  std::array<std::int32_t, 40> fixed;
};

}  // namespace

template <>
struct serial::SerializeImpl<Point> : serial::Fields<Point> {};
template <>
struct serial::SerializeImpl<Mixed> : serial::Fields<Mixed> {};
template <>
struct serial::SerializeImpl<Twelve> : serial::Fields<Twelve> {};
template <>
struct serial::SerializeImpl<Holder> : serial::Fields<Holder> {};

namespace {

using namespace arraywire_test;
using serial::detail::SwapPath;

using Milliseconds = std::chrono::duration<std::int32_t, std::milli>;
using Triple = std::array<std::int16_t, 3>;

static_assert(serial::detail::SwappedInBulk<Unit> && serial::detail::SwappedInBulk<Milliseconds> &&
              serial::detail::SwappedInBulk<Triple> && serial::detail::SwappedInBulk<Point> &&
              serial::detail::SwappedInBulk<Mixed> && serial::detail::SwappedInBulk<Twelve>);

// Element i of a test array: bytes that differ within and between elements.
template <class A>
A valueAt(std::size_t i) {
  std::array<std::byte, sizeof(A)> raw;
  for (std::size_t k = 0; k < sizeof(A); ++k) raw[k] = std::byte((i * 131 + k * 29 + 7) & 0x7F);
  A a;
  std::memcpy(&a, raw.data(), sizeof(A));
  return a;
}

template <class A>
std::vector<A> valuesOf(std::size_t n) {
  std::vector<A> values;
  for (std::size_t i = 0; i < n; ++i) values.push_back(valueAt<A>(i));
  return values;
}

// The array's bytes as its elements' codec writes them one at a time.
template <class A>
std::vector<int> bytesOneByOne(std::span<const A> values) {
  std::vector<int> bytes = {0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            static_cast<int>(values.size() >> 8),
                            static_cast<int>(values.size() & 0xFF)};
  for (const A& x : values) {
    std::array<std::byte, serial::SerializeImpl<A>::fixedSize> one;
    serial::SerializeImpl<A>::encode(one.data(), x);
    for (const std::byte b : one) bytes.push_back(std::to_integer<int>(b));
  }
  return bytes;
}

template <class C>
bool sameMemory(const C& c, const std::vector<typename C::value_type>& values) {
  if (std::ranges::size(c) != values.size()) return false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const typename C::value_type x = c[i];
    if (std::memcmp(&x, &values[i], sizeof(x)) != 0) return false;
  }
  return true;
}

template <class C>
C arrayOf(const std::vector<typename C::value_type>& values) {
  if constexpr (std::is_same_v<C, std::vector<typename C::value_type>>) {
    return values;
  } else {
    return vec::fromRange<C>(values);
  }
}

template <class C>
C sliceOf(const C& c, std::size_t from, std::size_t n) {
  if constexpr (requires { c.basicUnsafeSlice(from, n); }) {
    return c.basicUnsafeSlice(from, n);
  } else {
    return C(c.begin() + static_cast<std::ptrdiff_t>(from),
             c.begin() + static_cast<std::ptrdiff_t>(from + n));
  }
}

// Cuts of `size` bytes into pieces of `piece` bytes.
std::vector<std::size_t> cutsEvery(std::size_t size, std::size_t piece) {
  std::vector<std::size_t> cuts;
  for (std::size_t at = piece; at < size; at += piece) cuts.push_back(at);
  return cuts;
}

// Runs check() once on each instruction set this processor has, that set
// forced, then leaves the best one in force.
template <class Check>
void onEveryPath(Check check) {
  for (const SwapPath path : serial::detail::kSwapPaths) {
    if (!serial::detail::forceSwapPath(path)) continue;
    SCOPED_TRACE(serial::detail::swapPathName(path));
    check();
  }
  serial::detail::forceSwapPath(serial::detail::bestSwapPath());
}

// 100 elements: runs of 100 to 1600 bytes, long enough for the kernels'
// vector loops, and chunkings that leave runs of every length.
constexpr std::size_t kCount = 100;
constexpr std::size_t kPieces[] = {1, 3, 8, 13, 64, 100, 1000};

template <class C>
void expectBulkCodec() {
  using A = typename C::value_type;
  const std::vector<A> values = valuesOf<A>(kCount);
  const C array = arrayOf<C>(values);
  const std::vector<int> expected = bytesOneByOne<A>(values);
  // A view from the middle of its block, for the kinds that slice.
  const C middle = sliceOf(array, 3, kCount - 10);
  const std::vector<int> middleBytes =
      bytesOneByOne<A>(std::span<const A>(values).subspan(3, kCount - 10));
  onEveryPath([&] {
    ASSERT_EQ(toInts(serial::encode(array)), expected);
    ASSERT_EQ(toInts(serial::encode(middle)), middleBytes);
    const serial::Bytes bytes = bytesOf(expected);
    const auto reader = serial::get<C>();
    ASSERT_TRUE(sameMemory(doneOf(serial::runGet(reader, bytes)).value, values));
    for (const std::size_t piece : kPieces) {
      const auto done = doneOf(runChunked(reader, bytes, cutsEvery(bytes.size(), piece)));
      ASSERT_TRUE(sameMemory(done.value, values)) << "pieces of " << piece;
    }
  });
}

template <class C>
class BulkCodec : public ::testing::Test {};

using Arrays =
    ::testing::Types<vec::boxed::Vector<std::int8_t>, vec::unboxed::Vector<std::uint16_t>,
                     vec::storable::Vector<std::int32_t>, vec::primitive::Vector<float>,
                     std::vector<std::int64_t>, vec::boxed::Vector<double>,
                     vec::unboxed::Vector<double>, vec::primitive::Vector<std::int16_t>,
                     std::vector<std::uint32_t>, vec::storable::Vector<char>, std::vector<Unit>,
                     vec::boxed::Vector<Milliseconds>, vec::storable::Vector<Triple>,
                     std::vector<Point>, vec::boxed::Vector<Point>, vec::storable::Vector<Mixed>,
                     std::vector<Mixed>, vec::boxed::Vector<Twelve>, std::vector<Twelve>>;
TYPED_TEST_SUITE(BulkCodec, Arrays);

TYPED_TEST(BulkCodec, EncodesAndDecodesAsEachElementsCodec) { expectBulkCodec<TypeParam>(); }

// Vectors inside records are read into the record where it lies, replacing
// what they held (each holder's vectors differ in length); a std::array of
// 160 bytes inside a record that does not convert in bulk is converted on
// its own.
TEST(BulkCodecInRecords, VectorsReadInPlaceAsEachElementsCodec) {
  std::vector<Holder> holders;
  for (std::size_t i = 0; i < 12; ++i) {
    std::array<std::int32_t, 40> fixed;
    for (std::size_t k = 0; k < fixed.size(); ++k) fixed[k] = valueAt<std::int32_t>(i + k);
    holders.push_back({valuesOf<std::int32_t>(i * 7), valuesOf<Mixed>(i * 3), fixed});
  }
  std::vector<int> expected = {0, 0, 0, 0, 0, 0, 0, static_cast<int>(holders.size())};
  for (const Holder& h : holders) {
    const std::vector<int> xs = bytesOneByOne<std::int32_t>(h.xs);
    const std::vector<int> ms = bytesOneByOne<Mixed>(h.ms);
    expected.insert(expected.end(), xs.begin(), xs.end());
    expected.insert(expected.end(), ms.begin(), ms.end());
    // Its count left out: a std::array has none.
    const std::vector<int> fixed = bytesOneByOne<std::int32_t>(h.fixed);
    expected.insert(expected.end(), fixed.begin() + 8, fixed.end());
  }
  const auto same = [&](const std::vector<Holder>& read) {
    if (read.size() != holders.size()) return false;
    for (std::size_t i = 0; i < holders.size(); ++i) {
      if (!sameMemory(read[i].xs, holders[i].xs) || !sameMemory(read[i].ms, holders[i].ms) ||
          read[i].fixed != holders[i].fixed) {
        return false;
      }
    }
    return true;
  };
  onEveryPath([&] {
    ASSERT_EQ(toInts(serial::encode(holders)), expected);
    const serial::Bytes bytes = bytesOf(expected);
    const auto reader = serial::get<std::vector<Holder>>();
    ASSERT_TRUE(same(doneOf(serial::runGet(reader, bytes)).value));
    for (const std::size_t piece : kPieces) {
      ASSERT_TRUE(same(doneOf(runChunked(reader, bytes, cutsEvery(bytes.size(), piece))).value))
          << "pieces of " << piece;
    }
  });
}

}  // namespace
