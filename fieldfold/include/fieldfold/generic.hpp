// fieldfold/generic.hpp
//
// Field-wise semigroup and monoid for records: `gmappend` combines two records
// field by field, `gmempty` builds the record of each field's identity, and
// `GenericSemigroupMonoid<A>` gives A the algebra::Semigroup and
// algebra::Monoid implementations of both. A record whose representation holds
// a choice between alternatives, or a field without the needed combine or
// identity, is rejected when the program is built.
//
//   struct Tally { std::string names; algebra::Sum<int> count; };
//   fieldfold::gmappend(Tally{"ab", {1}}, Tally{"cd", {2}});  // {"abcd", {3}}

#pragma once

#include <fieldfold/generic_semigroup_monoid.hpp>
#include <fieldfold/record_semigroup.hpp>
#include <fieldfold/shape_semigroup.hpp>
