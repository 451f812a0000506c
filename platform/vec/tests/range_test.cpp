/*
 * Checks that the immutable arrays of all four kinds work as standard ranges. Static assertions
 * first settle which kinds are random-access and which are contiguous, so a wrong category stops
 * the build. Typed tests then run the same bodies over 64-bit integer arrays of each kind: element
 * access, algorithms, construction, equality and slices. The remaining tests cover what depends on
 * the kind: spans over in-place elements, moving strings into boxed arrays, element layouts read
 * by value, and storable arrays over memory owned elsewhere.
 */
#include <vec/vec.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <numeric>
#include <ranges>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <retain/shared.hpp>

namespace {

using Boxed = vec::boxed::Vector<std::int64_t>;
using Unboxed = vec::unboxed::Vector<std::int64_t>;
using Storable = vec::storable::Vector<std::int64_t>;
using Primitive = vec::primitive::Vector<std::int64_t>;

// A storable element with a layout of its own: two bytes, high byte first.
struct Swapped {
  std::uint16_t value;
  friend bool operator==(Swapped, Swapped) = default;
};

}  // namespace

// Swapped is trivially copyable, so without this full specialisation the generic in-place layout
// would be chosen. It has to stand outside the unnamed namespace and before the first use of
// Swapped as an element. Declaring no inPlace keeps StorableInPlace false, so arrays of Swapped
// have no data().
template <>
struct vec::StorableImpl<Swapped> {
  static constexpr std::size_t sizeOf = 2;
  // Access goes byte by byte, so any address will do; unsafeFromBuffer tests the address modulo
  // this value and therefore never copies for Swapped.
  static constexpr std::size_t alignment = 1;
  static Swapped peekElemOff(const std::byte* base, std::size_t i) noexcept {
    const auto* p = base + 2 * i;
    // The bytes are widened before the shift, since shifting a std::byte by 8 would lose every
    // bit. Bytes 01 02 give 0x0100 | 0x02 = 0x0102.
    return {static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) << 8 |
                                       std::to_integer<unsigned>(p[1]))};
  }
  static void pokeElemOff(std::byte* base, std::size_t i, Swapped x) noexcept {
    base[2 * i] = static_cast<std::byte>(x.value >> 8);
    base[2 * i + 1] = static_cast<std::byte>(x.value & 0xff);
  }
};

namespace {

// Tests const V, because the arrays are read through const objects, and also requires the range's
// value type to be the array's own value_type.
template <class V>
constexpr bool kRandomAccess =
    std::ranges::random_access_range<const V>&& std::ranges::sized_range<const V>&&
        std::same_as<std::ranges::range_value_t<const V>, typename V::value_type>;

static_assert(kRandomAccess<Boxed> && kRandomAccess<Unboxed> && kRandomAccess<Storable> &&
              kRandomAccess<Primitive>);
// Unboxed numbers are their primitive representation's.
static_assert(std::ranges::contiguous_range<const Storable> &&
              std::ranges::contiguous_range<const Primitive> &&
              std::ranges::contiguous_range<const Unboxed>);
// A boxed view may hold slots not yet written, and a pair's components lie in two separate arrays,
// so neither can promise a run of whole elements in memory.
static_assert(!std::ranges::contiguous_range<const Boxed> &&
              !std::ranges::contiguous_range<const vec::unboxed::Vector<std::pair<int, double>>>);
// Boxed elements are references into the slots; unboxed pairs are computed.
static_assert(std::same_as<std::ranges::range_reference_t<const Boxed>, const std::int64_t&>);
static_assert(kRandomAccess<vec::unboxed::Vector<std::pair<int, double>>>);
// Elements not kept as their own object representation are read by value:
// a stored bool may be any byte, and Swapped has a layout of its own.
static_assert(kRandomAccess<vec::storable::Vector<bool>> &&
              !std::ranges::contiguous_range<vec::storable::Vector<bool>>);
static_assert(kRandomAccess<vec::storable::Vector<Swapped>> &&
              !std::ranges::contiguous_range<vec::storable::Vector<Swapped>>);
static_assert(std::ranges::contiguous_range<vec::primitive::Vector<bool>>);
// The element type is deduced from a list.
static_assert(
    std::same_as<decltype(vec::storable::Vector{1.5, 2.5}), vec::storable::Vector<double>>);

template <class V>
class RangeOfKind : public ::testing::Test {};
using Kinds = ::testing::Types<Boxed, Unboxed, Storable, Primitive>;
TYPED_TEST_SUITE(RangeOfKind, Kinds);

TYPED_TEST(RangeOfKind, ContainerMembersAndAlgorithms) {
  const TypeParam v{5, -3, 8, 1};
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FALSE(v.empty());
  EXPECT_TRUE(TypeParam().empty());
  EXPECT_EQ(v[0], 5);
  EXPECT_EQ(v[3], 1);

  std::int64_t sum = 0;
  for (const std::int64_t x : v) sum += x;
  EXPECT_EQ(sum, 11);
  // std::accumulate takes both ends as one type, so this also requires begin() and end() to return
  // the same iterator type, which a range-for does not.
  EXPECT_EQ(std::accumulate(v.begin(), v.end(), std::int64_t{0}), 11);
  EXPECT_EQ(std::ranges::max(v), 8);
  EXPECT_EQ(std::ranges::find(v, 8) - v.begin(), 2);
  EXPECT_EQ(std::ranges::distance(v), 4);
  // Indexing back from the end: position 4 - 2 = 2 holds 8.
  EXPECT_EQ(v.end()[-2], 8);
  EXPECT_EQ(std::vector<std::int64_t>(std::make_reverse_iterator(v.end()),
                                      std::make_reverse_iterator(v.begin())),
            (std::vector<std::int64_t>{1, 8, -3, 5}));
  std::vector<std::int64_t> sorted(v.begin(), v.end());
  std::ranges::sort(sorted);
  EXPECT_EQ(sorted, (std::vector<std::int64_t>{-3, 1, 5, 8}));
  const TypeParam odd{1, 3, 5, 7, 9};
  // The first element not less than 6 is 7, at index 3.
  EXPECT_EQ(std::ranges::lower_bound(odd, 6) - odd.begin(), 3);
}

TYPED_TEST(RangeOfKind, BuiltFromAStdVectorOrAList) {
  const std::vector<std::int64_t> source{4, 5, 6};
  const TypeParam fromVector(source);
  EXPECT_EQ(fromVector, (TypeParam{4, 5, 6}));
  EXPECT_TRUE(std::ranges::equal(fromVector, source));
  // One case differs in length, the next only in the last element, so equality must check both the
  // size and every position.
  EXPECT_FALSE(fromVector == (TypeParam{4, 5}));
  EXPECT_FALSE(fromVector == (TypeParam{4, 5, 7}));
  // Empty braces call the default constructor, so an array built from no elements is compared with
  // one that never had a block.
  EXPECT_EQ(TypeParam(std::vector<std::int64_t>{}), TypeParam{});
}

// A slice iterates its own elements, from the view's first element on.
TYPED_TEST(RangeOfKind, SlicesIterateTheirView) {
  const TypeParam whole{10, 11, 12, 13, 14};
  const TypeParam middle = whole.basicUnsafeSlice(1, 3);
  EXPECT_TRUE(std::ranges::equal(middle, std::vector<std::int64_t>{11, 12, 13}));
  EXPECT_EQ(middle[0], 11);
  EXPECT_EQ(middle.size(), 3u);
  // A slice may start at the end when it takes nothing: 5 + 0 <= 5 still meets the precondition.
  EXPECT_TRUE(whole.basicUnsafeSlice(5, 0).empty());
}

template <class V>
class ContiguousKind : public ::testing::Test {};
using ContiguousKinds = ::testing::Types<Storable, Primitive>;
TYPED_TEST_SUITE(ContiguousKind, ContiguousKinds);

TYPED_TEST(ContiguousKind, SpansViewTheElementsInPlace) {
  const TypeParam v{7, 8, 9, 10};
  const std::span<const std::int64_t> all(v);
  EXPECT_EQ(all.data(), v.data());
  EXPECT_EQ(all[2], 9);
  const TypeParam tail = v.basicUnsafeSlice(2, 2);
  // The slice shares the block, so its first element lies two elements into the whole array's
  // memory.
  EXPECT_EQ(tail.data(), v.data() + 2);
  EXPECT_EQ(std::span<const std::int64_t>(tail).back(), 10);
  EXPECT_EQ(std::ranges::data(v), v.data());
}

TEST(BoxedRange, AStdVectorRvalueMovesItsElementsIn) {
  std::vector<std::string> source{std::string(100, 'a'), std::string(200, 'b')};
  // Taken before the move. The string is long enough to keep its characters on the heap, so a
  // moved string keeps this address; a short one held inside the string object would not.
  const char* first = source[0].data();
  const vec::boxed::Vector<std::string> moved(std::move(source));
  EXPECT_EQ(moved[0].data(), first);
  EXPECT_EQ(moved[1], std::string(200, 'b'));

  const std::vector<std::string> kept{std::string(100, 'c')};
  // A const source cannot be moved from, so the strings get buffers of their own and the source
  // stays intact.
  const vec::boxed::Vector<std::string> copied(kept);
  EXPECT_NE(copied[0].data(), kept[0].data());
  EXPECT_EQ(copied[0], kept[0]);
}

TEST(StorableRange, CustomLayoutsReadByValue) {
  const vec::storable::Vector<Swapped> v{{0x0102}, {0xa0b0}};
  // Shows that the custom layout was used: a little-endian machine's own representation of 0x0102
  // would begin with 0x02.
  EXPECT_EQ(v.bytes()[0], std::byte{0x01});
  EXPECT_TRUE(std::ranges::equal(v, std::vector<Swapped>{{0x0102}, {0xa0b0}}));
  // Any nonzero byte of a stored bool reads as true.
  const auto raw = std::make_shared<const std::array<std::byte, 3>>(
      std::array{std::byte{0}, std::byte{7}, std::byte{1}});
  const auto flags =
      vec::storable::Vector<bool>::unsafeFromBuffer(retain::Keeper(raw), raw->data(), 3);
  EXPECT_TRUE(std::ranges::equal(flags, std::vector<bool>{false, true, true}));
}

// Foreign memory is viewed where it is aligned for the element and copied
// where it is not, so data() always points at properly aligned elements.
TEST(StorableRange, ForeignMemoryIsViewedWhenAlignedElseCopied) {
  const std::vector<std::int64_t> values{-1, 2, 1LL << 40};
  // Eight spare bytes leave room to place the same 24 bytes again one byte further on, ending at
  // 25 of 32.
  std::shared_ptr<std::byte[]> block(new std::byte[8 + values.size() * 8]);
  std::memcpy(block.get(), values.data(), values.size() * 8);
  const auto viewed = Storable::unsafeFromBuffer(retain::Keeper(block), block.get(), values.size());
  EXPECT_EQ(viewed.data(), reinterpret_cast<const std::int64_t*>(block.get()));
  EXPECT_TRUE(std::ranges::equal(viewed, values));

  // The earlier view shares this block, so its expectations have to run before this overwrite.
  std::memcpy(block.get() + 1, values.data(), values.size() * 8);
  const retain::Keeper keeper(block);
  // One byte past an aligned address is misaligned for the element, which takes the copying branch
  // of unsafeFromBuffer.
  const auto copied = Storable::unsafeFromBuffer(keeper, block.get() + 1, values.size());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(copied.data()) % alignof(std::int64_t), 0u);
  // The copy is owned by its new block, and the keeper passed in is not retained.
  EXPECT_NE(copied.owner(), keeper);
  EXPECT_TRUE(std::ranges::equal(copied, values));
}

}  // namespace
