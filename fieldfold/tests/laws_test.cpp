// The semigroup and monoid laws of the wrapper on random records whose
// fields mix commutative and order-sensitive combines.
#include <fieldfold/generic.hpp>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Sample {
  std::string text;
  algebra::Sum<std::int64_t> total;
  // Needs 64 bits: the stimes test multiplies up to twelve equal factors, and 9 to the twelfth is
  // 282429536481, far beyond a 32-bit int, where signed overflow would be undefined.
  algebra::Product<std::int64_t> scale;
  algebra::Max<int> peak;
  algebra::Min<int> low;
  algebra::monoid::First<int> first;
  algebra::monoid::Last<std::string> last;
  std::optional<algebra::Sum<int>> maybe;
  std::vector<int> items;
  algebra::Dual<std::string> reversed;
  friend bool operator==(const Sample&, const Sample&) = default;
};

using Wrapped = fieldfold::GenericSemigroupMonoid<Sample>;

// Each call to next advances the generator, so successive samples differ, while every new
// RandomSamples starts the same sequence again.
class RandomSamples {
 public:
  Wrapped next() {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); };
    auto text = [&] {
      // One letter repeated up to three times, such as "ccc", or an empty string.
      return std::string(static_cast<std::size_t>(pick(0, 3)),
                         static_cast<char>('a' + pick(0, 25)));
    };
    // Empty in about one case of three. The value is an argument, so it is drawn even when it is
    // then dropped.
    auto maybe = [&](auto value) { return pick(0, 2) == 0 ? std::nullopt : std::optional(value); };
    std::vector<int> items(static_cast<std::size_t>(pick(0, 2)));
    for (int& item : items) {
      item = pick(-9, 9);
    }
    // Braced initialisers are evaluated left to right, so draws follow field order; a new field
    // shifts the draws after it.
    return Wrapped{Sample{text(),
                          {pick(-1000, 1000)},
                          {pick(-9, 9)},
                          {pick(-50, 50)},
                          {pick(-50, 50)},
                          {maybe(pick(0, 9))},
                          {maybe(text())},
                          maybe(algebra::Sum<int>{pick(-9, 9)}),
                          items,
                          {text()}}};
  }

 private:
  // The fixed seed lets a failing sample index be reproduced with the same standard library; the
  // distribution's results may differ between libraries.
  std::mt19937 gen_{20240607};
};

TEST(FieldfoldLawsTest, CombineIsAssociative) {
  RandomSamples samples;
  for (int i = 0; i < 300; ++i) {
    const Wrapped a = samples.next(), b = samples.next(), c = samples.next();
    ASSERT_EQ(algebra::combine(algebra::combine(a, b), c),
              algebra::combine(a, algebra::combine(b, c)))
        << "sample " << i;
  }
}

TEST(FieldfoldLawsTest, IdentityIsNeutralOnBothSides) {
  RandomSamples samples;
  const Wrapped e = algebra::mempty<Wrapped>();
  for (int i = 0; i < 300; ++i) {
    const Wrapped a = samples.next();
    // Both sides are needed, since order-sensitive fields could accept an identity on one side
    // only.
    ASSERT_EQ(algebra::combine(e, a), a) << "sample " << i;
    ASSERT_EQ(algebra::combine(a, e), a) << "sample " << i;
  }
}

// gmappend and gmempty build records in place, field by field; they must
// agree with the shapes' own gmappend_ and gmempty_ on the representation.
TEST(FieldfoldLawsTest, RecordOperationsAgreeWithTheShapes) {
  using Rep = generics::Rep<Sample>;
  RandomSamples samples;
  for (int i = 0; i < 100; ++i) {
    const Sample a = samples.next().getGenericSemigroupMonoid;
    const Sample b = samples.next().getGenericSemigroupMonoid;
    // The right-hand side takes the long way: both records to shapes, combined there, and back.
    ASSERT_EQ(fieldfold::gmappend(a, b),
              generics::to<Sample>(fieldfold::gmappend_(generics::from(a), generics::from(b))))
        << "sample " << i;
  }
  EXPECT_EQ(fieldfold::gmempty<Sample>(), generics::to<Sample>(fieldfold::gmempty_<Rep>()));
}

TEST(FieldfoldLawsTest, StimesAgreesWithRepeatedCombine) {
  RandomSamples samples;
  for (int n = 1; n <= 12; ++n) {
    const Wrapped a = samples.next();
    Wrapped repeated = a;
    // Starts at 1 because repeated already holds one a: a count of 3 runs two combines, and a
    // count of 1 none.
    for (int i = 1; i < n; ++i) {
      repeated = algebra::combine(repeated, a);
    }
    ASSERT_EQ(algebra::stimes(n, a), repeated) << "count " << n;
  }
}

}  // namespace
