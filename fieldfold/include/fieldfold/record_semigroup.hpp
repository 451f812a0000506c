// fieldfold/record_semigroup.hpp
//
// `gmappend` and `gmempty`: the field-wise combine and identity of a record,
// taken from its structural representation (generics::Generic).

#pragma once

#include <type_traits>

#include <algebra/algebra.hpp>
#include <generics/generic.hpp>

#include <fieldfold/shape_semigroup.hpp>

namespace fieldfold {

// A has a representation whose shapes have GSemigroup.
template <class A>
concept GenericSemigroup = generics::Representable<A> && GSemigroup<generics::Rep<A>>;

// A has a representation whose shapes have GMonoid.
template <class A>
concept GenericMonoid = generics::Representable<A> && GMonoid<generics::Rep<A>>;

// x and y combined field by field, each field with its own combine (x's field
// on the left).
template <GenericSemigroup A>
constexpr A gmappend(const A& x, const A& y) {
  using G = generics::Generic<A>;
  if constexpr (generics::FieldWise<A>) {
    // What the shapes' combine yields, built in place: each field combine
    // initialises its field of the result, as a hand-written combine would.
    return G::construct([&](auto field) {
      constexpr std::size_t i = decltype(field)::value;
      return algebra::combine(G::template field<i>(x), G::template field<i>(y));
    });
  } else {
    return G::to(gmappend_(G::from(x), G::from(y)));
  }
}

// The record whose every field holds its type's identity.
template <GenericMonoid A>
constexpr A gmempty() {
  using G = generics::Generic<A>;
  if constexpr (generics::FieldWise<A>) {
    return G::construct([](auto field) {
      constexpr std::size_t i = decltype(field)::value;
      using Field = std::remove_cvref_t<decltype(G::template field<i>(std::declval<const A&>()))>;
      return algebra::mempty<Field>();
    });
  } else {
    return G::to(gmempty_<generics::Rep<A>>());
  }
}

}  // namespace fieldfold
