// point for the shapes of the structural representation (one-parameter
// view).
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unitwrap/pointed.hpp>

#include "case_table.hpp"
#include "probes.hpp"

namespace unitwrap_test {
namespace {

using unitwrap::point;
const std::string x = "x";
// Empty because it serves only as a template argument; no object of it is made here.
struct FieldMeta {};

TEST(PointShapes, BuildTheShapeAroundX) {
  using generics::Par1;
  using generics::Rec1;
  runCases({
      {"Par1", [] { EXPECT_EQ(point<Par1<std::string>>(x), Par1<std::string>{x}); }},
      {"U1", [] { EXPECT_EQ(point<generics::U1<std::string>>("a"), generics::U1<std::string>{}); }},
      {"Rec1",
       [] {
         // The extra parentheses keep the comma in the template argument list from splitting the
         // macro's arguments.
         EXPECT_EQ((point<Rec1<std::vector, std::string>>(x).unRec1), std::vector<std::string>{x});
       }},
      {"M1",
       [] {
         EXPECT_EQ((point<generics::M1<FieldMeta, Par1<std::string>>>(x).unM1),
                   Par1<std::string>{x});
       }},
      {"Comp1",
       [] {
         // The expected value is a vector of one engaged optional: x converts to optional("x"),
         // which becomes the single element.
         EXPECT_EQ((point<generics::Comp1<std::vector, std::optional, std::string>>(x).unComp1),
                   std::vector<std::optional<std::string>>{x});
       }},
      {"Prod1",
       [] {
         const auto both =
             point<generics::Prod1<Par1<std::string>, Rec1<std::optional, std::string>>>(x);
         EXPECT_EQ(both.first, Par1<std::string>{x});
         EXPECT_EQ(both.second.unRec1, std::optional(x));
       }},
  });
}

// Both cases share the callLog() vector, so each clears it before calling point; entries left by
// an earlier case would break the exact comparison.
TEST(PointShapes, NestedShapesCallInnerPointsOnceInOrder) {
  runCases({
      {"Comp1: inner first",
       [] {
         callLog().clear();
         const auto comp = point<generics::Comp1<Outer, Inner, std::string>>(x);
         // The first value belongs to Outer and the second to the Inner it holds. Inner's point
         // has to run first because its result is the argument of Outer's.
         EXPECT_EQ(comp.unComp1.value.value, x);
         // Comparing the whole log checks the count as well as the order, since a repeated call
         // would add a third entry.
         EXPECT_EQ(callLog(), (std::vector<std::string>{"Inner::point", "Outer::point"}));
       }},
      {"Prod1: left part first",
       [] {
         callLog().clear();
         // Outer is the left part here, so the expected log is the reverse of the one in the
         // nested case above.
         const auto prod = point<generics::Prod1<generics::Rec1<Outer, std::string>,
                                                 generics::Rec1<Inner, std::string>>>(x);
         EXPECT_EQ(prod.first.unRec1.value, x);
         EXPECT_EQ(prod.second.unRec1.value, x);
         EXPECT_EQ(callLog(), (std::vector<std::string>{"Outer::point", "Inner::point"}));
       }},
  });
}

}  // namespace
}  // namespace unitwrap_test
