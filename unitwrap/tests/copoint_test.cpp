// copoint of every served type: the one element the structure designates.
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <unitwrap/copointed.hpp>

#include "case_table.hpp"
#include "probes.hpp"

namespace unitwrap_test {
namespace {

using unitwrap::copoint;
// At namespace scope, so the captureless lambdas in the tables can use it; a local string would
// have to be captured.
const std::string x = "x";
struct Tag {};
struct FieldMeta {};

// The neighbouring components differ from the expected one in type or value, so reading the wrong
// position either fails to compile or fails the comparison. In the quadruple, x comes first and
// "last" is expected, which rules out picking the first string.
TEST(CopointTuples, YieldTheLastComponent) {
  runCases({
      {"pair", [] { EXPECT_EQ(copoint(std::pair(1, x)), x); }},
      {"tuple of two", [] { EXPECT_EQ(copoint(std::tuple(1, x)), x); }},
      {"triple", [] { EXPECT_EQ(copoint(std::tuple(1, 2.0, x)), x); }},
      {"quadruple", [] { EXPECT_EQ(copoint(std::tuple(x, 1, 2.0, std::string("last"))), "last"); }},
      {"Arg",
       [] {
         // Arg acts like a pair here: its second field is the element, and the leading 1 is passed
         // over.
         EXPECT_EQ(copoint(algebra::Arg<int, std::string>{1, x}), x);
       }},
  });
}

TEST(CopointWrappers, YieldTheHeldValue) {
  runCases({
      {"NonEmpty with several elements",
       [] {
         // The elements after the head are present but must not influence the result.
         EXPECT_EQ(copoint(functors::NonEmpty<std::string>{"head", {"b", "c"}}), "head");
       }},
      {"Tree: the root, not a child",
       [] {
         // Two levels of children carry labels of their own, so a traversal that descended to
         // "child" or "deep" instead of stopping at the root would be caught.
         const functors::Tree<std::string> tree{"root", {{"child", {}}, {"other", {{"deep", {}}}}}};
         EXPECT_EQ(copoint(tree), "root");
       }},
      {"Identity", [] { EXPECT_EQ(copoint(functors::Identity<std::string>{x}), x); }},
      {"Dual", [] { EXPECT_EQ(copoint(algebra::Dual<std::string>{x}), x); }},
      {"Sum", [] { EXPECT_EQ(copoint(algebra::Sum<int>{7}), 7); }},
      {"Product", [] { EXPECT_EQ(copoint(algebra::Product<int>{7}), 7); }},
      {"First", [] { EXPECT_EQ(copoint(algebra::First<std::string>{x}), x); }},
      {"Last", [] { EXPECT_EQ(copoint(algebra::Last<std::string>{x}), x); }},
      {"Max", [] { EXPECT_EQ(copoint(algebra::Max<std::string>{x}), x); }},
      {"Min", [] { EXPECT_EQ(copoint(algebra::Min<std::string>{x}), x); }},
      {"WrappedMonoid", [] { EXPECT_EQ(copoint(algebra::WrappedMonoid<std::string>{x}), x); }},
      {"Tagged", [] { EXPECT_EQ((copoint(functors::Tagged<Tag, std::string>{x})), x); }},
      {"Par1", [] { EXPECT_EQ(copoint(generics::Par1<std::string>{x}), x); }},
  });
}

// A function holds no stored element, so copoint obtains one by calling it with the default value
// of its argument type. For int that is 0, so the identity gives 0. For Seed it is Seed{42}, which
// shows that the default is taken from the type's specialisation. A mutable reference parameter
// needs a modifiable object to bind to: ++a on a 0 returns 1.
TEST(CopointFunctions, ReadTheFunctionAtTheDefaultArgument) {
  runCases({
      {"identity yields the value-initialised default",
       [] { EXPECT_EQ(copoint(std::function<int(int)>([](int a) { return a; })), 0); }},
      {"identity yields a specialised default",
       [] { EXPECT_EQ(copoint(std::function<Seed(Seed)>([](Seed a) { return a; })), Seed{42}); }},
      {"argument by mutable reference",
       [] { EXPECT_EQ(copoint(std::function<int(int&)>([](int& a) { return ++a; })), 1); }},
      {"argument by reference",
       [] {
         // std::function can wrap a pointer to a member function; the object it is called on
         // arrives as the const std::string& argument.
         const std::function<std::size_t(const std::string&)> size = &std::string::size;
         EXPECT_EQ(copoint(size), 0u);
       }},
  });
}

// Each type here is a layer around one inner structure, so the expected result is whatever copoint
// gives for that inner structure. The extra braces in the rows initialise the inner structure
// within its wrapper.
TEST(CopointLifted, WrappersYieldTheInnerCopoint) {
  runCases({
      {"IdentityT",
       [] { EXPECT_EQ((copoint(functors::IdentityT<functors::Identity, std::string>{{x}})), x); }},
      {"Reverse",
       [] {
         // Reversal does not change which element is designated: the result is x, the head of the
         // wrapped NonEmpty, and not "b", its last element.
         EXPECT_EQ((copoint(functors::Reverse<functors::NonEmpty, std::string>{{x, {"b"}}})), x);
       }},
      {"Backwards",
       [] {
         EXPECT_EQ((copoint(functors::Backwards<functors::Tree, std::string>{{x, {}}})), x);
       }},
      {"WrappedApplicative",
       [] {
         EXPECT_EQ((copoint(functors::WrappedApplicative<functors::Identity, std::string>{{x}})),
                   x);
       }},
      {"WrappedMonad",
       [] {
         EXPECT_EQ((copoint(functors::WrappedMonad<functors::Identity, std::string>{{x}})), x);
       }},
      {"Rec1",
       [] {
         EXPECT_EQ((copoint(generics::Rec1<functors::NonEmpty, std::string>{{x, {}}})), x);
       }},
      {"M1",
       [] { EXPECT_EQ((copoint(generics::M1<FieldMeta, generics::Par1<std::string>>{{x}})), x); }},
  });
}

TEST(CopointLifted, CompositionsApplyTheOuterCopointFirst) {
  runCases({
      {"Compose",
       [] {
         // The call log is shared by the tests, so entries left by earlier calls would break the
         // exact comparison below.
         callLog().clear();
         // The three brace levels initialise the Compose, then the Outer, then the Inner that
         // holds x.
         const functors::Compose<Outer, Inner, std::string> composed{{{x}}};
         EXPECT_EQ(copoint(composed), x);
         // The outer copoint must run first because its result is the inner structure that the
         // second copoint reads.
         EXPECT_EQ(callLog(), (std::vector<std::string>{"Outer::copoint", "Inner::copoint"}));
       }},
      {"Comp1",
       [] {
         callLog().clear();
         const generics::Comp1<Outer, Inner, std::string> composed{{{x}}};
         EXPECT_EQ(copoint(composed), x);
         EXPECT_EQ(callLog(), (std::vector<std::string>{"Outer::copoint", "Inner::copoint"}));
       }},
      {"Compose over a computed outer element",
       [] {
         const functors::Compose<functors::Identity, functors::NonEmpty, std::string> composed{
             {{x, {"b"}}}};
         // The outer Identity yields the NonEmpty, whose head is x; "b" is never the answer.
         EXPECT_EQ(copoint(composed), x);
         using Fn = std::function<functors::Identity<std::string>(int)>;
         // The Identity does not exist until the function is called, so copoint has to hand back a
         // value made during the call rather than refer to something stored in the function.
         const Fn outer = [](int) { return functors::Identity<std::string>{"made"}; };
         EXPECT_EQ(copoint(outer).runIdentity, "made");
       }},
  });
}

TEST(CopointChoices, ReadOnlyTheHeldAlternative) {
  using LiftOuter = functors::Lift<Outer, std::string>;
  using MaybeApplyOuter = functors::MaybeApply<Outer, std::string>;
  using SumOuterInner = functors::Sum<Outer, Inner, std::string>;
  using Sum1 =
      generics::Sum1<generics::Rec1<Outer, std::string>, generics::Rec1<Inner, std::string>>;
  // Unlike Case, a row here carries the expected calls as data, so one loop can apply the same two
  // checks to each alternative.
  struct Row {
    const char* name;
    std::function<std::string()> copointOf;
    std::vector<std::string> calls;
  };
  // Rows with an empty call list hold a plain value, which is returned without consulting Outer's
  // copoint. The others log exactly one call, made by the alternative that is held. MaybeApply
  // keeps the plain value on the right and the structure on the left.
  const std::vector<Row> rows{
      {"Lift holding Pure", [] { return copoint(LiftOuter{functors::Pure<std::string>{x}}); }, {}},
      {"Lift holding the structure",
       [] { return copoint(LiftOuter{functors::Other<Outer<std::string>>{{x}}}); },
       {"Outer::copoint"}},
      {"MaybeApply holding the plain value",
       [] { return copoint(MaybeApplyOuter{{functors::Right<std::string>{x}}}); },
       {}},
      {"MaybeApply holding the structure",
       [] { return copoint(MaybeApplyOuter{{functors::Left<Outer<std::string>>{{x}}}}); },
       {"Outer::copoint"}},
      {"Sum, left",
       [] { return copoint(SumOuterInner{functors::InL<Outer<std::string>>{{x}}}); },
       {"Outer::copoint"}},
      {"Sum, right",
       [] { return copoint(SumOuterInner{functors::InR<Inner<std::string>>{{x}}}); },
       {"Inner::copoint"}},
      {"Sum1, left",
       [] { return copoint(Sum1{generics::L1<generics::Rec1<Outer, std::string>>{{{x}}}}); },
       {"Outer::copoint"}},
      {"Sum1, right",
       [] { return copoint(Sum1{generics::R1<generics::Rec1<Inner, std::string>>{{{x}}}}); },
       {"Inner::copoint"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clearing must come before copointOf runs, since that call fills the log compared two lines
    // later; without it, entries would pile up from row to row.
    callLog().clear();
    EXPECT_EQ(row.copointOf(), x);
    // The value check alone could not tell the alternatives apart, because each row yields x; the
    // log shows which copoint produced it.
    EXPECT_EQ(callLog(), row.calls);
  }
}

TEST(CopointComonads, EnvTIgnoresTheEnvironment) {
  using Env = functors::EnvT<int, functors::NonEmpty, std::string>;
  // Only the environment differs between the two checks, 1 and then 2, so equal results show that
  // it plays no part.
  EXPECT_EQ(copoint(Env{1, {x, {}}}), x);
  EXPECT_EQ(copoint(Env{2, {x, {}}}), x);
}

TEST(CopointComonads, StoreTReadsTheAccessorAtTheCurrentPosition) {
  // The store pairs an accessor, wrapped in Identity, with the position 3; copoint applies one to
  // the other, giving 3 * 10 = 30.
  functors::StoreT<int, functors::Identity, int> store{{[](int p) { return p * 10; }}, 3};
  EXPECT_EQ(copoint(store), 30);
  // Moving the position changes the next result to 4 * 10 = 40, so copoint has to read the
  // position at the time of the call.
  store.position = 4;
  EXPECT_EQ(copoint(store), 40);
}

TEST(CopointComonads, TracedTReadsTheFunctionAtTheDefault) {
  // Two choices meet here. NonEmpty's copoint picks the head function, not the one returning -1,
  // and that function is then applied to the default Seed{42}, giving 42 + 1 = 43.
  const functors::TracedT<Seed, functors::NonEmpty, int> traced{
      {[](Seed m) { return m.value + 1; }, {[](Seed) { return -1; }}}};
  EXPECT_EQ(copoint(traced), 43);
}

TEST(CopointTransformers, WriterTYieldsTheResultAndIgnoresTheOutput) {
  runCases({
      {"lazy WriterT",
       [] {
         using Writer = functors::lazy::WriterT<std::string, functors::Identity, int>;
         // The stored pair is (result, output), so the element is the first component, unlike a
         // bare pair, where copoint takes the last. Changing the output from "one" to "two" leaves
         // 7 in place.
         EXPECT_EQ(copoint(Writer{{{7, "one"}}}), 7);
         EXPECT_EQ(copoint(Writer{{{7, "two"}}}), 7);
       }},
      {"strict WriterT",
       [] {
         using Writer = functors::strict::WriterT<int, functors::NonEmpty, std::string>;
         // The inner copoint selects the head pair (x, 1) and its first component is the result;
         // the later pair is not read.
         EXPECT_EQ(copoint(Writer{{{x, 1}, {{"later", 2}}}}), x);
         EXPECT_EQ(copoint(Writer{{{x, 9}, {}}}), x);
       }},
  });
}

}  // namespace
}  // namespace unitwrap_test
