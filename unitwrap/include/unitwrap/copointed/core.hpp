// unitwrap/copointed/core.hpp: the `Copointed` interface and `copoint`, which reads the one element
// a structure designates.
//
// Implementations are specialisations of `CopointedImpl`; what an implementation needs (a default
// value, an inner implementation) is a constraint of its specialisation, so a type whose needs are
// unmet is simply not `Copointed`.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <type_traits>
#include <utility>

namespace unitwrap {

/// Specialise for a served type T with a `copoint` that takes T (as const
/// lvalue at least; a template over the value category is best) and returns
/// the designated element, by reference where it is held.
template <class T>
struct CopointedImpl {};

/// Satisfied by the types that have a `copoint` implementation whose needs are
/// met.
template <class T>
concept Copointed = requires(const T& structure) {
  CopointedImpl<T>::copoint(structure);
  requires !std::is_void_v<decltype(CopointedImpl<T>::copoint(structure))>;
};

/// The element `structure` designates. For an lvalue it is a reference to the
/// held element where one is held (a computed element is returned by value);
/// for an rvalue it is always a value, moved out, so that nothing refers into
/// a temporary.
template <class T>
requires Copointed<std::remove_cvref_t<T>>
constexpr decltype(auto) copoint(T&& structure) {
  using Impl = CopointedImpl<std::remove_cvref_t<T>>;
  using Result = decltype(Impl::copoint(std::forward<T>(structure)));
  if constexpr (std::is_lvalue_reference_v<T> || !std::is_reference_v<Result>) {
    return Impl::copoint(std::forward<T>(structure));
  } else {
    return std::remove_cvref_t<Result>(Impl::copoint(std::forward<T>(structure)));
  }
}

/// The element type of a copointed type.
template <class T>
using CopointElement = std::remove_cvref_t<decltype(unitwrap::copoint(std::declval<const T&>()))>;

namespace detail {
// `copoint` of a type whose designated element is the field `Field`.
template <auto Field>
struct CopointField {
  template <class Self>
  static constexpr decltype(auto) copoint(Self&& structure) {
    return (std::forward<Self>(structure).*Field);
  }
};

// `copoint` of a wrapper around a structure held in `Field`: that
// structure's own `copoint`.
template <auto Field>
struct CopointThrough {
  template <class Self>
  static constexpr decltype(auto) copoint(Self&& structure) {
    return unitwrap::copoint(std::forward<Self>(structure).*Field);
  }
};

// Reads a two-alternative variant with the rule of the alternative it holds;
// the other rule is never called. The result is a reference only when both
// rules give one.
template <class Variant, class OnFirst, class OnSecond>
constexpr decltype(auto) copointChoice(Variant&& choice, OnFirst onFirst, OnSecond onSecond) {
  using Result =
      std::common_reference_t<decltype(onFirst(std::get<0>(std::forward<Variant>(choice)))),
                              decltype(onSecond(std::get<1>(std::forward<Variant>(choice))))>;
  if (choice.index() == 0)
    return static_cast<Result>(onFirst(std::get<0>(std::forward<Variant>(choice))));
  return static_cast<Result>(onSecond(std::get<1>(std::forward<Variant>(choice))));
}
}  // namespace detail

}  // namespace unitwrap
