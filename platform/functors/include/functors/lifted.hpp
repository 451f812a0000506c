// functors/lifted.hpp
//
// Wrappers around one structure of an inner type: they add no data of their
// own, only a different reading of the inner structure's operations.
#pragma once

namespace functors {

// A structure of F, as a transformer over F.
template <template <class...> class F, class A>
struct IdentityT {
  F<A> runIdentityT;
  friend bool operator==(const IdentityT&, const IdentityT&) = default;
};

// A structure of F, traversed in reverse order.
template <template <class...> class F, class A>
struct Reverse {
  F<A> getReverse;
  friend bool operator==(const Reverse&, const Reverse&) = default;
};

// A structure of F whose effects run backwards.
template <template <class...> class F, class A>
struct Backwards {
  F<A> forwards;
  friend bool operator==(const Backwards&, const Backwards&) = default;
};

// A structure of F, seen through F's applicative operations.
template <template <class...> class F, class A>
struct WrappedApplicative {
  F<A> unwrapApplicative;
  friend bool operator==(const WrappedApplicative&, const WrappedApplicative&) = default;
};

// A computation of M, seen through M's monad operations.
template <template <class...> class M, class A>
struct WrappedMonad {
  M<A> unwrapMonad;
  friend bool operator==(const WrappedMonad&, const WrappedMonad&) = default;
};

// An arrow Arr<B, C>, seen through its arrow operations.
template <template <class...> class Arr, class B, class C>
struct WrappedArrow {
  Arr<B, C> unwrapArrow;
};

// A structure of F whose elements are structures of G.
template <template <class...> class F, template <class...> class G, class A>
struct Compose {
  F<G<A>> getCompose;
  friend bool operator==(const Compose&, const Compose&) = default;
};

// A structure of F and a structure of G side by side (`Pair`).
template <template <class...> class F, template <class...> class G, class A>
struct Product {
  F<A> first;
  G<A> second;
  friend bool operator==(const Product&, const Product&) = default;
};

}  // namespace functors
