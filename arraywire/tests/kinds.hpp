// Test helpers: the four array kinds over one element type, for typed tests,
// and a storable element of no bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>
#include <vec/vec.hpp>

namespace arraywire_test {

template <class A>
using AllKinds = ::testing::Types<vec::boxed::Vector<A>, vec::unboxed::Vector<A>,
                                  vec::storable::Vector<A>, vec::primitive::Vector<A>>;

// A storable element that occupies no bytes.
struct Nothing {
  bool operator==(const Nothing&) const = default;
};

}  // namespace arraywire_test

template <>
struct vec::StorableImpl<arraywire_test::Nothing> {
  static constexpr std::size_t sizeOf = 0;
  static constexpr std::size_t alignment = 1;
  static arraywire_test::Nothing peekElemOff(const std::byte*, std::size_t) noexcept { return {}; }
  static void pokeElemOff(std::byte*, std::size_t, const arraywire_test::Nothing&) noexcept {}
};
