// vec: the four array kinds (umbrella header).
//
// Boxed, unboxed, storable and primitive arrays: immutable shared views with
// mutable counterparts, over the generic interface of vec/generic.hpp, and
// standard ranges through vec/range.hpp.
#pragma once

#include <vec/boxed.hpp>
#include <vec/generic.hpp>
#include <vec/primitive.hpp>
#include <vec/range.hpp>
#include <vec/storable.hpp>
#include <vec/unboxed.hpp>
