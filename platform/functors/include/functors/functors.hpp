// functors/functors.hpp
//
// Everything of the functors layer: the container, wrapper, function and
// computation types that unitwrap serves, and the operations they need
// (default value, hashing, `fmap`, `return_`, `arr`).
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
