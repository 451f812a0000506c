// Internal to arraywire: how a decoded array of each container kind is made,
// once all its elements are known.
//
// Assembly<C>::empty() makes the empty array; Assembly<C>::generate(n, f) makes a C of n elements,
// element j being f(j), f called in index order, with one allocation of the final size.
// Assembly<C>::checkLength(n) raises the size error that allocating n
// elements would raise, without allocating. Containers of single bytes may
// also append runs of input bytes as they lie (appendBytes).
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <serial/input.hpp>
#include <vec/generic.hpp>

namespace arraywire::detail {

template <class C>
struct Assembly;

// The four array kinds: through the array package.
template <vec::GenericVector V>
struct Assembly<V> {
  using Element = typename V::value_type;

  static V empty() { return V::basicUnsafeFreeze(V::Mutable::basicUnsafeNew(0)); }
  template <class F>
  static V generate(std::size_t n, F f) {
    return vec::generate<V>(n, std::move(f));
  }
  static void checkLength(std::size_t n) { vec::checkLength<typename V::Mutable>(n); }
};

// Element types whose values are their single byte, copied as they lie.
template <class T>
concept RawByte = std::same_as<T, char> || std::same_as<T, unsigned char>;

// Standard sequences: reserved once, then appended to.
template <class C>
struct SequenceAssembly {
  using Element = typename C::value_type;

  static C empty() { return C(); }
  template <class F>
  static C generate(std::size_t n, F f) {
    C c;
    c.reserve(n);
    for (std::size_t j = 0; j < n; ++j) c.push_back(f(j));
    return c;
  }
  // A standard sequence has no size error of its own below its max_size.
  static void checkLength(std::size_t) noexcept {}

  // The next n buffered bytes of `in` as n elements, copied as they lie;
  // consumes nothing. Precondition: n <= in.buffered().
  static C appendBytes(std::size_t n, const serial::Input& in) requires RawByte<Element> {
    C c;
    c.reserve(n);
    for (std::size_t k = 0; c.size() < n; ++k) {
      const std::span<const std::byte> piece = in.piece(k);
      const std::size_t part = std::min(piece.size(), n - c.size());
      const auto* first = reinterpret_cast<const Element*>(piece.data());
      c.insert(c.end(), first, first + part);
    }
    return c;
  }
};

template <class T, class A>
struct Assembly<std::vector<T, A>> : SequenceAssembly<std::vector<T, A>> {};

template <>
struct Assembly<std::string> : SequenceAssembly<std::string> {};

// A container kind the array reader can make.
template <class C>
concept Assembled = requires {
  typename Assembly<C>::Element;
};

}  // namespace arraywire::detail
