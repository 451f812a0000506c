// functors/functors.hpp: the whole functors layer: the types unitwrap serves beyond the standard
// library's, and the operations they need.
//
// Container, wrapper, function and computation types; default values, hashing, `fmap`, `return_`
// and `arr`.
#pragma once

#include <functors/arrow.hpp>
#include <functors/choices.hpp>
#include <functors/comonads.hpp>
#include <functors/default_value.hpp>
#include <functors/functions.hpp>
#include <functors/functor.hpp>
#include <functors/hash_map.hpp>
#include <functors/hashable.hpp>
#include <functors/io.hpp>
#include <functors/lifted.hpp>
#include <functors/monad.hpp>
#include <functors/non_empty.hpp>
#include <functors/sequence_views.hpp>
#include <functors/transformers.hpp>
#include <functors/tree.hpp>
#include <functors/wrappers.hpp>
#include <functors/zip_list.hpp>

/// \namespace functors
/// The container, wrapper, function and computation types unitwrap serves beyond the standard
/// library's, each with the fields and operations its implementations need.
