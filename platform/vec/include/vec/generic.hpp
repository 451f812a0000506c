// vec/generic.hpp: the interface every array kind offers, and the operations written once over it.
//
// An immutable kind V names its mutable counterpart V::Mutable. Immutable arrays are shared,
// sliceable views; a mutable array becomes immutable with basicUnsafeFreeze, which takes it over
// without a copy. The `basicUnsafe` operations check no bounds: their callers have.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vec {

namespace detail {

// std::ranges::sized_range, spelled with the range access that <iterator>
// provides: <ranges> would add its views, about 8% of the build of a unit
// that encodes one array, to every array user's build.
template <class R>
concept SizedRange = requires(R& r) {
  std::ranges::begin(r);
  std::ranges::end(r);
  std::ranges::size(r);
};

}  // namespace detail

/// A mutable array kind: `M::basicUnsafeNew(n)` allocates n elements, `basicLength()` counts them,
/// `basicUnsafeWrite(i, x)` writes element i and `basicUnsafeSlice(i, n)` views n elements from
/// element i on, sharing the storage. The unsafe operations check no bounds.
template <class M>
concept GenericMVector = std::movable<M> &&
    requires(M& m, std::size_t i, typename M::value_type x) {
  { M::basicUnsafeNew(i) } -> std::same_as<M>;
  { m.basicLength() } -> std::same_as<std::size_t>;
  m.basicUnsafeWrite(i, std::move(x));
  { m.basicUnsafeSlice(i, i) } -> std::same_as<M>;
};

/// An immutable array kind with its mutable counterpart V::Mutable, of the same element type:
/// `basicLength()`, `basicUnsafeIndexM(i)` (element i, unchecked), `basicUnsafeSlice(i, n)` (a view
/// sharing the storage) and `V::basicUnsafeFreeze(m)`, which makes the mutable array immutable
/// without a copy. Copies share the storage.
template <class V>
concept GenericVector = std::copyable<V> && GenericMVector<typename V::Mutable> &&
    std::same_as<typename V::value_type, typename V::Mutable::value_type> &&
    requires(const V& v, std::size_t i, typename V::Mutable m) {
  { v.basicLength() } -> std::same_as<std::size_t>;
  { v.basicUnsafeIndexM(i) } -> std::convertible_to<typename V::value_type>;
  { v.basicUnsafeSlice(i, i) } -> std::same_as<V>;
  { V::basicUnsafeFreeze(std::move(m)) } -> std::same_as<V>;
};

/// Throws the size error that `M::basicUnsafeNew(n)` would throw, without allocating: lets a reader
/// refuse a count before it allocates for it. A kind with a size check offers it as
/// `M::checkLength` (std::length_error from the storable and primitive kinds, and the unboxed ones
/// over them); any other passes every n.
template <class M>
void checkLength(std::size_t n) {
  if constexpr (requires { M::checkLength(n); }) M::checkLength(n);
}

/// An array of kind V of n elements given in consecutive runs: `runs(write)` calls
/// `write(count, at)` for runs that add up to n, element i of a run being `at(i)`. Each run is
/// written in one loop of its own, so a decoder hands over the elements of each input chunk as
/// one run. A kind that builds runs in place says so with `Mutable::basicUnsafeGenerateRuns`;
/// any other is allocated first, then written.
template <GenericVector V, class Runs>
V generateRuns(std::size_t n, Runs runs) {
  using M = typename V::Mutable;
  if constexpr (requires { M::basicUnsafeGenerateRuns(n, runs); }) {
    return V::basicUnsafeFreeze(M::basicUnsafeGenerateRuns(n, std::move(runs)));
  } else {
    auto m = M::basicUnsafeNew(n);
    std::size_t j = 0;
    runs([&](std::size_t count, auto at) {
      // The run's own view, a local that the elements' bytes cannot alias,
      // keeps its fields in registers across the stores.
      auto run = m.basicUnsafeSlice(j, count);
      for (std::size_t i = 0; i < count; ++i) run.basicUnsafeWrite(i, at(i));
      j += count;
    });
    return V::basicUnsafeFreeze(std::move(m));
  }
}

/// Kinds whose elements lie side by side as their own object
/// representations, so that an array of them can be made from its bytes:
/// Mutable::basicUnsafeGenerateBytes(n, fill) allocates n elements and has
/// fill(p) write the bytes of all of them at p, n * sizeof(value_type)
/// bytes aligned for the element, each element's bytes those of a valid
/// value.
template <class V>
concept GeneratedFromBytes = GenericVector<V> && requires(std::size_t n, void (*fill)(std::byte*)) {
  { V::Mutable::basicUnsafeGenerateBytes(n, fill) } -> std::same_as<typename V::Mutable>;
};

/// An array of kind V of n elements whose bytes fill(p) writes at p.
template <GeneratedFromBytes V, class Fill>
V generateBytes(std::size_t n, Fill fill) {
  return V::basicUnsafeFreeze(V::Mutable::basicUnsafeGenerateBytes(n, std::move(fill)));
}

/// An array of kind V of n elements, element i being f(i), with f called once per element, in
/// index order.
template <GenericVector V, std::invocable<std::size_t> F>
V generate(std::size_t n, F f) {
  return generateRuns<V>(n, [&f, n](auto write) {
    write(n, [&f](std::size_t i) -> std::invoke_result_t<F&, std::size_t> { return f(i); });
  });
}

/// An array of kind V holding copies of the elements of `range`, in order.
template <GenericVector V, detail::SizedRange Range>
V fromRange(const Range& range) {
  auto next = std::ranges::begin(range);
  return generate<V>(static_cast<std::size_t>(std::ranges::size(range)),
                     [&next](std::size_t) { return typename V::value_type(*next++); });
}

/// The elements of `v`, copied into a std::vector.
template <GenericVector V>
std::vector<typename V::value_type> toStdVector(const V& v) {
  std::vector<typename V::value_type> out;
  out.reserve(v.basicLength());
  for (std::size_t i = 0; i < v.basicLength(); ++i) out.push_back(v.basicUnsafeIndexM(i));
  return out;
}

/// Whether two arrays of one kind have the same length and equal elements, index by index.
template <GenericVector V>
bool equal(const V& a, const V& b) {
  if (a.basicLength() != b.basicLength()) return false;
  for (std::size_t i = 0; i < a.basicLength(); ++i) {
    if (!(a.basicUnsafeIndexM(i) == b.basicUnsafeIndexM(i))) return false;
  }
  return true;
}

namespace detail {

// The size check of a kind that stores `elementSize` bytes per element: the
// block's byte length must fit a signed 64-bit integer.
constexpr bool fitsByteLength(std::size_t n, std::size_t elementSize) noexcept {
  return n <= static_cast<std::size_t>(INT64_MAX) / elementSize;
}

[[noreturn]] inline void throwLengthTooLarge(const char* kind, std::size_t n) {
  throw std::length_error(std::string(kind) +
                          ".basicUnsafeNew: length too large: " + std::to_string(n));
}

}  // namespace detail

}  // namespace vec
