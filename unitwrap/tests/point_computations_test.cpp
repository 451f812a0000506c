// point for wrappers around inner structures and for computations layered
// over an inner computation type: they consist of the inner point.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <unitwrap/pointed.hpp>

#include "case_table.hpp"
#include "probes.hpp"

namespace unitwrap_test {
namespace {

using unitwrap::point;
const std::string x = "x";

// These wrappers add a field around the inner structure and nothing else, so each row reads that
// field and compares it with the inner type's own point.
TEST(PointComputations, WrappersHoldTheInnerPoint) {
  using List = std::vector<std::string>;
  runCases({
      {"IdentityT",
       [] {
         EXPECT_EQ((point<functors::IdentityT<std::vector, std::string>>(x).runIdentityT), List{x});
       }},
      {"Reverse",
       [] {
         EXPECT_EQ((point<functors::Reverse<std::vector, std::string>>(x).getReverse), List{x});
       }},
      {"Backwards",
       [] {
         EXPECT_EQ((point<functors::Backwards<std::vector, std::string>>(x).forwards), List{x});
       }},
      {"WrappedApplicative",
       [] {
         EXPECT_EQ(
             (point<functors::WrappedApplicative<std::vector, std::string>>(x).unwrapApplicative),
             List{x});
       }},
      {"WrappedMonad uses return_",
       [] {
         EXPECT_EQ((point<functors::WrappedMonad<std::optional, std::string>>(x).unwrapMonad),
                   std::optional(x));
       }},
  });
}

TEST(PointComputations, ComposeOfListOverMaybe) {
  // Inside out: x becomes a present optional, and that optional becomes the only element of the
  // vector.
  EXPECT_EQ((point<functors::Compose<std::vector, std::optional, std::string>>(x).getCompose),
            std::vector<std::optional<std::string>>{x});
}

TEST(PointComputations, ComposeCallsInnerThenOuterOnceEach) {
  // The log must be emptied before point runs, because building the structure is what writes the
  // entries checked below.
  callLog().clear();
  const auto composed = point<functors::Compose<Outer, Inner, std::string>>(x);
  // The first value is Outer's field, which holds an Inner; the second is Inner's field, which
  // holds x.
  EXPECT_EQ(composed.getCompose.value.value, x);
  // Construction runs in the opposite order to copoint: the inner structure has to exist before
  // the outer point can wrap it. The exact comparison also rules out repeated calls.
  EXPECT_EQ(callLog(), (std::vector<std::string>{"Inner::point", "Outer::point"}));
}

TEST(PointComputations, MoveOnlyElementsAreMovedThroughNestedPoints) {
  auto owned = std::make_unique<int>(7);
  // The address is taken before the move, since owned is null afterwards.
  const int* address = owned.get();
  const auto composed =
      point<functors::Compose<std::vector, std::optional, std::unique_ptr<int>>>(std::move(owned));
  // These two fatal checks keep the last line from indexing an empty vector or dereferencing an
  // empty optional.
  ASSERT_EQ(composed.getCompose.size(), 1u);
  ASSERT_TRUE(composed.getCompose[0].has_value());
  // The same address shows that the original int travelled through both layers. A unique_ptr
  // cannot be copied, so a copy anywhere on the path would not even compile.
  EXPECT_EQ(composed.getCompose[0]->get(), address);
}

TEST(PointComputations, ProductPairsBothPointsOuterPartFirst) {
  const auto listAndMaybe = point<functors::Product<std::vector, std::optional, std::string>>(x);
  EXPECT_EQ(listAndMaybe.first, std::vector<std::string>{x});
  EXPECT_EQ(listAndMaybe.second, std::optional(x));

  callLog().clear();
  // Unlike Compose, the two structures sit side by side, so x is needed twice and neither point
  // depends on the other. The order in the log is therefore a rule of its own: first part, then
  // second.
  const auto recorded = point<functors::Product<Outer, Inner, std::string>>(x);
  EXPECT_EQ(recorded.first.value, x);
  EXPECT_EQ(recorded.second.value, x);
  EXPECT_EQ(callLog(), (std::vector<std::string>{"Outer::point", "Inner::point"}));
}

TEST(PointComputations, TransformersWrapTheTrivialResultInTheInnerPoint) {
  runCases({
      {"MaybeT",
       [] {
         EXPECT_EQ((point<functors::MaybeT<std::vector, std::string>>(x).runMaybeT),
                   std::vector<std::optional<std::string>>{x});
       }},
      {"ExceptT",
       [] {
         const auto except = point<functors::ExceptT<int, std::vector, std::string>>(x).runExceptT;
         // A failed ASSERT returns only from this lambda, so runCases carries on with the next
         // row. It guards the access to except[0] below.
         ASSERT_EQ(except.size(), 1u);
         // Index 1 is the right alternative, the success side; the int error type on the left goes
         // unused.
         ASSERT_EQ(except[0].value.index(), 1u);
         EXPECT_EQ(std::get<1>(except[0].value).value, x);
       }},
      {"ErrorT",
       [] {
         const auto error = point<functors::ErrorT<int, std::optional, std::string>>(x).runErrorT;
         ASSERT_TRUE(error.has_value());
         ASSERT_EQ(error->value.index(), 1u);
         EXPECT_EQ(std::get<1>(error->value).value, x);
       }},
      {"ListT",
       [] {
         // The inner type is the outermost layer of the result: an optional holding a one-element
         // vector, not a vector of optionals.
         EXPECT_EQ((point<functors::ListT<std::optional, std::string>>(x).runListT),
                   std::optional(std::vector<std::string>{x}));
       }},
      {"lazy WriterT",
       [] {
         // The output half of the pair is the default of Seed, Seed{42}, which a merely zeroed
         // output would not match.
         EXPECT_EQ((point<functors::lazy::WriterT<Seed, std::vector, std::string>>(x).runWriterT),
                   (std::vector<std::pair<std::string, Seed>>{{x, Seed{42}}}));
       }},
      {"strict WriterT",
       [] {
         EXPECT_EQ(
             (point<functors::strict::WriterT<std::string, std::optional, int>>(7).runWriterT),
             std::optional(std::pair<int, std::string>(7, "")));
       }},
  });
}

TEST(PointComputations, StateTPassesTheStateThrough) {
  runCases({
      {"lazy StateT",
       [] {
         const auto state = point<functors::lazy::StateT<int, std::vector, std::string>>(x);
         // The state given to the run comes back unchanged beside x: 5 gives (x, 5).
         EXPECT_EQ(state.runStateT(5), (std::vector<std::pair<std::string, int>>{{x, 5}}));
         // Running the same object again still yields x, because each run copies it out of the
         // stored function instead of moving it away.
         EXPECT_EQ(state.runStateT(-1), (std::vector<std::pair<std::string, int>>{{x, -1}}));
       }},
      {"strict StateT",
       [] {
         const auto state = point<functors::strict::StateT<std::string, std::optional, int>>(7);
         EXPECT_EQ(state.runStateT("s"), std::optional(std::pair<int, std::string>(7, "s")));
       }},
  });
}

TEST(PointComputations, RWSTPassesTheStateAndTakesTheDefaultOutput) {
  runCases({
      {"lazy RWST",
       [] {
         const auto rws = point<functors::lazy::RWST<int, Seed, int, std::vector, std::string>>(x);
         using Triple = std::tuple<std::string, int, Seed>;
         // The arguments are the environment and then the state. The environment 1 is dropped, the
         // state 5 lands in the middle of the triple and the output is the default Seed{42}.
         EXPECT_EQ(rws.runRWST(1, 5), std::vector<Triple>{Triple(x, 5, Seed{42})});
         EXPECT_EQ(rws.runRWST(2, 6), std::vector<Triple>{Triple(x, 6, Seed{42})});
       }},
      {"strict RWST",
       [] {
         const auto rws =
             point<functors::strict::RWST<std::string, std::string, int, std::optional, int>>(7);
         using Triple = std::tuple<int, int, std::string>;
         EXPECT_EQ(rws.runRWST("env", 3), std::optional(Triple(7, 3, "")));
       }},
  });
}

TEST(PointComputations, ReaderTSharesOneInnerValueAcrossEnvironments) {
  callLog().clear();
  // The inner value is built during this call and stored in the reader, so Outer's point is logged
  // here and not in the runs below.
  const auto reader = point<functors::ReaderT<int, Outer, std::string>>(x);
  const Outer<std::string> first = reader.runReaderT(1);
  const Outer<std::string> second = reader.runReaderT(2);
  EXPECT_EQ(first.value, x);
  EXPECT_EQ(first, second);
  // A single entry after two runs shows that they return copies of the stored value; building it
  // inside the function would log one entry per run.
  EXPECT_EQ(callLog(), std::vector<std::string>{"Outer::point"});
}

}  // namespace
}  // namespace unitwrap_test
