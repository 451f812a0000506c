// unitwrap/pointed.hpp
//
// The `Pointed` interface and its implementations: `point<T>(x)` builds a
// value of T (a container, wrapper, function or computation of elements of
// type A) from one element x. Include this header for the interface together
// with every served type's implementation.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <unitwrap/pointed/containers.hpp>
#include <unitwrap/pointed/core.hpp>
#include <unitwrap/pointed/functions.hpp>
#include <unitwrap/pointed/lifted.hpp>
#include <unitwrap/pointed/shapes.hpp>
#include <unitwrap/pointed/transformers.hpp>
#include <unitwrap/pointed/wrappers.hpp>
