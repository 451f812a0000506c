// Test helpers: the four array kinds over one element type, for typed tests.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>
#include <vec/vec.hpp>

namespace arraywire_test {

template <class A>
using AllKinds = ::testing::Types<vec::boxed::Vector<A>, vec::unboxed::Vector<A>,
                                  vec::storable::Vector<A>, vec::primitive::Vector<A>>;

}  // namespace arraywire_test
