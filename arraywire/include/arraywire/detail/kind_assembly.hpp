// arraywire/detail/kind_assembly.hpp: how a decoded array of each of the four array kinds is made
// (see assembly.hpp).
// Internal: not part of the public interface.
#pragma once

#include <cstddef>
#include <utility>

#include <arraywire/detail/assembly.hpp>
#include <serial/detail/swap_layout.hpp>
#include <vec/generic.hpp>

namespace arraywire::detail {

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

  // An array of n elements given in runs: runs(write) calls write(count,
  // at) for consecutive runs that add up to n, element i of a run being
  // at(i).
  template <class Runs>
  static V fillRuns(std::size_t n, Runs runs) {
    return vec::generateRuns<V>(n, std::move(runs));
  }

  // An array of n elements from their wire bytes, converted where the
  // elements lie: runs(onRun) calls onRun(p, count) for consecutive runs
  // that add up to n, each the bytes of `count` elements at p.
  template <class Runs>
  static V fromWire(std::size_t n, Runs runs) requires vec::GeneratedFromBytes<V> &&
      serial::detail::SwappedInBulk<Element> {
    return vec::generateBytes<V>(n, [&runs](std::byte* to) {
      runs([&to](const std::byte* p, std::size_t count) {
        serial::detail::swapRun<Element>(to, p, count);
        to += count * sizeof(Element);
      });
    });
  }
};

}  // namespace arraywire::detail
