// functors/lifted.hpp: wrappers around one structure of an inner type, and pairs and compositions
// of two.
//
// The wrappers add no data of their own, only a different reading of the inner structure's
// operations.
#pragma once

namespace functors {

/// A structure of F, as a transformer over F.
template <template <class...> class F, class A>
struct IdentityT {
  F<A> runIdentityT;  ///< The structure.
  friend bool operator==(const IdentityT&, const IdentityT&) = default;
};

/// A structure of F, traversed in reverse order.
template <template <class...> class F, class A>
struct Reverse {
  F<A> getReverse;  ///< The structure.
  friend bool operator==(const Reverse&, const Reverse&) = default;
};

/// A structure of F whose effects run backwards.
template <template <class...> class F, class A>
struct Backwards {
  F<A> forwards;  ///< The structure.
  friend bool operator==(const Backwards&, const Backwards&) = default;
};

/// A structure of F, seen through F's applicative operations.
template <template <class...> class F, class A>
struct WrappedApplicative {
  F<A> unwrapApplicative;  ///< The structure.
  friend bool operator==(const WrappedApplicative&, const WrappedApplicative&) = default;
};

/// A computation of M, seen through M's monad operations.
template <template <class...> class M, class A>
struct WrappedMonad {
  M<A> unwrapMonad;  ///< The computation.
  friend bool operator==(const WrappedMonad&, const WrappedMonad&) = default;
};

/// An arrow `Arr<B, C>`, seen through its arrow operations.
template <template <class...> class Arr, class B, class C>
struct WrappedArrow {
  Arr<B, C> unwrapArrow;  ///< The arrow.
};

/// A structure of F whose elements are structures of G.
template <template <class...> class F, template <class...> class G, class A>
struct Compose {
  F<G<A>> getCompose;  ///< The structure of structures.
  friend bool operator==(const Compose&, const Compose&) = default;
};

/// A structure of F and a structure of G side by side (`Pair`).
template <template <class...> class F, template <class...> class G, class A>
struct Product {
  F<A> first;   ///< The structure of F.
  G<A> second;  ///< The structure of G.
  friend bool operator==(const Product&, const Product&) = default;
};

}  // namespace functors
