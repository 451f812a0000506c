// algebra/std_instances.hpp
//
// Semigroups and monoids of standard types: strings and vectors under
// concatenation, an optional of a semigroup (the absent value is the
// identity), pairs and tuples component-wise, and std::monostate. Plain
// numbers have none: choose one through Sum, Product, Min or Max.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <algebra/monoid.hpp>
#include <algebra/semigroup.hpp>

namespace algebra {

template <class Char, class Traits, class Alloc>
struct SemigroupImpl<std::basic_string<Char, Traits, Alloc>> {
  using String = std::basic_string<Char, Traits, Alloc>;
  static String combine(const String& a, const String& b) { return a + b; }
};

template <class Char, class Traits, class Alloc>
struct MonoidImpl<std::basic_string<Char, Traits, Alloc>> {
  static std::basic_string<Char, Traits, Alloc> mempty() { return {}; }
};

template <class T, class Alloc>
struct SemigroupImpl<std::vector<T, Alloc>> {
  static std::vector<T, Alloc> combine(const std::vector<T, Alloc>& a,
                                       const std::vector<T, Alloc>& b) {
    std::vector<T, Alloc> result;
    result.reserve(a.size() + b.size());
    result.insert(result.end(), a.begin(), a.end());
    result.insert(result.end(), b.begin(), b.end());
    return result;
  }
};

template <class T, class Alloc>
struct MonoidImpl<std::vector<T, Alloc>> {
  static std::vector<T, Alloc> mempty() { return {}; }
};

// Both present: their combine; otherwise whichever is present.
template <Semigroup T>
struct SemigroupImpl<std::optional<T>> {
  static std::optional<T> combine(const std::optional<T>& a, const std::optional<T>& b) {
    if (a && b) {
      return algebra::combine(*a, *b);
    }
    return a ? a : b;
  }
};

template <Semigroup T>
struct MonoidImpl<std::optional<T>> {
  static std::optional<T> mempty() { return std::nullopt; }
};

template <Semigroup A, Semigroup B>
struct SemigroupImpl<std::pair<A, B>> {
  static std::pair<A, B> combine(const std::pair<A, B>& x, const std::pair<A, B>& y) {
    return {algebra::combine(x.first, y.first), algebra::combine(x.second, y.second)};
  }
};

template <Monoid A, Monoid B>
struct MonoidImpl<std::pair<A, B>> {
  static std::pair<A, B> mempty() { return {algebra::mempty<A>(), algebra::mempty<B>()}; }
};

template <Semigroup... Ts>
struct SemigroupImpl<std::tuple<Ts...>> {
  static std::tuple<Ts...> combine(const std::tuple<Ts...>& x, const std::tuple<Ts...>& y) {
    return [&]<std::size_t... Is>(std::index_sequence<Is...>) {
      return std::tuple<Ts...>{algebra::combine(std::get<Is>(x), std::get<Is>(y))...};
    }
    (std::index_sequence_for<Ts...>{});
  }
};

template <Monoid... Ts>
struct MonoidImpl<std::tuple<Ts...>> {
  static std::tuple<Ts...> mempty() { return std::tuple<Ts...>{algebra::mempty<Ts>()...}; }
};

template <>
struct SemigroupImpl<std::monostate> {
  static constexpr std::monostate combine(std::monostate, std::monostate) { return {}; }
};

template <>
struct MonoidImpl<std::monostate> {
  static constexpr std::monostate mempty() { return {}; }
};

}  // namespace algebra
