// fieldfold/shape_semigroup.hpp: `GSemigroup` and `GMonoid`, the combine and identity of each
// representation shape.
//
// V1, U1, K1, M1 and Prod1 have implementations; no other shape has, so a representation holding a
// choice between alternatives (Sum1) has neither. A field (K1) combines with its type's own
// semigroup or, for a record type of which nothing else declares a semigroup, field by field.
#pragma once

#include <fieldfold/requires_cxx20.hpp>

#include <concepts>

#include <algebra/algebra.hpp>
#include <generics/generic.hpp>
#include <generics/shapes.hpp>

namespace fieldfold {

/// Specialise with `static S gmappend_(const S&, const S&)`.
template <class S>
struct GSemigroupImpl {};

/// Specialise with `static S gmempty_()`, on top of `GSemigroupImpl<S>`.
template <class S>
struct GMonoidImpl {};

/// The shape S has a field-wise combine.
template <class S>
concept GSemigroup = requires(const S& l, const S& r) {
  { GSemigroupImpl<S>::gmappend_(l, r) } -> std::same_as<S>;
};

/// The shape S has a field-wise combine and identity.
template <class S>
concept GMonoid = GSemigroup<S> && requires {
  { GMonoidImpl<S>::gmempty_() } -> std::same_as<S>;
};

/// A has a representation whose shapes have GSemigroup.
template <class A>
concept GenericSemigroup = generics::Representable<A> && GSemigroup<generics::Rep<A>>;

/// A has a representation whose shapes have GMonoid.
template <class A>
concept GenericMonoid = generics::Representable<A> && GMonoid<generics::Rep<A>>;

/// A record field of type C is combined field by field: nothing declares a
/// semigroup for C, and its own representation has one.
template <class C>
concept NestedRecord = !algebra::SemigroupSpecialised<C> && GenericSemigroup<C>;

/// A field of type C combines: with C's own semigroup, or as a nested record.
template <class C>
concept FieldSemigroup = algebra::Semigroup<C> || NestedRecord<C>;

/// A field of type C has an identity: C's own, or a nested record's.
template <class C>
concept FieldMonoid = algebra::Monoid<C> ||(NestedRecord<C>&& GenericMonoid<C>);

namespace detail {

// A field's combine and identity, by its own semigroup or as a nested record
// (record_semigroup.hpp).
template <class C>
constexpr C combineField(const C& l, const C& r);

template <class C>
constexpr C emptyField();

}  // namespace detail

/// The field-wise combine of two values of the shape S (l on the left).
template <GSemigroup S>
constexpr S gmappend_(const S& l, const S& r) {
  return GSemigroupImpl<S>::gmappend_(l, r);
}

/// The field-wise identity of the shape S.
template <GMonoid S>
constexpr S gmempty_() {
  return GMonoidImpl<S>::gmempty_();
}

/// No value of V1 exists, so this is never called; it lets a type without
/// values have a combine.
template <>
struct GSemigroupImpl<generics::V1> {
  static constexpr generics::V1 gmappend_(const generics::V1& l, const generics::V1&) { return l; }
};

/// The one value.
template <class P>
struct GSemigroupImpl<generics::U1<P>> {
  static constexpr generics::U1<P> gmappend_(const generics::U1<P>&, const generics::U1<P>&) {
    return {};
  }
};

/// The one value.
template <class P>
struct GMonoidImpl<generics::U1<P>> {
  static constexpr generics::U1<P> gmempty_() { return {}; }
};

/// The field's own combine, or field by field for a nested record.
template <FieldSemigroup C, class P>
struct GSemigroupImpl<generics::K1<C, P>> {
  using Shape = generics::K1<C, P>;
  static constexpr Shape gmappend_(const Shape& l, const Shape& r) {
    return {detail::combineField(l.unK1, r.unK1)};
  }
};

/// The field's own identity, or a nested record's.
template <FieldMonoid C, class P>
struct GMonoidImpl<generics::K1<C, P>> {
  static constexpr generics::K1<C, P> gmempty_() { return {detail::emptyField<C>()}; }
};

/// The inner shape's combine.
template <class Meta, GSemigroup F>
struct GSemigroupImpl<generics::M1<Meta, F>> {
  using Shape = generics::M1<Meta, F>;
  static constexpr Shape gmappend_(const Shape& l, const Shape& r) {
    return {GSemigroupImpl<F>::gmappend_(l.unM1, r.unM1)};
  }
};

/// The inner shape's identity.
template <class Meta, GMonoid F>
struct GMonoidImpl<generics::M1<Meta, F>> {
  static constexpr generics::M1<Meta, F> gmempty_() { return {GMonoidImpl<F>::gmempty_()}; }
};

/// Both parts combined, the left operand's parts on the left of every inner combine, so that
/// fields see their operands in record order.
template <GSemigroup F, GSemigroup G>
struct GSemigroupImpl<generics::Prod1<F, G>> {
  using Shape = generics::Prod1<F, G>;
  static constexpr Shape gmappend_(const Shape& l, const Shape& r) {
    return {GSemigroupImpl<F>::gmappend_(l.first, r.first),
            GSemigroupImpl<G>::gmappend_(l.second, r.second)};
  }
};

/// Both parts' identities.
template <GMonoid F, GMonoid G>
struct GMonoidImpl<generics::Prod1<F, G>> {
  static constexpr generics::Prod1<F, G> gmempty_() {
    return {GMonoidImpl<F>::gmempty_(), GMonoidImpl<G>::gmempty_()};
  }
};

}  // namespace fieldfold
