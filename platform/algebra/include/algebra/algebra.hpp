// algebra/algebra.hpp
//
// The whole algebra layer: the semigroup and monoid interfaces, the standard
// wrappers and every implementation this layer gives.

#pragma once

#include <algebra/monoid.hpp>
#include <algebra/semigroup.hpp>
#include <algebra/std_instances.hpp>
#include <algebra/wrapper_instances.hpp>
#include <algebra/wrappers.hpp>
