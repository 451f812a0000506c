// unitwrap/copointed/functions.hpp: `copoint` for functions: the function read at the default of
// its argument.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <functional>
#include <type_traits>
#include <utility>

#include <functors/default_value.hpp>
#include <unitwrap/copointed/core.hpp>

namespace unitwrap {

/// The function applied to the default of its argument type (of the type
/// itself when the argument is taken by reference, passed as the reference
/// the function takes).
template <class A, class R>
requires functors::HasDefaultValue<std::remove_cvref_t<R>>
struct CopointedImpl<std::function<A(R)>> {
  static A copoint(const std::function<A(R)>& f) {
    std::remove_cvref_t<R> argument = functors::defaultValue<std::remove_cvref_t<R>>();
    return f(std::forward<R>(argument));
  }
};

}  // namespace unitwrap
