// unitwrap/pointed/containers.hpp: `point` for containers and choice types.
//
// A container holds x as its only element; a choice type takes the alternative that holds a result.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <algebra/wrappers.hpp>
#include <functors/choices.hpp>
#include <functors/default_value.hpp>
#include <functors/hash_map.hpp>
#include <functors/hashable.hpp>
#include <functors/non_empty.hpp>
#include <functors/sequence_views.hpp>
#include <functors/tree.hpp>
#include <functors/zip_list.hpp>
#include <unitwrap/pointed/core.hpp>

namespace unitwrap {

/// The one-element list.
template <class A>
struct PointedImpl<std::vector<A>> {
  using element_type = A;
  static std::vector<A> point(A x) {
    std::vector<A> result;
    result.push_back(std::move(x));
    return result;
  }
};

/// Head x, empty tail.
template <class A>
struct PointedImpl<functors::NonEmpty<A>> {
  using element_type = A;
  static functors::NonEmpty<A> point(A x) { return {std::move(x), {}}; }
};

/// Present x.
template <class A>
struct PointedImpl<std::optional<A>> {
  using element_type = A;
  static constexpr std::optional<A> point(A x) { return std::optional<A>(std::move(x)); }
};

/// The wrapper around present x.
template <class A>
struct PointedImpl<algebra::monoid::First<A>> {
  using element_type = A;
  static constexpr algebra::monoid::First<A> point(A x) { return {std::optional<A>(std::move(x))}; }
};

/// The wrapper around present x.
template <class A>
struct PointedImpl<algebra::monoid::Last<A>> {
  using element_type = A;
  static constexpr algebra::monoid::Last<A> point(A x) { return {std::optional<A>(std::move(x))}; }
};

/// The right alternative holding x.
template <class E, class A>
struct PointedImpl<functors::Either<E, A>> {
  using element_type = A;
  static functors::Either<E, A> point(A x) { return {functors::Right<A>{std::move(x)}}; }
};

/// The plain-value alternative holding x; F is not consulted.
template <template <class...> class F, class A>
struct PointedImpl<functors::MaybeApply<F, A>> {
  using element_type = A;
  static functors::MaybeApply<F, A> point(A x) {
    return {functors::Either<F<A>, A>{functors::Right<A>{std::move(x)}}};
  }
};

/// `Pure` holding x; F is not consulted.
template <template <class...> class F, class A>
struct PointedImpl<functors::Lift<F, A>> {
  using element_type = A;
  static functors::Lift<F, A> point(A x) { return {functors::Pure<A>{std::move(x)}}; }
};

/// Root x without children.
template <class A>
struct PointedImpl<functors::Tree<A>> {
  using element_type = A;
  static functors::Tree<A> point(A x) { return {std::move(x), {}}; }
};

/// The one-element sequence.
template <class A>
struct PointedImpl<std::deque<A>> {
  using element_type = A;
  static std::deque<A> point(A x) {
    std::deque<A> result;
    result.push_back(std::move(x));
    return result;
  }
};

/// First element x, empty rest.
template <class A>
struct PointedImpl<functors::ViewL<A>> {
  using element_type = A;
  static functors::ViewL<A> point(A x) { return {std::move(x), {}}; }
};

/// Empty front, last element x.
template <class A>
struct PointedImpl<functors::ViewR<A>> {
  using element_type = A;
  static functors::ViewR<A> point(A x) { return {{}, std::move(x)}; }
};

/// The set holding only x.
template <class A>
struct PointedImpl<std::set<A>> {
  using element_type = A;
  static std::set<A> point(A x) {
    std::set<A> result;
    result.insert(std::move(x));
    return result;
  }
};

/// The endless repetition of x, held as one element.
template <class A>
struct PointedImpl<functors::ZipList<A>> {
  using element_type = A;
  static functors::ZipList<A> point(A x) { return functors::ZipList<A>::repeat(std::move(x)); }
};

/// The one entry (default of K, x).
template <class K, class A>
requires functors::HasDefaultValue<K>
struct PointedImpl<std::map<K, A>> {
  using element_type = A;
  static std::map<K, A> point(A x) {
    std::map<K, A> result;
    // The hinted insert is the path of the list constructor, without its copy;
    // plain `emplace` measures about a fifth slower.
    result.insert(result.end(), {functors::defaultValue<K>(), std::move(x)});
    return result;
  }
};

/// One leaf holding the default key's hash as `std::hash` returned it, the
/// default key and x.
template <class K, class A>
requires functors::HasDefaultValue<K> && functors::Hashable<K>
struct PointedImpl<functors::HashMap<K, A>> {
  using element_type = A;
  static functors::HashMap<K, A> point(A x) {
    K key = functors::defaultValue<K>();
    const std::size_t hash = std::hash<K>{}(key);
    return functors::HashMap<K, A>(functors::Leaf<K, A>{hash, std::move(key), std::move(x)});
  }
};

}  // namespace unitwrap
