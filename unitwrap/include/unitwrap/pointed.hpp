// unitwrap/pointed.hpp: the `Pointed` interface with every served type's implementation.
//
// `point<T>(x)` builds a value of T (a container, wrapper, function or computation of elements of
// type A) from one element x.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <unitwrap/pointed/containers.hpp>
#include <unitwrap/pointed/core.hpp>
#include <unitwrap/pointed/functions.hpp>
#include <unitwrap/pointed/lifted.hpp>
#include <unitwrap/pointed/shapes.hpp>
#include <unitwrap/pointed/transformers.hpp>
#include <unitwrap/pointed/wrappers.hpp>
