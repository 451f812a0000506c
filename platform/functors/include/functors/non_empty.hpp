// functors/non_empty.hpp: `NonEmpty`, lists that cannot be empty: a head and a (possibly empty)
// tail.
#pragma once

#include <algebra/semigroup.hpp>

namespace functors {

/// A list with at least one element: `head` followed by `tail` (`:|`). The
/// same type as the one sconcat takes, so a list served here can be folded
/// there.
template <class A>
using NonEmpty = algebra::NonEmpty<A>;

}  // namespace functors
