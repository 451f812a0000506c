// functors/comonads.hpp
//
// Context-carrying structures over an inner structure type W: an environment
// beside it, a position into an accessor, or a function read at a monoid's
// identity.
#pragma once

#include <functional>

namespace functors {

// An environment value E beside a structure of W.
template <class E, template <class...> class W, class A>
struct EnvT {
  E environment;
  W<A> structure;
  friend bool operator==(const EnvT&, const EnvT&) = default;
};

// A structure of W holding an accessor from positions S to elements, and the
// current position.
template <class S, template <class...> class W, class A>
struct StoreT {
  W<std::function<A(S)>> accessor;
  S position;
};

// A structure of W holding a function from M to the element type.
template <class M, template <class...> class W, class A>
struct TracedT {
  W<std::function<A(M)>> runTracedT;
};

}  // namespace functors
