// fieldfold/record_semigroup.hpp: `gmappend`, `gmempty` and `gmconcat`, the field-wise combine,
// identity and fold of a record.
//
// They are taken from the record's structural representation (generics::Generic). A field whose
// type is itself a record with no semigroup of its own combines field by field too. A record that
// cannot be served is rejected when the program is built, with a message starting "fieldfold:" that
// names the field at fault and says what would fix it.
#pragma once

#include <fieldfold/requires_cxx20.hpp>

#include <cstddef>
#include <ranges>
#include <type_traits>
#include <utility>

#include <algebra/algebra.hpp>
#include <generics/generic.hpp>

#include <fieldfold/detail/rejection.hpp>
#include <fieldfold/shape_semigroup.hpp>

namespace fieldfold {

namespace detail {

template <class A>
constexpr A combineRecord(const A& x, const A& y) {
  using G = generics::Generic<A>;
  if constexpr (generics::FieldWise<A>) {
    // What the shapes' combine yields, built in place: each field combine
    // initialises its field of the result, as a hand-written combine would.
    return G::construct([&](auto field) {
      constexpr std::size_t i = decltype(field)::value;
      return combineField(G::template field<i>(x), G::template field<i>(y));
    });
  } else {
    return G::to(gmappend_(G::from(x), G::from(y)));
  }
}

template <class A>
constexpr A emptyRecord() {
  using G = generics::Generic<A>;
  if constexpr (generics::FieldWise<A>) {
    return G::construct([](auto field) {
      constexpr std::size_t i = decltype(field)::value;
      return emptyField<
          std::remove_cvref_t<decltype(G::template field<i>(std::declval<const A&>()))>>();
    });
  } else {
    return G::to(gmempty_<generics::Rep<A>>());
  }
}

template <class C>
constexpr C combineField(const C& l, const C& r) {
  if constexpr (algebra::Semigroup<C>) {
    return algebra::combine(l, r);
  } else {
    return combineRecord(l, r);
  }
}

template <class C>
constexpr C emptyField() {
  if constexpr (algebra::Semigroup<C>) {
    return algebra::mempty<C>();
  } else {
    return emptyRecord<C>();
  }
}

}  // namespace detail

/// x and y combined field by field, each field with its own combine (x's field
/// on the left).
template <GenericSemigroup A>
constexpr A gmappend(const A& x, const A& y) {
  return detail::combineRecord(x, y);
}

/// Rejects a record without a field-wise combine: fails the build, saying why. Each operation has
/// such a second overload, so that a record it cannot serve is told why rather than that no
/// overload matches.
template <class A>
requires(!GenericSemigroup<A>) A gmappend(const A&, const A&) { return detail::rejectCombine<A>(); }

/// The record whose every field holds its type's identity.
template <GenericMonoid A>
constexpr A gmempty() {
  return detail::emptyRecord<A>();
}

/// Rejects a record without a field-wise identity: fails the build, saying why.
template <class A>
requires(!GenericMonoid<A>) A gmempty() { return detail::rejectIdentity<A>(); }

/// `x1 <> (x2 <> (... <> (xn <> gmempty)))` over the records of xs; gmempty for
/// none. The identity is computed once.
template <class R>
requires std::ranges::bidirectional_range<const R> && std::ranges::common_range<const R> &&
    GenericMonoid<std::ranges::range_value_t<const R>>
constexpr std::ranges::range_value_t<const R> gmconcat(const R& xs) {
  using A = std::ranges::range_value_t<const R>;
  return algebra::foldRight(xs, gmempty<A>(),
                            [](const A& x, const A& acc) { return gmappend(x, acc); });
}

/// Rejects records without a field-wise identity: fails the build, saying why.
template <class R>
requires std::ranges::bidirectional_range<const R> && std::ranges::common_range<const R> &&
    (!GenericMonoid<std::ranges::range_value_t<const R>>)
        std::ranges::range_value_t<const R> gmconcat(const R&) {
  return detail::rejectIdentity<std::ranges::range_value_t<const R>>();
}

}  // namespace fieldfold
