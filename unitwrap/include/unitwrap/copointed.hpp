// unitwrap/copointed.hpp: the `Copointed` interface with every served type's implementation.
//
// `copoint(t)` reads the one element a structure t designates (the second component of a pair, the
// root of a tree, the value inside a wrapper, ...).
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <unitwrap/copointed/choices.hpp>
#include <unitwrap/copointed/comonads.hpp>
#include <unitwrap/copointed/core.hpp>
#include <unitwrap/copointed/functions.hpp>
#include <unitwrap/copointed/lifted.hpp>
#include <unitwrap/copointed/shapes.hpp>
#include <unitwrap/copointed/transformers.hpp>
#include <unitwrap/copointed/tuples.hpp>
#include <unitwrap/copointed/wrappers.hpp>
