/*
 * Checks field-wise combine and identity on small records, calling gmappend and gmempty directly
 * and reaching the same code through the wrapper with the algebra functions. What a type must not
 * support is asserted on the concepts with static_assert, so a wrong answer there stops the build,
 * while values are compared when the tests run. The records, with a class and a field type whose
 * specialisations are written by hand, sit in unnamed namespaces. Those namespaces close before
 * each specialisation of generics::Generic or algebra::SemigroupImpl and reopen after it, because
 * a specialisation must be declared in a namespace enclosing its template and before its first
 * use.
 */
#include <fieldfold/generic.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace {

using fieldfold::GenericSemigroupMonoid;
using fieldfold::gmappend;
using fieldfold::gmempty;

struct Tally {
  std::string text;
  algebra::Sum<int> count;
  friend bool operator==(const Tally&, const Tally&) = default;
};

using Wrapped = GenericSemigroupMonoid<Tally>;

Wrapped wrap(std::string text, int count) { return Wrapped{Tally{std::move(text), {count}}}; }

struct NoFields {
  friend bool operator==(const NoFields&, const NoFields&) = default;
};

struct Never : generics::Uninhabited {};

// A field type with a combine but no identity.
struct Keeper {
  std::string text;
  // First keeps the left operand, so no int can be neutral on its left; this one field is what
  // denies Keeper an identity.
  algebra::First<int> first;
  friend bool operator==(const Keeper&, const Keeper&) = default;
};

// The first two rows swap the operands: the sum is 3 both ways, but the text turns from "abcd"
// into "cdab", so only the text reveals a swapped combine. The last row has each field's identity
// on the left.
TEST(FieldfoldTest, CombinesFieldByFieldInRecordOrder) {
  struct Case {
    Tally left, right, expected;
  };
  const Case cases[] = {
      {{"ab", {1}}, {"cd", {2}}, {"abcd", {3}}},
      {{"cd", {2}}, {"ab", {1}}, {"cdab", {3}}},
      {{"", {0}}, {"x", {-4}}, {"x", {-4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left.text + "|" + c.right.text);
    EXPECT_EQ(gmappend(c.left, c.right), c.expected);
    EXPECT_EQ(algebra::combine(Wrapped{c.left}, Wrapped{c.right}), Wrapped{c.expected});
  }
}

TEST(FieldfoldTest, IdentityHoldsEachFieldsIdentity) {
  EXPECT_EQ(gmempty<Tally>(), (Tally{"", {0}}));
  // Wrapped{} equals the identity only because an empty string and 0 are the identities of these
  // two fields; a Product or Max field would break this shortcut.
  EXPECT_EQ(algebra::mempty<Wrapped>(), Wrapped{});
}

TEST(FieldfoldTest, WrapperSequenceOperations) {
  const Wrapped a = wrap("a", 1), b = wrap("b", 2), c = wrap("c", 4);
  // With an empty tail the head comes back as it is.
  EXPECT_EQ(algebra::sconcat(algebra::NonEmpty<Wrapped>{a, {}}), a);
  EXPECT_EQ(algebra::sconcat(algebra::NonEmpty<Wrapped>{a, {b, c}}),
            algebra::combine(a, algebra::combine(b, c)));
  // The counts 1, 2 and 4 add up to 7, and the text shows the order in which the elements were
  // taken.
  EXPECT_EQ(algebra::sconcat(algebra::NonEmpty<Wrapped>{a, {b, c}}), wrap("abc", 7));
  EXPECT_EQ(algebra::mconcat(std::vector<Wrapped>{}), algebra::mempty<Wrapped>());
  EXPECT_EQ(algebra::mconcat(std::vector<Wrapped>{a}),
            algebra::combine(a, algebra::mempty<Wrapped>()));
  EXPECT_EQ(algebra::mconcat(std::vector<Wrapped>{c, a, b}), wrap("cab", 7));
  EXPECT_EQ(algebra::stimes(1, a), a);
  EXPECT_EQ(algebra::stimes(3, b), algebra::combine(algebra::combine(b, b), b));
  EXPECT_EQ(algebra::stimes(3, b), wrap("bbb", 6));
  // A count of zero is refused even though Wrapped has an identity that could stand for it.
  EXPECT_THROW(algebra::stimes(0, a), std::invalid_argument);
}

TEST(FieldfoldTest, RecordWithoutFieldsHasItsOnlyValue) {
  // Pins the exact representation: two M1 layers around U1. Both layers hand the work down to U1,
  // whose combine ignores its operands and returns the empty shape.
  static_assert(
      std::is_same_v<generics::Rep<NoFields>,
                     generics::M1<generics::DataMeta<NoFields>,
                                  generics::M1<generics::ConsMeta<NoFields, 0>, generics::U1<>>>>);
  EXPECT_EQ(gmappend(NoFields{}, NoFields{}), NoFields{});
  EXPECT_EQ(gmempty<NoFields>(), NoFields{});
  EXPECT_EQ(algebra::mconcat(std::vector<GenericSemigroupMonoid<NoFields>>(3)),
            GenericSemigroupMonoid<NoFields>{});
}

TEST(FieldfoldTest, TypeWithoutValuesHasCombineButNoIdentity) {
  // V1 has a GSemigroupImpl specialisation but no GMonoidImpl one, since an identity would have to
  // be a value of the type.
  static_assert(fieldfold::GSemigroup<generics::V1>);
  static_assert(!fieldfold::GMonoid<generics::V1>);
  static_assert(fieldfold::GenericSemigroup<Never>);
  static_assert(!fieldfold::GenericMonoid<Never>);
  static_assert(algebra::Semigroup<GenericSemigroupMonoid<Never>>);
  static_assert(!algebra::Monoid<GenericSemigroupMonoid<Never>>);
}

TEST(FieldfoldTest, AlternativesHaveNeitherCombineNorIdentity) {
  using Choice = std::variant<std::string, std::vector<int>>;
  // Text and vectors each combine on their own, so it is the choice between them that rules this
  // type out.
  static_assert(!fieldfold::GSemigroup<generics::Rep<Choice>>);
  static_assert(!fieldfold::GenericSemigroup<Choice>);
  static_assert(!fieldfold::GenericMonoid<Choice>);
  static_assert(!algebra::Semigroup<GenericSemigroupMonoid<Choice>>);
  static_assert(!algebra::Monoid<GenericSemigroupMonoid<Choice>>);
  // A field of such a type has no combine either.
  struct HoldsChoice {
    Choice choice;
  };
  static_assert(!fieldfold::GenericSemigroup<HoldsChoice>);
}

TEST(FieldfoldTest, FieldWithoutIdentityGivesSemigroupOnly) {
  static_assert(fieldfold::GenericSemigroup<Keeper>);
  static_assert(!fieldfold::GenericMonoid<Keeper>);
  static_assert(algebra::Semigroup<GenericSemigroupMonoid<Keeper>>);
  static_assert(!algebra::Monoid<GenericSemigroupMonoid<Keeper>>);
  // The text is concatenated while First keeps the left 1.
  EXPECT_EQ(gmappend(Keeper{"a", {1}}, Keeper{"b", {2}}), (Keeper{"ab", {1}}));
}

TEST(FieldfoldTest, RejectsFieldsWithoutCombine) {
  struct PlainNumber {
    std::string text;
    int count;
  };
  // Prod1 needs a combine on both sides, so the int rejects the whole record although its text
  // would combine.
  static_assert(!fieldfold::GenericSemigroup<PlainNumber>);
  static_assert(!algebra::Semigroup<GenericSemigroupMonoid<PlainNumber>>);
  static_assert(!fieldfold::GenericSemigroup<int>);
  // Text combines as a field through its own semigroup, but GenericSemigroup asks for a
  // representation whose shapes combine, which is a different question.
  static_assert(!fieldfold::GenericSemigroup<std::string>);
  static_assert(!fieldfold::GSemigroup<int>);
  static_assert(!fieldfold::GSemigroup<generics::Sum1<generics::U1<>, generics::U1<>>>);
  static_assert(!fieldfold::GSemigroup<generics::Par1<std::string>>);
}

// The wrapper adds nothing to what it wraps.
TEST(FieldfoldTest, WrapperHasTheLayoutOfItsRecord) {
  struct Numbers {
    algebra::Sum<std::int64_t> total;
    algebra::Max<std::int32_t> peak;
    algebra::Min<std::uint8_t> low;
  };
  static_assert(sizeof(GenericSemigroupMonoid<Numbers>) == sizeof(Numbers));
  static_assert(alignof(GenericSemigroupMonoid<Numbers>) == alignof(Numbers));
  static_assert(std::is_standard_layout_v<GenericSemigroupMonoid<Numbers>>);
  static_assert(std::is_trivially_copyable_v<GenericSemigroupMonoid<Numbers>>);
  static_assert(sizeof(Wrapped) == sizeof(Tally));
  // Compared with the record instead of required outright, because the standard does not promise
  // that std::string is a standard-layout type.
  static_assert(std::is_standard_layout_v<Wrapped> == std::is_standard_layout_v<Tally>);
  static_assert(sizeof(GenericSemigroupMonoid<NoFields>) == sizeof(NoFields));
  static_assert(std::is_standard_layout_v<GenericSemigroupMonoid<NoFields>>);
}

struct Outer {
  // The wrapper has a semigroup of its own, so combineField calls algebra::combine here and does
  // not treat the field as a nested record.
  GenericSemigroupMonoid<Tally> inner;
  std::optional<algebra::Max<int>> best;
  friend bool operator==(const Outer&, const Outer&) = default;
};

TEST(FieldfoldTest, NestedRecordsCombineThroughTheirWrapper) {
  const Outer x{wrap("a", 1), std::nullopt};
  const Outer y{wrap("b", 2), algebra::Max<int>{9}};
  // An empty optional is neutral: nothing combined with 9 gives 9.
  EXPECT_EQ(gmappend(x, y), (Outer{wrap("ab", 3), algebra::Max<int>{9}}));
  EXPECT_EQ(gmempty<Outer>(), (Outer{wrap("", 0), std::nullopt}));
}

// A class that is not an aggregate takes part through a hand-written
// representation.
class Account {
 public:
  Account(std::string owner, int balance) : owner_(std::move(owner)), balance_{balance} {}
  const std::string& owner() const { return owner_; }
  int balance() const { return balance_.getSum; }
  friend bool operator==(const Account&, const Account&) = default;

 private:
  std::string owner_;
  algebra::Sum<int> balance_;
};

}  // namespace

// Offers from and to but no construct, so combineRecord and emptyRecord must go through the
// shapes. Rep, from and to describe the same two fields in the same order and have to change
// together.
template <>
struct generics::Generic<Account> {
  using Rep = M1<DataMeta<Account>,
                 M1<ConsMeta<Account, 0>, Prod1<K1<std::string>, K1<algebra::Sum<int>>>>>;
  // From the outside in, the braces open the two M1 layers, Prod1, and a K1 per field; the second
  // K1 has one more pair for the Sum inside it.
  static Rep from(const Account& a) { return {{{{a.owner()}, {{a.balance()}}}}}; }
  static Account to(const Rep& r) {
    return Account(r.unM1.unM1.first.unK1, r.unM1.unM1.second.unK1.getSum);
  }
};

namespace {

TEST(FieldfoldTest, HandWrittenRepresentation) {
  // The path is from on both accounts, gmappend_ on the shapes giving "ab" and 1 + 2, then to,
  // which calls the public constructor.
  EXPECT_EQ(gmappend(Account("a", 1), Account("b", 2)), Account("ab", 3));
  EXPECT_EQ(gmempty<Account>(), Account("", 0));
}

// A field's failure reaches the caller unchanged.
struct Fragile {
  int id;
  friend bool operator==(const Fragile&, const Fragile&) = default;
};

}  // namespace

// Declaring a semigroup makes Fragile combine as a unit; field by field it could not, as its plain
// int has no combine.
template <>
struct algebra::SemigroupImpl<Fragile> {
  static Fragile combine(const Fragile& a, const Fragile& b) {
    // Equal ids are the failing input; different ids add up, so 1 and 2 give 3.
    if (a.id == b.id) {
      throw std::runtime_error("same id");
    }
    return {a.id + b.id};
  }
};

namespace {

TEST(FieldfoldTest, FieldFailurePassesThrough) {
  struct Holder {
    std::string text;
    Fragile fragile;
  };
  // Holder has no operator==, so only the field is compared.
  EXPECT_EQ(gmappend(Holder{"a", {1}}, Holder{"b", {2}}).fragile, Fragile{3});
  EXPECT_THROW((void)gmappend(Holder{"a", {1}}, Holder{"b", {1}}), std::runtime_error);
}

}  // namespace
