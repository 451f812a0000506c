// vec/vec.hpp: the whole array package: the four array kinds, their generic interface and their
// range members.
#pragma once

#include <vec/boxed.hpp>
#include <vec/generic.hpp>
#include <vec/primitive.hpp>
#include <vec/range.hpp>
#include <vec/storable.hpp>
#include <vec/unboxed.hpp>

/// \namespace vec
/// The array package: boxed, unboxed, storable and primitive arrays, each an immutable, shared,
/// sliceable view with a mutable counterpart, over one generic interface (GenericVector,
/// GenericMVector). Every immutable kind is also a standard random-access range (size, empty,
/// operator[], begin, end), a contiguous one with data() where its elements lie in memory as
/// their own objects.

/// \namespace vec::boxed
/// Arrays of any element type, each element an object in a slot of a shared block.

/// \namespace vec::unboxed
/// Arrays whose representation the element type chooses through UnboxImpl.

/// \namespace vec::storable
/// Arrays of plain fixed-size elements in contiguous memory, which may be memory that another
/// owner keeps alive, such as a decoded input buffer.

/// \namespace vec::primitive
/// Arrays of primitive elements in a byte block of their own.
