// Types without a point implementation, or whose needs are unmet, are not
// Pointed. Each rejection sits beside an accepted near-twin, so a concept
// that rejected everything would fail here too.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unitwrap/pointed.hpp>

#include "probes.hpp"

namespace unitwrap_test {
namespace {

using unitwrap::Pointed;

// No implementation.
static_assert(!Pointed<std::unique_ptr<int>>);
static_assert(!Pointed<int>);
static_assert(!Pointed<Unserved<int>>);
static_assert(!Pointed<generics::U1<>>);  // the plain view has no element

// A default value.
static_assert(Pointed<std::pair<Seed, int>> && !Pointed<std::pair<NoDefault, int>>);
static_assert(Pointed<std::tuple<Seed, int>> && !Pointed<std::tuple<NoDefault, int>>);
static_assert(Pointed<algebra::Arg<int, int>> && !Pointed<algebra::Arg<NoDefault, int>>);
static_assert(Pointed<functors::Const<int, int>> && !Pointed<functors::Const<NoDefault, int>>);
static_assert(Pointed<functors::Constant<int, int>> &&
              !Pointed<functors::Constant<NoDefault, int>>);
static_assert(Pointed<std::map<Seed, int>> && !Pointed<std::map<NoDefault, int>>);
static_assert(Pointed<functors::lazy::WriterT<int, std::vector, int>> &&
              !Pointed<functors::lazy::WriterT<NoDefault, std::vector, int>>);
static_assert(!Pointed<functors::strict::RWST<int, NoDefault, int, std::vector, int>>);

// A default value and a hash.
static_assert(Pointed<functors::HashMap<HashProbe, int>>);
static_assert(!Pointed<functors::HashMap<NoHash, int>>);
static_assert(!Pointed<functors::HashMap<NoDefault, int>>);

// An inner Pointed.
static_assert(Pointed<functors::Compose<std::vector, std::optional, int>>);
static_assert(!Pointed<functors::Compose<std::vector, Unserved, int>>);
static_assert(!Pointed<functors::Compose<Unserved, std::optional, int>>);
static_assert(!Pointed<functors::Compose<std::vector, std::unique_ptr, int>>);
static_assert(!Pointed<functors::Product<std::vector, Unserved, int>>);
static_assert(!Pointed<functors::IdentityT<Unserved, int>>);
static_assert(!Pointed<functors::Static<Unserved, int, int>>);
static_assert(!Pointed<functors::ReaderT<int, Unserved, int>>);
static_assert(!Pointed<functors::strict::StateT<int, Unserved, int>>);
static_assert(!Pointed<generics::Rec1<Unserved, int>>);
static_assert(!Pointed<generics::Comp1<Unserved, std::optional, int>>);
static_assert(!Pointed<generics::M1<int, generics::Rec1<Unserved, int>>>);
static_assert(!Pointed<generics::Prod1<generics::Par1<int>, generics::Par1<std::string>>>);

// `return_`, `arr`, `fmap`.
static_assert(Pointed<functors::WrappedMonad<std::vector, int>> &&
              !Pointed<functors::WrappedMonad<std::set, int>>);
static_assert(Pointed<functors::WrappedArrow<functors::Function, int, int>> &&
              !Pointed<functors::WrappedArrow<std::pair, int, int>>);
static_assert(Pointed<functors::Curried<std::optional, std::optional, int, int>>);
static_assert(!Pointed<functors::Curried<std::set, std::set, int, int>>);          // no fmap
static_assert(!Pointed<functors::Curried<std::vector, std::optional, int, int>>);  // h is not g

// A copyable element, where x is held or handed out more than once.
using MoveOnly = std::unique_ptr<int>;
static_assert(Pointed<std::vector<MoveOnly>> &&
              Pointed<functors::Compose<std::vector, std::optional, MoveOnly>>);
static_assert(!Pointed<std::function<MoveOnly(int)>>);
static_assert(!Pointed<functors::Static<std::optional, int, MoveOnly>>);
static_assert(!Pointed<functors::IO<MoveOnly>>);
static_assert(!Pointed<functors::Product<std::vector, std::optional, MoveOnly>>);
static_assert(!Pointed<generics::Prod1<generics::Par1<MoveOnly>, generics::Par1<MoveOnly>>>);
static_assert(!Pointed<functors::strict::StateT<int, std::vector, MoveOnly>>);
static_assert(!Pointed<functors::ReaderT<int, std::optional, MoveOnly>>);

}  // namespace
}  // namespace unitwrap_test
