// Types that hold no element, and types whose needs are unmet, are not
// Copointed. Each rejection sits beside an accepted near-twin.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <functors/functors.hpp>
#include <unitwrap/copointed.hpp>

#include "probes.hpp"

namespace unitwrap_test {
namespace {

using unitwrap::Copointed;

// No element to designate.
static_assert(!Copointed<std::vector<int>>);
// An optional can be empty at run time, so the type alone cannot promise an element; the same goes
// for the map, set and deque below.
static_assert(!Copointed<std::optional<int>>);
static_assert(!Copointed<std::map<int, int>>);
static_assert(!Copointed<std::set<int>>);
static_assert(!Copointed<std::deque<int>>);
static_assert(!Copointed<functors::Proxy<int>>);
static_assert(!Copointed<functors::Const<int, int>>);
// Both alternatives are int, yet the type is still refused: sharing a C++ type does not make a
// left value an element.
static_assert(!Copointed<functors::Either<int, int>>);
static_assert(!Copointed<functors::ZipList<int>>);
static_assert(!Copointed<generics::U1<int>>);
static_assert(!Copointed<int>);

// A default value of the argument.
static_assert(Copointed<std::function<int(Seed)>> && !Copointed<std::function<int(NoDefault)>>);
// Taking the argument by const reference does not lift the need for a default, since a NoDefault
// object must still exist for the reference to bind to.
static_assert(!Copointed<std::function<int(const NoDefault&)>>);
static_assert(Copointed<functors::TracedT<Seed, functors::Identity, int>> &&
              !Copointed<functors::TracedT<NoDefault, functors::Identity, int>>);

// An inner Copointed.
static_assert(Copointed<functors::Compose<functors::Identity, functors::Identity, int>>);
static_assert(!Copointed<functors::Compose<functors::Identity, std::vector, int>>);
// The served and unserved layers swap places relative to the line above, so the two lines together
// show that Compose needs copoint from both its outer and its inner type.
static_assert(!Copointed<functors::Compose<std::optional, functors::Identity, int>>);
// Which alternative is held is known only at run time, so a plain value inside Lift or MaybeApply
// cannot make up for a structure that has no copoint.
static_assert(!Copointed<functors::Lift<std::vector, int>>);
static_assert(!Copointed<functors::MaybeApply<std::optional, int>>);
static_assert(!Copointed<functors::Sum<functors::Identity, std::vector, int>>);
static_assert(!Copointed<functors::IdentityT<std::vector, int>>);
static_assert(!Copointed<functors::WrappedMonad<std::optional, int>>);
static_assert(!Copointed<functors::EnvT<int, Unserved, int>>);
static_assert(!Copointed<functors::StoreT<int, std::vector, int>>);
static_assert(!Copointed<functors::TracedT<int, std::vector, int>>);
static_assert(!Copointed<functors::lazy::WriterT<int, std::optional, int>>);
static_assert(!Copointed<functors::strict::WriterT<int, std::vector, int>>);
static_assert(!Copointed<generics::Rec1<std::vector, int>>);
static_assert(!Copointed<generics::M1<int, generics::Rec1<std::optional, int>>>);
static_assert(!Copointed<generics::Sum1<generics::Par1<int>, generics::Rec1<std::vector, int>>>);
// Each side is built on Par1, but one would yield int and the other long, so there is no single
// element type for copoint to return.
static_assert(!Copointed<generics::Sum1<generics::Par1<int>, generics::Par1<long>>>);
static_assert(!Copointed<generics::Comp1<std::vector, functors::Identity, int>>);

}  // namespace
}  // namespace unitwrap_test
