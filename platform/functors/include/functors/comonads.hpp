// functors/comonads.hpp: context-carrying structures over an inner structure type W: `EnvT`,
// `StoreT` and `TracedT`.
//
// They keep an environment beside the structure, a position into an accessor, or a function read at
// the default of its argument.
#pragma once

#include <functional>

namespace functors {

/// An environment value E beside a structure of W.
template <class E, template <class...> class W, class A>
struct EnvT {
  E environment;   ///< The environment.
  W<A> structure;  ///< The structure.
  friend bool operator==(const EnvT&, const EnvT&) = default;
};

/// A structure of W holding an accessor from positions S to elements, and the
/// current position.
template <class S, template <class...> class W, class A>
struct StoreT {
  W<std::function<A(S)>> accessor;  ///< The structure holding the accessor.
  S position;                       ///< The current position.
};

/// A structure of W holding a function from M to the element type.
template <class M, template <class...> class W, class A>
struct TracedT {
  W<std::function<A(M)>> runTracedT;  ///< The structure holding the function.
};

}  // namespace functors
