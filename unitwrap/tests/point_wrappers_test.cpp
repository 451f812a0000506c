// point for single-value wrappers, pairs, and the types that carry no
// element.
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include <unitwrap/pointed.hpp>

#include "case_table.hpp"
#include "probes.hpp"

namespace unitwrap_test {
namespace {

using unitwrap::point;
const std::string x = "x";
// A label that appears only as a template argument, so it needs no members.
struct Tag {};

// The numeric cases use 7 rather than 0, so a wrapper that ignored its argument and held a
// value-initialised int would fail.
TEST(PointWrappers, HoldX) {
  runCases({
      {"Identity", [] { EXPECT_EQ(point<functors::Identity<std::string>>(x).runIdentity, x); }},
      {"Dual", [] { EXPECT_EQ(point<algebra::Dual<std::string>>(x).getDual, x); }},
      {"Sum", [] { EXPECT_EQ(point<algebra::Sum<int>>(7).getSum, 7); }},
      {"Product", [] { EXPECT_EQ(point<algebra::Product<int>>(7).getProduct, 7); }},
      {"First", [] { EXPECT_EQ(point<algebra::First<std::string>>(x).getFirst, x); }},
      {"Last", [] { EXPECT_EQ(point<algebra::Last<std::string>>(x).getLast, x); }},
      {"Max", [] { EXPECT_EQ(point<algebra::Max<std::string>>(x).getMax, x); }},
      {"Min", [] { EXPECT_EQ(point<algebra::Min<std::string>>(x).getMin, x); }},
      {"WrappedMonoid",
       [] { EXPECT_EQ(point<algebra::WrappedMonoid<std::string>>(x).unwrapMonoid, x); }},
      {"Tagged", [] { EXPECT_EQ((point<functors::Tagged<Tag, std::string>>(x).unTagged), x); }},
  });
}

// The first component comes from the type's default and the second from x. For int that is 0; for
// Seed it is 42, supplied by the DefaultValue specialisation in probes.hpp. Seed{} would hold 0,
// so 42 shows that the specialisation was used.
TEST(PointWrappers, PairsTakeTheDefaultFirst) {
  runCases({
      {"pair, value-initialised",
       [] { EXPECT_EQ((point<std::pair<int, std::string>>(x)), std::pair(0, x)); }},
      {"pair, specialised default",
       [] { EXPECT_EQ((point<std::pair<Seed, std::string>>(x)), std::pair(Seed{42}, x)); }},
      {"tuple of two, as a pair",
       [] { EXPECT_EQ((point<std::tuple<Seed, std::string>>(x)), std::tuple(Seed{42}, x)); }},
      {"Arg",
       [] {
         // The two members are compared one by one, so the test needs no equality operator on Arg
         // itself.
         const auto arg = point<algebra::Arg<Seed, std::string>>(x);
         EXPECT_EQ(arg.first, Seed{42});
         EXPECT_EQ(arg.second, x);
       }},
  });
}

// Each case passes an argument that must leave no trace in the result. Where a value is stored, it
// is the default of the first type parameter.
TEST(PointWrappers, ElementFreeTypesIgnoreX) {
  runCases({
      {"Proxy",
       [] {
         // Two different arguments must produce equal results, which shows that neither was kept.
         EXPECT_EQ(point<functors::Proxy<std::string>>("a"),
                   point<functors::Proxy<std::string>>("b"));
       }},
      {"Const",
       [] {
         // "a" and "b" both give Seed{42}, so the stored value depends on the type alone.
         EXPECT_EQ((point<functors::Const<Seed, std::string>>("a").getConst), Seed{42});
         EXPECT_EQ((point<functors::Const<Seed, std::string>>("b").getConst), Seed{42});
       }},
      {"Constant",
       [] {
         EXPECT_EQ((point<functors::Constant<std::string, int>>(1).getConstant), "");
         // The element is the int 2, yet the result holds 42 from DefaultValue<Seed>.
         EXPECT_EQ((point<functors::Constant<Seed, int>>(2).getConstant), Seed{42});
       }},
  });
}

}  // namespace
}  // namespace unitwrap_test
