// The operations of the semigroup and monoid interfaces, on a free
// "bracketing" type that shows how every combine is nested.
#include <algebra/algebra.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Not associative on purpose: its text records the nesting of the combines.
struct Bracket {
  std::string text;
  friend bool operator==(const Bracket&, const Bracket&) = default;
};

}  // namespace

template <>
struct algebra::SemigroupImpl<Bracket> {
  static Bracket combine(const Bracket& a, const Bracket& b) {
    return {"(" + a.text + "." + b.text + ")"};
  }
};

template <>
struct algebra::MonoidImpl<Bracket> {
  static Bracket mempty() { return {"e"}; }
};

namespace {

TEST(AlgebraSemigroupTest, SconcatNestsToTheRight) {
  EXPECT_EQ(algebra::sconcat(algebra::NonEmpty<Bracket>{{"a"}, {}}), Bracket{"a"});
  EXPECT_EQ(algebra::sconcat(algebra::NonEmpty<Bracket>{{"a"}, {{"b"}}}), Bracket{"(a.b)"});
  EXPECT_EQ(algebra::sconcat(algebra::NonEmpty<Bracket>{{"a"}, {{"b"}, {"c"}, {"d"}}}),
            Bracket{"(a.(b.(c.d)))"});
}

TEST(AlgebraSemigroupTest, MconcatNestsToTheRightEndingInTheIdentity) {
  EXPECT_EQ(algebra::mconcat(std::vector<Bracket>{}), Bracket{"e"});
  EXPECT_EQ(algebra::mconcat(std::vector<Bracket>{{"a"}}), Bracket{"(a.e)"});
  EXPECT_EQ(algebra::mconcat(std::vector<Bracket>{{"a"}, {"b"}, {"c"}}), Bracket{"(a.(b.(c.e)))"});
}

TEST(AlgebraSemigroupTest, MappendIsCombine) {
  EXPECT_EQ(algebra::mappend(Bracket{"a"}, Bracket{"b"}), Bracket{"(a.b)"});
}

// Repeated squaring: the result is right for every count, with far fewer
// combines than n - 1 for large n.
TEST(AlgebraSemigroupTest, StimesRepeatsByRepeatedSquaring) {
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(algebra::stimes(n, std::string("ab")).size(), 2u * static_cast<unsigned>(n));
    EXPECT_EQ(algebra::stimes(n, algebra::Sum<long>{3}).getSum, 3L * n);
  }
  EXPECT_EQ(algebra::stimes(3, std::string("xy")), "xyxyxy");
  EXPECT_EQ(algebra::stimesDefault(std::uint8_t{1}, Bracket{"a"}), Bracket{"a"});
  EXPECT_EQ(algebra::stimesDefault(2, Bracket{"a"}), Bracket{"(a.a)"});
  // 2^20 copies in about 20 squarings: a linear loop would take seconds.
  EXPECT_EQ(algebra::stimes(1 << 20, algebra::Sum<long>{2}).getSum, 2L << 20);
  EXPECT_EQ(algebra::stimes(std::int64_t{1} << 40, algebra::Sum<std::int64_t>{1}).getSum,
            std::int64_t{1} << 40);
}

TEST(AlgebraSemigroupTest, StimesRejectsACountBelowOne) {
  EXPECT_THROW(algebra::stimes(0, std::string("a")), std::invalid_argument);
  EXPECT_THROW(algebra::stimesDefault(-3, algebra::Sum<int>{1}), std::invalid_argument);
}

}  // namespace
