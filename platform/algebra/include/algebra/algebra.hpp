// algebra/algebra.hpp: the whole algebra layer: the semigroup and monoid interfaces, the standard
// wrappers and every implementation this layer gives.
#pragma once

#include <algebra/monoid.hpp>
#include <algebra/semigroup.hpp>
#include <algebra/std_instances.hpp>
#include <algebra/wrapper_instances.hpp>
#include <algebra/wrappers.hpp>

/// \namespace algebra
/// Semigroups (an associative `combine`) and monoids (a combine with an identity, `mempty`), their
/// folds, the standard wrappers that choose one of a type's semigroups, and the implementations for
/// the standard types.
