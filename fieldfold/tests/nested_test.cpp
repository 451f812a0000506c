// Fields that are themselves plain records, folds of plain records, and
// argument-dependent combine of the wrapper.
#include <fieldfold/generic.hpp>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using fieldfold::GenericSemigroupMonoid;
using fieldfold::gmappend;
using fieldfold::gmconcat;
using fieldfold::gmempty;

struct Span {
  algebra::Min<int> first;
  algebra::Max<int> last;
  friend bool operator==(const Span&, const Span&) = default;
};

struct Visit {
  std::string path;
  Span span;
  std::set<std::string> tags;
  std::map<std::string, int> firstSeen;
  friend bool operator==(const Visit&, const Visit&) = default;
};

TEST(FieldfoldNestedTest, PlainRecordFieldCombinesFieldByField) {
  const Visit a{"a", {{3}, {5}}, {"x"}, {{"k", 1}}};
  const Visit b{"b", {{1}, {4}}, {"y"}, {{"k", 2}, {"m", 3}}};
  EXPECT_EQ(gmappend(a, b), (Visit{"ab", {{1}, {5}}, {"x", "y"}, {{"k", 1}, {"m", 3}}}));
  EXPECT_EQ(gmappend(b, a), (Visit{"ba", {{1}, {5}}, {"x", "y"}, {{"k", 2}, {"m", 3}}}));
  EXPECT_EQ(gmempty<Visit>(), (Visit{"", gmempty<Span>(), {}, {}}));
  EXPECT_EQ(gmempty<Span>(), (Span{{INT_MAX}, {INT_MIN}}));
  static_assert(fieldfold::NestedRecord<Span> && fieldfold::FieldMonoid<Span>);
}

// A nested record keeps the rules of its own fields: no identity when one of
// them has none, and no combine when one of them has none.
TEST(FieldfoldNestedTest, NestedRecordNeedsWhatItsFieldsNeed) {
  struct Keeps {
    algebra::First<int> first;
  };
  struct HoldsKeeps {
    std::string text;
    Keeps keeps;
  };
  static_assert(fieldfold::GenericSemigroup<HoldsKeeps>);
  static_assert(!fieldfold::GenericMonoid<HoldsKeeps>);
  struct Plain {
    int count;
  };
  struct HoldsPlain {
    Plain plain;
  };
  static_assert(!fieldfold::GenericSemigroup<HoldsPlain>);
}

// A type whose semigroup is someone's decision never borrows one from its
// fields: Sum of text is no concatenation, and a record with its own
// semigroup keeps it.
struct Money {
  algebra::Sum<int> cents;
  friend bool operator==(const Money&, const Money&) = default;
};

}  // namespace

template <>
struct algebra::SemigroupImpl<Money> {
  // Saturates at 1000 cents, unlike the field's own combine.
  static Money combine(const Money& a, const Money& b) {
    return {{std::min(a.cents.getSum + b.cents.getSum, 1000)}};
  }
};

namespace {

TEST(FieldfoldNestedTest, DeclaredSemigroupsWin) {
  struct SumOfText {
    algebra::Sum<std::string> text;
  };
  static_assert(!algebra::Semigroup<algebra::Sum<std::string>>);
  static_assert(!fieldfold::GenericSemigroup<SumOfText>);
  struct Wallet {
    Money money;
  };
  EXPECT_EQ(gmappend(Wallet{{{900}}}, Wallet{{{300}}}).money, (Money{{1000}}));
  // Money has a combine but no identity of its own: none is taken from its
  // field.
  static_assert(!fieldfold::GenericMonoid<Wallet>);
}

TEST(FieldfoldNestedTest, GmconcatIsTheRightFoldEndingInTheIdentity) {
  struct Case {
    std::vector<Visit> xs;
    Visit expected;
  };
  const Visit a{"a", {{3}, {5}}, {"x"}, {}};
  const Visit b{"b", {{1}, {4}}, {}, {{"k", 2}}};
  const Case cases[] = {
      {{}, gmempty<Visit>()},
      {{a}, gmappend(a, gmempty<Visit>())},
      {{a, b, a}, gmappend(a, gmappend(b, gmappend(a, gmempty<Visit>())))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xs.size());
    EXPECT_EQ(gmconcat(c.xs), c.expected);
    std::vector<GenericSemigroupMonoid<Visit>> wrapped;
    for (const Visit& x : c.xs) {
      wrapped.push_back({x});
    }
    EXPECT_EQ(algebra::mconcat(wrapped).getGenericSemigroupMonoid, c.expected);
  }
}

// The identity is made once; the fold then combines from the right, so the
// last element's combine runs first.
struct Counted {
  int id;
};

int identities = 0;
std::vector<int> combined;

}  // namespace

template <>
struct algebra::SemigroupImpl<Counted> {
  static Counted combine(const Counted& a, const Counted& b) {
    combined.push_back(a.id);
    if (a.id < 0) {
      throw std::runtime_error("negative");
    }
    return b;
  }
};

template <>
struct algebra::MonoidImpl<Counted> {
  static Counted mempty() {
    ++identities;
    return {0};
  }
};

namespace {

TEST(FieldfoldNestedTest, GmconcatMakesTheIdentityOnceAndPassesFailuresThrough) {
  struct Holder {
    Counted counted;
  };
  identities = 0;
  combined.clear();
  (void)gmconcat(std::vector<Holder>{{{1}}, {{2}}, {{3}}});
  EXPECT_EQ(identities, 1);
  EXPECT_EQ(combined, (std::vector<int>{3, 2, 1}));
  EXPECT_THROW((void)gmconcat(std::vector<Holder>{{{1}}, {{-1}}}), std::runtime_error);
}

TEST(FieldfoldNestedTest, CombineFoundByArgumentDependentLookup) {
  const GenericSemigroupMonoid<Span> x{{{3}, {5}}};
  const GenericSemigroupMonoid<Span> y{{{1}, {4}}};
  EXPECT_EQ(combine(x, y), algebra::combine(x, y));
  EXPECT_EQ(combine(x, y).getGenericSemigroupMonoid, (Span{{1}, {5}}));
}

}  // namespace
