#include <vec/vec.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

template <class V>
class Kind : public ::testing::Test {};
using Kinds =
    ::testing::Types<vec::boxed::Vector<std::int64_t>, vec::unboxed::Vector<std::int64_t>,
                     vec::storable::Vector<std::int64_t>, vec::primitive::Vector<std::int64_t>>;
TYPED_TEST_SUITE(Kind, Kinds);

TYPED_TEST(Kind, SlicesAreViewsOfTheirBlock) {
  const auto whole = TypeParam{10, 11, 12, 13, 14, 15};
  // Offsets count from the slice, not the block: the first slice holds 11 to 14, so offset 1 and
  // length 2 of it give 12, 13.
  const auto middle = whole.basicUnsafeSlice(1, 4).basicUnsafeSlice(1, 2);
  EXPECT_EQ(vec::toStdVector(middle), (std::vector<std::int64_t>{12, 13}));
  // An offset equal to the length is allowed when the slice is empty.
  EXPECT_EQ(vec::toStdVector(whole.basicUnsafeSlice(6, 0)), std::vector<std::int64_t>{});
  EXPECT_FALSE(whole == middle);
  EXPECT_TRUE(middle == (TypeParam{12, 13}));
}

TYPED_TEST(Kind, FreezeTakesOverTheWrittenElements) {
  auto m = TypeParam::Mutable::basicUnsafeNew(3);
  // Casting before subtracting keeps the arithmetic signed, so the slots get -1, 0 and 1; the
  // freeze below takes just the first two.
  for (std::size_t i = 0; i < 3; ++i) m.basicUnsafeWrite(i, static_cast<std::int64_t>(i) - 1);
  const auto prefix = TypeParam::basicUnsafeFreeze(m.basicUnsafeSlice(0, 2));
  EXPECT_EQ(vec::toStdVector(prefix), (std::vector<std::int64_t>{-1, 0}));
}

TEST(Storable, BlocksAreAlignedForTheElement) {
  struct alignas(128) Big {
    char c;
  };
  // With n = 0 a null address would pass as well, since 0 % 128 is 0.
  for (std::size_t n : {0u, 1u, 3u}) {
    const auto m = vec::storable::MVector<Big>::basicUnsafeNew(n);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(m.address()) % 128, 0u);
  }
}

TEST(Unboxed, PairsUnboxIntoOneArrayPerComponent) {
  using P = std::pair<std::int8_t, std::pair<double, bool>>;
  const auto v = vec::unboxed::Vector<P>{{1, {0.5, true}}, {-2, {1.5, false}}};
  EXPECT_EQ(v.basicUnsafeIndexM(1), (P{-2, {1.5, false}}));
  // The slice's offset has to reach the nested components too, or index 0 would mix in parts of
  // the first pair.
  EXPECT_EQ(v.basicUnsafeSlice(1, 1).basicUnsafeIndexM(0), (P{-2, {1.5, false}}));
}

// Built in place, or not at all: a failing element leaves nothing behind
// (the sanitizer build checks that every element made is destroyed and the
// block freed).
TEST(Boxed, GenerateBuildsEachSlotOnceOrNothing) {
  using Strings = vec::boxed::Vector<std::string>;
  // Forty characters exceed the usual small-string buffers, so each element owns heap memory and a
  // leak would show.
  auto text = [](std::size_t i) { return std::string(40, static_cast<char>('a' + i)); };
  const auto v = vec::generate<Strings>(3, text);
  EXPECT_EQ(vec::toStdVector(v), (std::vector<std::string>{text(0), text(1), text(2)}));
  EXPECT_THROW(vec::generate<Strings>(5,
                                      [&](std::size_t i) {
                                        if (i == 3) throw std::runtime_error("element 3");
                                        return text(i);
                                      }),
               std::runtime_error);
}

// Runs of elements, as a decoder hands them over where its input lies in
// pieces, for every kind; a boxed block built in place keeps none of a run
// that fails in its middle.
TYPED_TEST(Kind, GeneratedInRuns) {
  const auto v = vec::generateRuns<TypeParam>(5, [](auto write) {
    write(2, [](std::size_t i) { return static_cast<std::int64_t>(10 + i); });
    write(3, [](std::size_t i) { return static_cast<std::int64_t>(20 + i); });
  });
  EXPECT_EQ(vec::toStdVector(v), (std::vector<std::int64_t>{10, 11, 20, 21, 22}));
}

// The elements' bytes written where the array keeps them, aligned for the
// element; only kinds whose elements are their own bytes are made so.
TYPED_TEST(Kind, MadeFromTheirBytes) {
  const std::array<std::int64_t, 3> elements = {5, -6, 1LL << 40};
  const std::byte* at = nullptr;
  const auto v = vec::generateBytes<TypeParam>(3, [&](std::byte* p) {
    at = p;
    std::memcpy(p, elements.data(), sizeof(elements));
  });
  EXPECT_EQ(vec::toStdVector(v), (std::vector<std::int64_t>(elements.begin(), elements.end())));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignof(std::int64_t), 0u);
  const std::int64_t* first;
  if constexpr (requires { v.data(); }) {
    first = v.data();
  } else {
    first = v.contiguous()->data();
  }
  EXPECT_EQ(static_cast<const void*>(first), static_cast<const void*>(at));
}
static_assert(!vec::GeneratedFromBytes<vec::boxed::Vector<std::string>> &&
              !vec::GeneratedFromBytes<vec::unboxed::Vector<std::pair<int, int>>> &&
              !vec::GeneratedFromBytes<vec::storable::Vector<bool>>);

TEST(Boxed, RunsBuildEachSlotOnceOrNothing) {
  using Strings = vec::boxed::Vector<std::string>;
  auto text = [](std::size_t i) { return std::string(40, static_cast<char>('a' + i)); };
  auto runs = [&](std::size_t failAt) {
    return [&text, failAt](auto write) {
      write(2, text);
      write(3, [&](std::size_t i) {
        if (i == failAt) throw std::runtime_error("element");
        return text(i);
      });
    };
  };
  EXPECT_EQ(vec::toStdVector(vec::generateRuns<Strings>(5, runs(9))),
            (std::vector<std::string>{text(0), text(1), text(0), text(1), text(2)}));
  EXPECT_THROW(vec::generateRuns<Strings>(5, runs(1)), std::runtime_error);
}

TEST(Boxed, UnwrittenSlotIsAnError) {
  const auto m = vec::boxed::MVector<std::vector<int>>::basicUnsafeNew(2);
  EXPECT_THROW((void)m.basicUnsafeRead(0), std::bad_optional_access);
}

// A block allocated empty: slots written in any order, some twice, some
// never (the sanitizer build checks that exactly the written ones are
// destroyed). A view of it is contiguous only once every slot is written.
TEST(Boxed, SlotsWrittenOneByOne) {
  using Strings = vec::boxed::Vector<std::string>;
  auto m = Strings::Mutable::basicUnsafeNew(4);
  // Shares m's slots: index 0 here is slot 2 of m.
  const auto tail = m.basicUnsafeSlice(2, 2);
  m.basicUnsafeWrite(3, std::string(40, 'd'));
  m.basicUnsafeWrite(0, std::string(40, 'x'));
  m.basicUnsafeWrite(0, std::string(40, 'a'));
  const Strings partial = Strings::basicUnsafeFreeze(m);
  EXPECT_EQ(partial[0], std::string(40, 'a'));
  EXPECT_EQ(partial.basicUnsafeSlice(2, 2)[1], std::string(40, 'd'));
  EXPECT_THROW((void)partial[2], std::bad_optional_access);
  // Slots 1 and 2 are still unwritten.
  EXPECT_FALSE(partial.contiguous().has_value());

  // Copying the handle copies no elements, so this write lands in slot 2 of m.
  auto again = tail;
  again.basicUnsafeWrite(0, "c");
  EXPECT_EQ(partial[2], "c");  // a later write shows through the earlier view
  EXPECT_THROW((void)partial[1], std::bad_optional_access);
  m.basicUnsafeWrite(1, "b");
  const Strings whole = Strings::basicUnsafeFreeze(m.basicUnsafeSlice(1, 3));
  ASSERT_TRUE(whole.contiguous().has_value());
  // The contiguous view points at the elements themselves, not at a copy.
  EXPECT_EQ(whole.contiguous()->data(), &whole[0]);
  EXPECT_EQ(std::vector<std::string>(whole.contiguous()->begin(), whole.contiguous()->end()),
            (std::vector<std::string>{"b", "c", std::string(40, 'd')}));

  const Strings built{"p", "q"};
  EXPECT_EQ(built.basicUnsafeSlice(1, 1).contiguous()->size(), 1u);
  // No slots means none unwritten, so the result holds an empty range.
  EXPECT_TRUE(Strings().contiguous()->empty());
}

// What each element interface accepts.
static_assert(vec::Unbox<std::pair<int, std::pair<float, char>>>);
static_assert(!vec::Unbox<std::vector<int>>);
// Prim is narrower than Unbox, which takes pairs.
static_assert(vec::Prim<double> && !vec::Prim<std::pair<int, int>>);
static_assert(vec::Storable<std::array<int, 2>> && !vec::Storable<std::vector<int>>);

}  // namespace
