// functors/functions.hpp: wrappers around functions that consume or produce structures of an inner
// type.
#pragma once

#include <functional>

namespace functors {

/// A function from a structure of W holding A to a result B.
template <template <class...> class W, class A, class B>
struct Cokleisli {
  std::function<B(const W<A>&)> runCokleisli;  ///< The function.
};

/// A structure of F holding functions from R to the element type A.
template <template <class...> class F, class R, class A>
struct Static {
  F<std::function<A(R)>> runStatic;  ///< The structure of functions.
};

/// A function from a structure of G holding functions (element to R) to a
/// structure of H holding R. The result type R is a parameter: a C++ function
/// object cannot be polymorphic in it.
template <template <class...> class G, template <class...> class H, class R, class A>
struct Curried {
  std::function<H<R>(const G<std::function<R(A)>>&)> runCurried;  ///< The function.
};

}  // namespace functors
