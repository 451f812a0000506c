// The semigroups and monoids of the standard types and wrappers.
#include <algebra/algebra.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

// Outside namespace algebra, with no using-declaration in sight: only
// argument-dependent lookup can find combine.
template <class T>
T combineUnqualified(const T& a, const T& b) {
  // T is known at instantiation, and the lookup then searches the namespaces tied to T. For
  // monoid::First<int> that is algebra::monoid and not its parent algebra, so this call compiles
  // through the using-declaration of combine inside namespace monoid.
  return combine(a, b);
}

namespace {

using algebra::combine;
using algebra::mempty;

TEST(AlgebraInstancesTest, ContainersConcatenate) {
  EXPECT_EQ(combine(std::string("ab"), std::string("cd")), "abcd");
  EXPECT_EQ(mempty<std::string>(), "");
  EXPECT_EQ(combine(std::vector<int>{1, 2}, std::vector<int>{3}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(mempty<std::vector<int>>(), std::vector<int>{});
}

// Union; on a key both hold, the left entry stays.
template <class Map>
void expectLeftBiasedUnion() {
  // Key 2 sits in both maps with different values, which makes the bias visible: swapping the
  // operands changes its entry from "b" to "x", while keys 1 and 3 are the same either way.
  const Map left{{1, "a"}, {2, "b"}};
  const Map right{{2, "x"}, {3, "c"}};
  EXPECT_EQ(combine(left, right), (Map{{1, "a"}, {2, "b"}, {3, "c"}}));
  EXPECT_EQ(combine(right, left), (Map{{1, "a"}, {2, "x"}, {3, "c"}}));
  // The empty map must be neutral on both sides, so it is tried as the left operand and as the
  // right one.
  EXPECT_EQ(combine(mempty<Map>(), left), left);
  EXPECT_EQ(combine(left, mempty<Map>()), left);
}

TEST(AlgebraInstancesTest, SetsAndMapsUnite) {
  EXPECT_EQ(combine(std::set<int>{1, 2}, std::set<int>{2, 3}), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(mempty<std::set<int>>(), std::set<int>{});
  EXPECT_EQ(combine(std::unordered_set<int>{1}, std::unordered_set<int>{1, 4}),
            (std::unordered_set<int>{1, 4}));
  EXPECT_EQ(mempty<std::unordered_set<int>>(), std::unordered_set<int>{});
  {
    // Both map types run through the same helper lines, so the trace tells which one a failure
    // belongs to.
    SCOPED_TRACE("map");
    expectLeftBiasedUnion<std::map<int, std::string>>();
  }
  {
    SCOPED_TRACE("unordered_map");
    expectLeftBiasedUnion<std::unordered_map<int, std::string>>();
  }
}

// Unqualified combine finds the wrappers' semigroups, monoid::First and
// monoid::Last included.
TEST(AlgebraInstancesTest, CombineFoundByArgumentDependentLookup) {
  EXPECT_EQ(::combineUnqualified(algebra::Sum<int>{1}, algebra::Sum<int>{2}), algebra::Sum<int>{3});
  EXPECT_EQ(::combineUnqualified(algebra::Product<int>{2}, algebra::Product<int>{3}),
            algebra::Product<int>{6});
  EXPECT_EQ(::combineUnqualified(algebra::Min<int>{2}, algebra::Min<int>{1}), algebra::Min<int>{1});
  EXPECT_EQ(::combineUnqualified(algebra::Max<int>{2}, algebra::Max<int>{1}), algebra::Max<int>{2});
  EXPECT_EQ(::combineUnqualified(algebra::First<int>{1}, algebra::First<int>{2}),
            algebra::First<int>{1});
  EXPECT_EQ(::combineUnqualified(algebra::Last<int>{1}, algebra::Last<int>{2}),
            algebra::Last<int>{2});
  // An absent left operand converts to false, so combine falls through to the right one. The Last
  // case below mirrors this with the absent value on the right.
  EXPECT_EQ(::combineUnqualified(algebra::monoid::First<int>{std::nullopt},
                                 algebra::monoid::First<int>{2}),
            algebra::monoid::First<int>{2});
  EXPECT_EQ(
      ::combineUnqualified(algebra::monoid::Last<int>{1}, algebra::monoid::Last<int>{std::nullopt}),
      algebra::monoid::Last<int>{1});
  EXPECT_EQ(::combineUnqualified(algebra::Dual<std::string>{"a"}, algebra::Dual<std::string>{"b"}),
            algebra::Dual<std::string>{"ba"});
  EXPECT_EQ(::combineUnqualified(algebra::WrappedMonoid<std::string>{"a"},
                                 algebra::WrappedMonoid<std::string>{"b"}),
            algebra::WrappedMonoid<std::string>{"ab"});
  const algebra::Endo<int> addOne{[](int x) { return x + 1; }};
  // Each copy of addOne runs once, taking 0 to 1 and then to 2.
  EXPECT_EQ(::combineUnqualified(addOne, addOne).appEndo(0), 2);
}

TEST(AlgebraInstancesTest, OptionalCombinesPresentValues) {
  using O = std::optional<std::string>;
  // Two present values are joined by the string's own semigroup. With one side absent the other
  // passes through unchanged, which is what makes the empty optional an identity.
  EXPECT_EQ(combine(O{"a"}, O{"b"}), O{"ab"});
  EXPECT_EQ(combine(O{"a"}, O{}), O{"a"});
  EXPECT_EQ(combine(O{}, O{"b"}), O{"b"});
  EXPECT_EQ(combine(O{}, O{}), O{});
  EXPECT_EQ(mempty<O>(), O{});
  // A semigroup without identity still gives a monoid once optional.
  static_assert(algebra::Monoid<std::optional<algebra::First<int>>>);
}

TEST(AlgebraInstancesTest, PairsAndTuplesCombineComponentWise) {
  using P = std::pair<std::string, algebra::Sum<int>>;
  EXPECT_EQ(combine(P{"a", {1}}, P{"b", {2}}), (P{"ab", {3}}));
  EXPECT_EQ(mempty<P>(), (P{"", {0}}));
  using T = std::tuple<algebra::Max<int>, std::string, std::vector<int>>;
  // Each component follows its own rule: Max keeps 4 over 2, the strings join to "xy" and the
  // vectors to {1, 2}.
  EXPECT_EQ(combine(T{{4}, "x", {1}}, T{{2}, "y", {2}}), (T{{4}, "xy", {1, 2}}));
  // int has no infinity, so the identity of Max<int> comes from numeric_limits::lowest(), which
  // for an integer equals min().
  EXPECT_EQ(mempty<T>(), (T{{std::numeric_limits<int>::min()}, "", {}}));
  EXPECT_EQ(mempty<std::tuple<>>(), std::tuple<>{});
  EXPECT_EQ(combine(std::monostate{}, std::monostate{}), std::monostate{});
  EXPECT_EQ(mempty<std::monostate>(), std::monostate{});
}

TEST(AlgebraInstancesTest, NumericWrappers) {
  EXPECT_EQ(combine(algebra::Sum<int>{2}, algebra::Sum<int>{5}).getSum, 7);
  EXPECT_EQ(mempty<algebra::Sum<double>>().getSum, 0.0);
  EXPECT_EQ(combine(algebra::Product<int>{2}, algebra::Product<int>{5}).getProduct, 10);
  EXPECT_EQ(mempty<algebra::Product<std::int8_t>>().getProduct, 1);
  // Integers wrap around instead of overflowing.
  EXPECT_EQ(
      combine(algebra::Sum<int>{std::numeric_limits<int>::max()}, algebra::Sum<int>{1}).getSum,
      std::numeric_limits<int>::min());
  // Multiplied directly, both operands would promote to int, and where int has 32 bits 4294836225
  // overflows it. The product is taken in unsigned arithmetic instead and narrowed: 4294836225 is
  // 65534 * 65536 + 1, which leaves 1.
  EXPECT_EQ(combine(algebra::Product<std::uint16_t>{65535}, algebra::Product<std::uint16_t>{65535})
                .getProduct,
            1);
  // 2^62 * 4 is 2^64, which is 0 modulo 2^64.
  EXPECT_EQ(combine(algebra::Product<std::int64_t>{std::int64_t{1} << 62},
                    algebra::Product<std::int64_t>{4})
                .getProduct,
            0);
  EXPECT_EQ(combine(algebra::Min<int>{2}, algebra::Min<int>{-5}).getMin, -5);
  EXPECT_EQ(combine(algebra::Max<int>{2}, algebra::Max<int>{-5}).getMax, 2);
  EXPECT_EQ(mempty<algebra::Min<std::uint16_t>>().getMin, 65535);
  EXPECT_EQ(mempty<algebra::Max<int>>().getMax, std::numeric_limits<int>::min());
  // Infinity, not the largest finite value: an identity even for infinity.
  EXPECT_EQ(mempty<algebra::Min<double>>().getMin, std::numeric_limits<double>::infinity());
  // With lowest() as the identity, combining it with negative infinity would give back lowest(),
  // the larger of the two, and so lose the operand.
  EXPECT_EQ(mempty<algebra::Max<double>>().getMax, -std::numeric_limits<double>::infinity());
}

// On equal keys both keep the left operand, so that an arg min or arg max
// finds the first of the equal keys.
TEST(AlgebraInstancesTest, MinAndMaxOfArgBreakTiesByPosition) {
  using A = algebra::Arg<int, char>;
  // The payload is read out because Arg equality ignores it: comparing whole Min or Max values
  // would pass whichever operand had been kept.
  EXPECT_EQ(combine(algebra::Min<A>{{1, 'l'}}, algebra::Min<A>{{1, 'r'}}).getMin.second, 'l');
  EXPECT_EQ(combine(algebra::Max<A>{{1, 'l'}}, algebra::Max<A>{{1, 'r'}}).getMax.second, 'l');
  using MaxArg = algebra::Max<A>;
  // Folding from the right, 'c' beats 'd' by key 5 over 1, 'b' wins its tie with 'c' as the left
  // operand, and 'b' then beats 'a' by 5 over 3.
  EXPECT_EQ(
      algebra::sconcat(algebra::NonEmpty<MaxArg>{{{3, 'a'}}, {{{5, 'b'}}, {{5, 'c'}}, {{1, 'd'}}}})
          .getMax.second,
      'b');
  EXPECT_EQ(combine(algebra::Min<A>{{2, 'l'}}, algebra::Min<A>{{1, 'r'}}).getMin.second, 'r');
  EXPECT_EQ(combine(algebra::Max<A>{{2, 'l'}}, algebra::Max<A>{{1, 'r'}}).getMax.second, 'l');
  EXPECT_EQ((A{1, 'a'}), (A{1, 'b'}));
  // The payloads are ordered the other way round, so this holds through the keys alone.
  EXPECT_LT((A{1, 'z'}), (A{2, 'a'}));
}

TEST(AlgebraInstancesTest, FirstAndLast) {
  EXPECT_EQ(combine(algebra::First<int>{1}, algebra::First<int>{2}).getFirst, 1);
  EXPECT_EQ(combine(algebra::Last<int>{1}, algebra::Last<int>{2}).getLast, 2);
  using MF = algebra::monoid::First<int>;
  using ML = algebra::monoid::Last<int>;
  EXPECT_EQ(combine(MF{1}, MF{2}), MF{1});
  EXPECT_EQ(combine(MF{}, MF{2}), MF{2});
  EXPECT_EQ(combine(ML{1}, ML{2}), ML{2});
  EXPECT_EQ(combine(ML{1}, ML{}), ML{1});
  EXPECT_EQ(mempty<MF>(), MF{});
  EXPECT_EQ(mempty<ML>(), ML{});
  // Wrappers compare over contents whose comparison is not constexpr.
  using Owned = algebra::First<std::unique_ptr<int>>;
  // Equality here is that of the pointers, not of what they point to: two null pointers are equal,
  // and a null one differs from an allocated one.
  EXPECT_EQ(Owned{}, Owned{});
  EXPECT_NE(Owned{}, Owned{std::make_unique<int>(1)});
}

TEST(AlgebraInstancesTest, DualSwapsAndWrappedMonoidDelegates) {
  using D = algebra::Dual<std::string>;
  // Dual hands its operands to the string's combine in reverse, as "cd" then "ab". An identity is
  // neutral on both sides, so mempty needs no such change.
  EXPECT_EQ(combine(D{"ab"}, D{"cd"}), D{"cdab"});
  EXPECT_EQ(mempty<D>(), D{""});
  using W = algebra::WrappedMonoid<std::vector<int>>;
  EXPECT_EQ(combine(W{{1}}, W{{2}}), (W{{1, 2}}));
  EXPECT_EQ(mempty<W>(), W{});
}

TEST(AlgebraInstancesTest, EndoComposesRightToLeft) {
  const algebra::Endo<int> addOne{[](int x) { return x + 1; }};
  const algebra::Endo<int> twice{[](int x) { return x * 2; }};
  // The right operand runs first: 5 doubles to 10, then gains 1. Swapped, 5 becomes 6 and then 12,
  // so the pair of checks pins the order.
  EXPECT_EQ(combine(addOne, twice).appEndo(5), 11);
  EXPECT_EQ(combine(twice, addOne).appEndo(5), 12);
  EXPECT_EQ(combine(mempty<algebra::Endo<int>>(), addOne).appEndo(5), 6);
}

TEST(AlgebraInstancesTest, RejectsWhatHasNoImplementation) {
  static_assert(!algebra::Semigroup<int>);
  static_assert(!algebra::Semigroup<double>);
  // An optional joins two present values with the element's semigroup, and int has none.
  static_assert(!algebra::Semigroup<std::optional<int>>);
  static_assert(!algebra::Semigroup<algebra::Sum<std::string>>);
  static_assert(!algebra::Semigroup<algebra::Arg<int, int>>);
  // Without an order on the key there is nothing to pick by.
  struct Unordered {};
  // Arg offers its ordering when the key is three-way comparable. Unordered is not, so Min's
  // combine fails its constraint.
  static_assert(!algebra::Semigroup<algebra::Min<algebra::Arg<Unordered, int>>>);
  static_assert(!algebra::Monoid<algebra::First<int>>);
  static_assert(!algebra::Monoid<algebra::Last<int>>);
  // Strings can be compared, which suffices for the semigroup, but numeric_limits is not
  // specialised for them, so there is no greatest value to serve as identity.
  static_assert(!algebra::Monoid<algebra::Min<std::string>>);
  static_assert(algebra::Semigroup<algebra::Min<std::string>>);
  static_assert(algebra::Semigroup<std::pair<std::string, algebra::First<int>>>);
  // One component without an identity denies it to the whole pair, though the pair still combines.
  static_assert(!algebra::Monoid<std::pair<std::string, algebra::First<int>>>);
  static_assert(!algebra::Semigroup<std::tuple<std::string, int>>);
  // WrappedMonoid asks for a full monoid even to combine, so a type that is just a semigroup gives
  // it nothing.
  static_assert(!algebra::Semigroup<algebra::WrappedMonoid<algebra::First<int>>>);
  static_assert(!algebra::Monoid<algebra::Dual<algebra::Last<int>>>);
  // The wrappers declare their semigroup even where it does not apply, so
  // that nothing lends them one of their field's.
  static_assert(algebra::SemigroupSpecialised<algebra::Sum<std::string>>);
  // The specialisation exists for every element type while its combine is constrained, so this
  // holds although Max<Unordered> cannot be combined.
  static_assert(algebra::SemigroupSpecialised<algebra::Max<Unordered>>);
  static_assert(!algebra::SemigroupSpecialised<int>);
}

}  // namespace
