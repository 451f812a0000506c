// Internal to arraywire: how a decoded array of each container kind is made,
// once all its elements are known.
//
// Assembly<C>::empty() makes the empty array; Assembly<C>::generate(n, f) makes a C of n elements,
// element j being f(j), f called in index order, with one allocation of the final size.
// Assembly<C>::checkLength(n) raises the size error that allocating n
// elements would raise, without allocating. Containers of single bytes may
// also append runs of input bytes as they lie (appendBytes).
#pragma once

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

// Declared only: a stand-in element generator for the concept below.
template <class A>
struct ElementAt {
  A operator()(std::size_t) const;
};

// An array kind that constructs its elements in place from a generator
// (Mutable::basicUnsafeGenerate) rather than writing them into storage.
template <class V>
concept ConstructsInPlace = requires(std::size_t n, ElementAt<typename V::value_type> f) {
  V::Mutable::basicUnsafeGenerate(n, f);
};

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

  // An array of n elements written in runs: runs(write) calls
  // write(count, at) for consecutive runs that add up to n, element i of a
  // run being at(i). For kinds that write elements into allocated storage
  // (not those that construct them in place).
  template <class Runs>
  static V fillRuns(std::size_t n, Runs runs) requires(!ConstructsInPlace<V>) {
    auto m = V::Mutable::basicUnsafeNew(n);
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

  // As for the array kinds: runs(write) calls write(count, at) per run.
  // Plain values are written over a zero-filled sequence, whose loop runs
  // several times faster than appending one at a time; others are appended.
  template <class Runs>
  static C fillRuns(std::size_t n, Runs runs) {
    C c;
    if constexpr (std::is_trivially_copyable_v<Element> &&
                  std::is_default_constructible_v<Element> && !std::same_as<Element, bool>) {
      c.resize(n);
      Element* out = c.data();
      runs([&](std::size_t count, auto at) {
        for (std::size_t i = 0; i < count; ++i) out[i] = at(i);
        out += count;
      });
    } else {
      c.reserve(n);
      runs([&](std::size_t count, auto at) {
        for (std::size_t i = 0; i < count; ++i) c.push_back(at(i));
      });
    }
    return c;
  }

  // The next n buffered bytes of `in` as n elements, copied as they lie;
  // consumes nothing. Precondition: n <= in.buffered().
  static C appendBytes(std::size_t n, const serial::Input& in) requires RawByte<Element> {
    C c;
    c.reserve(n);
    for (std::size_t k = 0; c.size() < n; ++k) {
      const std::span<const std::byte> piece = in.piece(k);
      const std::size_t part = piece.size() < n - c.size() ? piece.size() : n - c.size();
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
