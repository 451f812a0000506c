// copoint(point<T>(x)) == x for every type served by both sides.
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include <unitwrap/copointed.hpp>
#include <unitwrap/pointed.hpp>

#include "probes.hpp"

namespace unitwrap_test {
namespace {

using S = std::string;
// Serves purely as the label argument of `functors::Tagged` in the list below; no member is needed
// because the test compares the `S` element alone.
struct Tag {};
struct FieldMeta {};
using Id = functors::Identity<S>;

// Stateless fixture; `T` is a whole structure type such as `std::pair<Seed, S>`, whose element
// must be `S` for the comparisons to compile.
template <class T>
class RoundTrip : public ::testing::Test {};

using BothSides = ::testing::Types<
    std::pair<Seed, S>, std::tuple<Seed, S>, algebra::Arg<int, S>, std::function<S(int)>,
    functors::NonEmpty<S>, functors::Tree<S>, functors::Lift<functors::Identity, S>,
    functors::MaybeApply<functors::Identity, S>, functors::Identity<S>, algebra::Dual<S>,
    algebra::Sum<S>, algebra::Product<S>, algebra::First<S>, algebra::Last<S>, algebra::Max<S>,
    algebra::Min<S>, algebra::WrappedMonoid<S>, functors::Tagged<Tag, S>, generics::Par1<S>,
    functors::Compose<functors::NonEmpty, functors::Tree, S>,
    generics::Comp1<functors::Identity, Outer, S>, functors::IdentityT<functors::Identity, S>,
    functors::Reverse<functors::NonEmpty, S>, functors::Backwards<functors::Tree, S>,
    functors::WrappedApplicative<Inner, S>, functors::WrappedMonad<functors::Identity, S>,
    generics::Rec1<functors::NonEmpty, S>, generics::M1<FieldMeta, generics::Par1<S>>,
    functors::lazy::WriterT<int, functors::Identity, S>,
    functors::strict::WriterT<Seed, functors::NonEmpty, S>>;
// The list goes in through an alias because the preprocessor would split its commas into separate
// macro arguments. The suite must be registered before the `TYPED_TEST` that uses it.
TYPED_TEST_SUITE(RoundTrip, BothSides);

TYPED_TEST(RoundTrip, CopointOfPointIsX) {
  // A listed type lacking either side stops compilation here instead of failing at run time.
  static_assert(unitwrap::Pointed<TypeParam> && unitwrap::Copointed<TypeParam>);
  const S x = "round trip";
  // `x` is const, so this call cannot move from it and it stays valid as the expected value below.
  const TypeParam pointed = unitwrap::point<TypeParam>(x);
  EXPECT_EQ(unitwrap::copoint(pointed), x);
  // Repeats the trip with a temporary, so `copoint` receives an rvalue rather than a const lvalue.
  // The temporary lives until the full expression ends, so a reference into it is still valid
  // during the comparison.
  EXPECT_EQ(unitwrap::copoint(unitwrap::point<TypeParam>(x)), x);
}

}  // namespace
}  // namespace unitwrap_test
