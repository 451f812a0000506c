// fieldfold/generic_semigroup_monoid.hpp
//
// `GenericSemigroupMonoid<A>`: a wrapper that gives the record A the
// semigroup and monoid implementations of gmappend and gmempty. It holds
// exactly one A and nothing else, so it has A's size and layout.

#pragma once

#include <algebra/monoid.hpp>
#include <algebra/semigroup.hpp>

#include <fieldfold/record_semigroup.hpp>

namespace fieldfold {

// A record used through its field-wise semigroup and monoid.
template <class A>
struct GenericSemigroupMonoid {
  A getGenericSemigroupMonoid;
  friend bool operator==(const GenericSemigroupMonoid&, const GenericSemigroupMonoid&) = default;
};

template <class A>
GenericSemigroupMonoid(A) -> GenericSemigroupMonoid<A>;

}  // namespace fieldfold

namespace algebra {

template <fieldfold::GenericSemigroup A>
struct SemigroupImpl<fieldfold::GenericSemigroupMonoid<A>> {
  static constexpr fieldfold::GenericSemigroupMonoid<A> combine(
      const fieldfold::GenericSemigroupMonoid<A>& x,
      const fieldfold::GenericSemigroupMonoid<A>& y) {
    return {fieldfold::gmappend(x.getGenericSemigroupMonoid, y.getGenericSemigroupMonoid)};
  }
};

template <fieldfold::GenericMonoid A>
struct MonoidImpl<fieldfold::GenericSemigroupMonoid<A>> {
  static constexpr fieldfold::GenericSemigroupMonoid<A> mempty() {
    return {fieldfold::gmempty<A>()};
  }
};

}  // namespace algebra
