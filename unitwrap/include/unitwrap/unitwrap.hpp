// unitwrap/unitwrap.hpp: all of unitwrap: `point` and `copoint` with every served type's
// implementation.
//
// unitwrap/pointed.hpp and unitwrap/copointed.hpp hold one of the two each.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <unitwrap/copointed.hpp>
#include <unitwrap/pointed.hpp>

/// \namespace unitwrap
/// The `Pointed` and `Copointed` interfaces: `point<T>(x)` builds a structure of type T from one
/// element x, `copoint(t)` reads the one element a structure t designates. The standard library's
/// containers, the wrappers of algebra::, the types of functors:: and the representation shapes of
/// generics:: are served; a type joins by specialising PointedImpl or CopointedImpl.
