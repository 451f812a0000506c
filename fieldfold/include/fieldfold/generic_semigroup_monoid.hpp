// fieldfold/generic_semigroup_monoid.hpp: `GenericSemigroupMonoid<A>`, the wrapper that gives the
// record A the semigroup of gmappend and the monoid of gmempty.
//
// It holds exactly one A and nothing else, so it has A's size and layout. For a record that cannot
// be served, every operation that needs them fails the build with the reason gmappend and gmempty
// give.
#pragma once

#include <fieldfold/requires_cxx20.hpp>

#include <algebra/monoid.hpp>
#include <algebra/semigroup.hpp>

#include <fieldfold/record_semigroup.hpp>

namespace fieldfold {

/// A record used through its field-wise semigroup and monoid.
template <class A>
struct GenericSemigroupMonoid {
  A getGenericSemigroupMonoid;  ///< The record.
  friend bool operator==(const GenericSemigroupMonoid&, const GenericSemigroupMonoid&) = default;

  /// Found by argument-dependent lookup: `combine(x, y)`, as algebra::combine.
  friend constexpr GenericSemigroupMonoid combine(const GenericSemigroupMonoid& x,
                                                  const GenericSemigroupMonoid& y) {
    return algebra::combine(x, y);
  }
};

/// `GenericSemigroupMonoid{record}` wraps a record of the type it is given.
template <class A>
GenericSemigroupMonoid(A) -> GenericSemigroupMonoid<A>;

}  // namespace fieldfold

namespace algebra {

/// gmappend of the records.
template <class A>
struct SemigroupImpl<fieldfold::GenericSemigroupMonoid<A>> {
  static constexpr fieldfold::GenericSemigroupMonoid<A> combine(
      const fieldfold::GenericSemigroupMonoid<A>& x,
      const fieldfold::GenericSemigroupMonoid<A>& y) requires fieldfold::GenericSemigroup<A> {
    return {fieldfold::gmappend(x.getGenericSemigroupMonoid, y.getGenericSemigroupMonoid)};
  }
  static void reject() requires(!fieldfold::GenericSemigroup<A>) {
    (void)fieldfold::detail::rejectCombine<A>();
  }
};

/// gmempty of the record.
template <class A>
struct MonoidImpl<fieldfold::GenericSemigroupMonoid<A>> {
  static constexpr fieldfold::GenericSemigroupMonoid<A> mempty() requires
      fieldfold::GenericMonoid<A> {
    return {fieldfold::gmempty<A>()};
  }
  static void reject() requires(!fieldfold::GenericMonoid<A>) {
    (void)fieldfold::detail::rejectIdentity<A>();
  }
};

}  // namespace algebra
