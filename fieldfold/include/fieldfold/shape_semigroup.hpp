// fieldfold/shape_semigroup.hpp
//
// `GSemigroup` and `GMonoid`: combine and identity per representation shape.
// V1, U1, K1, M1 and Prod1 have implementations; no other shape has, so a
// representation holding a choice between alternatives (Sum1) has neither.

#pragma once

#include <concepts>

#include <algebra/algebra.hpp>
#include <generics/shapes.hpp>

namespace fieldfold {

// Specialise with `static S gmappend_(const S&, const S&)`.
template <class S>
struct GSemigroupImpl {};

// Specialise with `static S gmempty_()`, on top of GSemigroupImpl<S>.
template <class S>
struct GMonoidImpl {};

// The shape S has a field-wise combine.
template <class S>
concept GSemigroup = requires(const S& l, const S& r) {
  { GSemigroupImpl<S>::gmappend_(l, r) } -> std::same_as<S>;
};

// The shape S has a field-wise combine and identity.
template <class S>
concept GMonoid = GSemigroup<S> && requires {
  { GMonoidImpl<S>::gmempty_() } -> std::same_as<S>;
};

// The field-wise combine of two values of the shape S (l on the left).
template <GSemigroup S>
constexpr S gmappend_(const S& l, const S& r) {
  return GSemigroupImpl<S>::gmappend_(l, r);
}

// The field-wise identity of the shape S.
template <GMonoid S>
constexpr S gmempty_() {
  return GMonoidImpl<S>::gmempty_();
}

// No value of V1 exists, so this is never called; it lets a type without
// values have a combine.
template <>
struct GSemigroupImpl<generics::V1> {
  static constexpr generics::V1 gmappend_(const generics::V1& l, const generics::V1&) { return l; }
};

template <class P>
struct GSemigroupImpl<generics::U1<P>> {
  static constexpr generics::U1<P> gmappend_(const generics::U1<P>&, const generics::U1<P>&) {
    return {};
  }
};

template <class P>
struct GMonoidImpl<generics::U1<P>> {
  static constexpr generics::U1<P> gmempty_() { return {}; }
};

template <algebra::Semigroup C, class P>
struct GSemigroupImpl<generics::K1<C, P>> {
  using Shape = generics::K1<C, P>;
  static constexpr Shape gmappend_(const Shape& l, const Shape& r) {
    return {algebra::combine<C>(l.unK1, r.unK1)};
  }
};

template <algebra::Monoid C, class P>
struct GMonoidImpl<generics::K1<C, P>> {
  static constexpr generics::K1<C, P> gmempty_() { return {algebra::mempty<C>()}; }
};

template <class Meta, GSemigroup F>
struct GSemigroupImpl<generics::M1<Meta, F>> {
  using Shape = generics::M1<Meta, F>;
  static constexpr Shape gmappend_(const Shape& l, const Shape& r) {
    return {GSemigroupImpl<F>::gmappend_(l.unM1, r.unM1)};
  }
};

template <class Meta, GMonoid F>
struct GMonoidImpl<generics::M1<Meta, F>> {
  static constexpr generics::M1<Meta, F> gmempty_() { return {GMonoidImpl<F>::gmempty_()}; }
};

// The left operand's parts stay on the left of every inner combine, so
// fields see their operands in record order.
template <GSemigroup F, GSemigroup G>
struct GSemigroupImpl<generics::Prod1<F, G>> {
  using Shape = generics::Prod1<F, G>;
  static constexpr Shape gmappend_(const Shape& l, const Shape& r) {
    return {GSemigroupImpl<F>::gmappend_(l.first, r.first),
            GSemigroupImpl<G>::gmappend_(l.second, r.second)};
  }
};

template <GMonoid F, GMonoid G>
struct GMonoidImpl<generics::Prod1<F, G>> {
  static constexpr generics::Prod1<F, G> gmempty_() {
    return {GMonoidImpl<F>::gmempty_(), GMonoidImpl<G>::gmempty_()};
  }
};

}  // namespace fieldfold
