// generics/shapes.hpp: the shapes a structural representation is built from.
//
// Each shape is a plain aggregate holding exactly the run-time data of the value it mirrors; all
// metadata (which type, alternative and field) lives in the `Meta` parameter of `M1`, at the type
// level only.
//
// The leaves take an element type `P` as their last parameter (U1, K1, and Par1, Rec1 and Comp1,
// which exist for it) so that the same types serve both the plain view of a record and the
// one-parameter view used by pointed/copointed structures; the plain view leaves it `void`.
//
// Their defaulted comparisons are not declared constexpr: they are constexpr exactly when the held
// types' are, and declaring it would reject shapes over types such as std::unique_ptr.

#pragma once

#include <variant>

namespace generics {

/// The shape of a type without values. It cannot be constructed (only copied), so no value of it
/// can be made: code that is handed one, such as its combine, is never reached.
///
/// To declare a record type without values, derive it from generics::Uninhabited; its
/// representation is then `M1<DataMeta<T>, V1>`.
struct V1 {
  /// No value can be made.
  V1() = delete;
  friend bool operator==(const V1&, const V1&) = default;
};

/// An alternative without fields: exactly one value.
template <class P = void>
struct U1 {
  friend bool operator==(const U1&, const U1&) = default;
};

/// One field, holding a value of the field's own type `C`.
template <class C, class P = void>
struct K1 {
  /// The field's value.
  C unK1;
  friend bool operator==(const K1&, const K1&) = default;
};

/// A metadata wrapper around the inner shape `F`; `Meta` is a tag type that stores nothing at run
/// time (the derived representations use DataMeta, ConsMeta and FieldMeta).
template <class Meta, class F>
struct M1 {
  /// The inner shape.
  F unM1;
  friend bool operator==(const M1&, const M1&) = default;
};

/// Fields side by side.
template <class F, class G>
struct Prod1 {
  /// The fields on the left.
  F first;
  /// The fields on the right.
  G second;
  friend bool operator==(const Prod1&, const Prod1&) = default;
};

/// The left alternative of a `Sum1`.
template <class F>
struct L1 {
  /// The alternative's shape.
  F unL1;
  friend bool operator==(const L1&, const L1&) = default;
};

/// The right alternative of a `Sum1`.
template <class G>
struct R1 {
  /// The alternative's shape.
  G unR1;
  friend bool operator==(const R1&, const R1&) = default;
};

/// A choice between two alternatives.
template <class F, class G>
struct Sum1 {
  /// The alternative held.
  std::variant<L1<F>, R1<G>> value;
  friend bool operator==(const Sum1&, const Sum1&) = default;
};

/// The element itself, in the one-parameter view.
template <class P>
struct Par1 {
  /// The element.
  P unPar1;
  friend bool operator==(const Par1&, const Par1&) = default;
};

/// A structure `F` applied to the element, in the one-parameter view.
template <template <class...> class F, class P>
struct Rec1 {
  /// The structure.
  F<P> unRec1;
  friend bool operator==(const Rec1&, const Rec1&) = default;
};

/// The composition of two structures applied to the element, in the one-parameter view.
template <template <class...> class F, template <class...> class G, class P>
struct Comp1 {
  /// The outer structure of inner structures.
  F<G<P>> unComp1;
  friend bool operator==(const Comp1&, const Comp1&) = default;
};

}  // namespace generics
