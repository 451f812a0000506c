// algebra/std_instances.hpp: the semigroups and monoids of standard types.
//
// Strings and vectors concatenate, an optional of a semigroup combines what is present (the absent
// value is the identity), pairs and tuples combine component-wise, sets and maps (ordered and
// unordered) unite, and std::monostate has its one value. Plain numbers have none: choose one
// through Sum, Product, Min or Max.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <algebra/monoid.hpp>
#include <algebra/semigroup.hpp>

namespace algebra {

namespace detail {

// Union of two sets or maps; on a key both hold, the left operand's entry
// stays, as the choice wrappers keep their left operand.
template <class Container>
struct UnionSemigroup {
  static Container combine(const Container& a, const Container& b) {
    // Copying a before inserting b is what makes the union left-biased; starting from b would
    // reverse it. The copy also brings along a's comparator or hash function, so b's is not used
    // in the result.
    Container result = a;
    // A range insert skips keys already present and never overwrites, so {1: "a"} with {1: "b", 2:
    // "c"} gives {1: "a", 2: "c"}. The two mapped values are not combined, so the mapped type
    // needs no semigroup.
    result.insert(b.begin(), b.end());
    return result;
  }
};

// The empty container as the identity.
template <class Container>
struct EmptyMonoid {
  static Container mempty() { return {}; }
};

}  // namespace detail

/// Concatenation.
template <class Char, class Traits, class Alloc>
struct SemigroupImpl<std::basic_string<Char, Traits, Alloc>> {
  using String = std::basic_string<Char, Traits, Alloc>;
  // Operand order matters: "ab" with "c" gives "abc", and swapping them gives "cab".
  static String combine(const String& a, const String& b) { return a + b; }
};

/// The empty string.
template <class Char, class Traits, class Alloc>
struct MonoidImpl<std::basic_string<Char, Traits, Alloc>>
    : detail::EmptyMonoid<std::basic_string<Char, Traits, Alloc>> {};

/// Concatenation.
template <class T, class Alloc>
struct SemigroupImpl<std::vector<T, Alloc>> {
  static std::vector<T, Alloc> combine(const std::vector<T, Alloc>& a,
                                       const std::vector<T, Alloc>& b) {
    std::vector<T, Alloc> result;
    // Reserving the total up front means neither insert below reallocates. Both operands are still
    // copied on every call, so a right fold such as mconcat copies its growing accumulator again
    // at each step.
    result.reserve(a.size() + b.size());
    result.insert(result.end(), a.begin(), a.end());
    result.insert(result.end(), b.begin(), b.end());
    return result;
  }
};

/// The empty vector.
template <class T, class Alloc>
struct MonoidImpl<std::vector<T, Alloc>> : detail::EmptyMonoid<std::vector<T, Alloc>> {};

/// Both present: their combine; otherwise whichever is present.
template <Semigroup T>
struct SemigroupImpl<std::optional<T>> {
  static std::optional<T> combine(const std::optional<T>& a, const std::optional<T>& b) {
    if (a && b) {
      // The qualification is needed: a bare combine would find this struct's own member, which
      // takes optionals, instead of the one for T.
      return algebra::combine(*a, *b);
    }
    // Covers the three remaining cases; with both absent it returns b, which is empty too. An
    // optional holding an empty string counts as present.
    return a ? a : b;
  }
};

/// The absent value.
template <Semigroup T>
struct MonoidImpl<std::optional<T>> {
  static std::optional<T> mempty() { return std::nullopt; }
};

/// Component-wise.
template <Semigroup A, Semigroup B>
struct SemigroupImpl<std::pair<A, B>> {
  static std::pair<A, B> combine(const std::pair<A, B>& x, const std::pair<A, B>& y) {
    // Components never mix: ("a", {1}) with ("b", {2}) gives ("ab", {1, 2}).
    return {algebra::combine(x.first, y.first), algebra::combine(x.second, y.second)};
  }
};

/// The pair of the components' identities.
template <Monoid A, Monoid B>
struct MonoidImpl<std::pair<A, B>> {
  static std::pair<A, B> mempty() { return {algebra::mempty<A>(), algebra::mempty<B>()}; }
};

/// Component-wise.
template <Semigroup... Ts>
struct SemigroupImpl<std::tuple<Ts...>> {
  static std::tuple<Ts...> combine(const std::tuple<Ts...>& x, const std::tuple<Ts...>& y) {
    // The lambda exists only to deduce the indices Is, which pair up equal positions of x and y.
    // For an empty tuple the pack expands to nothing and the result is the empty tuple.
    return [&]<std::size_t... Is>(std::index_sequence<Is...>) {
      return std::tuple<Ts...>{algebra::combine(std::get<Is>(x), std::get<Is>(y))...};
    }
    (std::index_sequence_for<Ts...>{});
  }
};

/// The tuple of the components' identities.
template <Monoid... Ts>
struct MonoidImpl<std::tuple<Ts...>> {
  static std::tuple<Ts...> mempty() { return std::tuple<Ts...>{algebra::mempty<Ts>()...}; }
};

/// Union.
template <class K, class Compare, class Alloc>
struct SemigroupImpl<std::set<K, Compare, Alloc>>
    : detail::UnionSemigroup<std::set<K, Compare, Alloc>> {};

/// The empty set.
template <class K, class Compare, class Alloc>
struct MonoidImpl<std::set<K, Compare, Alloc>> : detail::EmptyMonoid<std::set<K, Compare, Alloc>> {
};

/// Union; on a key both hold, the left operand's entry stays.
template <class K, class V, class Compare, class Alloc>
struct SemigroupImpl<std::map<K, V, Compare, Alloc>>
    : detail::UnionSemigroup<std::map<K, V, Compare, Alloc>> {};

/// The empty map.
template <class K, class V, class Compare, class Alloc>
struct MonoidImpl<std::map<K, V, Compare, Alloc>>
    : detail::EmptyMonoid<std::map<K, V, Compare, Alloc>> {};

/// Union.
template <class K, class Hash, class Equal, class Alloc>
struct SemigroupImpl<std::unordered_set<K, Hash, Equal, Alloc>>
    : detail::UnionSemigroup<std::unordered_set<K, Hash, Equal, Alloc>> {};

/// The empty set.
template <class K, class Hash, class Equal, class Alloc>
struct MonoidImpl<std::unordered_set<K, Hash, Equal, Alloc>>
    : detail::EmptyMonoid<std::unordered_set<K, Hash, Equal, Alloc>> {};

/// Union; on a key both hold, the left operand's entry stays.
template <class K, class V, class Hash, class Equal, class Alloc>
struct SemigroupImpl<std::unordered_map<K, V, Hash, Equal, Alloc>>
    : detail::UnionSemigroup<std::unordered_map<K, V, Hash, Equal, Alloc>> {};

/// The empty map.
template <class K, class V, class Hash, class Equal, class Alloc>
struct MonoidImpl<std::unordered_map<K, V, Hash, Equal, Alloc>>
    : detail::EmptyMonoid<std::unordered_map<K, V, Hash, Equal, Alloc>> {};

/// The one value.
template <>
struct SemigroupImpl<std::monostate> {
  // With a single possible value, associativity and identity hold trivially. Being constexpr,
  // unlike the other specialisations here, it can be used in constant expressions.
  static constexpr std::monostate combine(std::monostate, std::monostate) { return {}; }
};

/// The one value.
template <>
struct MonoidImpl<std::monostate> {
  static constexpr std::monostate mempty() { return {}; }
};

}  // namespace algebra
