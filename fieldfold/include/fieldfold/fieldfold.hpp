// fieldfold/fieldfold.hpp: all of fieldfold: `gmappend` combines two records field by field,
// `gmempty` builds the record of each field's identity, `gmconcat` folds a range of records, and
// `GenericSemigroupMonoid<A>` gives A the algebra::Semigroup and algebra::Monoid of both.
//
// A field that is itself a plain record combines field by field too. A record whose representation
// holds a choice between alternatives, or a field without the needed combine or identity, is
// rejected when the program is built, with a message that starts "fieldfold:" and names the field.
//
//   struct Tally { std::string names; algebra::Sum<int> count; };
//   fieldfold::gmappend(Tally{"ab", {1}}, Tally{"cd", {2}});  // {"abcd", {3}}
#pragma once

#include <fieldfold/requires_cxx20.hpp>

#include <fieldfold/generic_semigroup_monoid.hpp>
#include <fieldfold/record_semigroup.hpp>
#include <fieldfold/shape_semigroup.hpp>

/// \namespace fieldfold
/// Field-wise semigroup and monoid operations for records: each field combined with its own
/// combine, each field's identity, taken from the record's structural representation
/// (generics::Generic).
