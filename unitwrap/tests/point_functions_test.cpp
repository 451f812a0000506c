// point for functions, arrows, actions and continuation-passing
// computations: they yield x whatever they are given.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unitwrap/pointed.hpp>

#include "case_table.hpp"

namespace unitwrap_test {
namespace {

using unitwrap::point;
// Static storage lets the case lambdas below use x with an empty capture list. Its length of 1
// also matters: the ContT test expects a.size() to be 1.
const std::string x = "x";

TEST(PointFunctions, ReturnXForEveryArgument) {
  runCases({
      {"FUN",
       [] {
         const auto f = point<std::function<std::string(int)>>(x);
         EXPECT_EQ(f(0), x);
         EXPECT_EQ(f(-5), x);
       }},
      {"Endo",
       [] {
         // The argument "other" tells a constant function from the identity, which would hand back
         // "other" instead of x.
         const auto endo = point<algebra::Endo<std::string>>(x);
         EXPECT_EQ(endo.appEndo(""), x);
         EXPECT_EQ(endo.appEndo("other"), x);
       }},
      {"Cokleisli",
       [] {
         // Building the value outside EXPECT_EQ keeps the commas of the template argument list
         // away from the macro, which would split on them.
         const auto cokleisli = point<functors::Cokleisli<std::vector, int, std::string>>(x);
         EXPECT_EQ(cokleisli.runCokleisli({}), x);
         EXPECT_EQ(cokleisli.runCokleisli({1, 2, 3}), x);
       }},
      {"WrappedArrow",
       [] {
         const auto arrow = point<functors::WrappedArrow<functors::Function, int, std::string>>(x);
         EXPECT_EQ(arrow.unwrapArrow(0), x);
         EXPECT_EQ(arrow.unwrapArrow(9), x);
       }},
      {"Static",
       [] {
         const auto wrapped = point<functors::Static<std::optional, int, std::string>>(x);
         // A failed ASSERT_TRUE returns from this lambda, so the dereferences below never touch an
         // empty optional.
         ASSERT_TRUE(wrapped.runStatic.has_value());
         EXPECT_EQ((*wrapped.runStatic)(0), x);
         EXPECT_EQ((*wrapped.runStatic)(3), x);
       }},
  });
}

TEST(PointFunctions, ContTAppliesTheContinuationToX) {
  const auto cont = point<functors::ContT<std::size_t, std::vector, std::string>>(x);
  std::vector<std::string> seen;
  // The continuation logs its argument in seen, so the test can check both what it received and
  // how often it ran.
  const auto result = cont.runContT([&seen](std::string a) {
    seen.push_back(a);
    return std::vector<std::size_t>{a.size(), 99};
  });
  EXPECT_EQ(seen, std::vector<std::string>{x});
  // "x" has size 1, hence {1, 99}; the extra 99 shows that the continuation's whole vector comes
  // back, not just its first element.
  EXPECT_EQ(result, (std::vector<std::size_t>{1, 99}));
}

TEST(PointFunctions, CurriedOverListsAppliesEachFunctionToXInOrder) {
  using Fn = std::function<std::string(std::string)>;
  const auto curried =
      point<functors::Curried<std::vector, std::vector, std::string, std::string>>(x);
  // One function appends and the other prepends, so "x" gives "x1" and then "2x". Applying them in
  // reverse order would give {"2x", "x1"} and fail.
  const std::vector<Fn> functions{[](std::string a) { return a + "1"; },
                                  [](std::string a) { return "2" + a; }};
  EXPECT_EQ(curried.runCurried(functions), (std::vector<std::string>{"x1", "2x"}));
  EXPECT_TRUE(curried.runCurried({}).empty());
}

TEST(PointFunctions, ActionsYieldXEveryRun) {
  runCases({
      {"IO",
       [] {
         const auto action = point<functors::IO<std::string>>(x);
         // Running the same action twice would expose an implementation that moved x out on the
         // first run.
         EXPECT_EQ(action.run(), x);
         EXPECT_EQ(action.run(), x);
       }},
      {"STM through atomically",
       [] {
         const auto action = functors::atomically(point<functors::STM<std::string>>(x));
         EXPECT_EQ(action.run(), x);
         EXPECT_EQ(action.run(), x);
       }},
  });
}

}  // namespace
}  // namespace unitwrap_test
