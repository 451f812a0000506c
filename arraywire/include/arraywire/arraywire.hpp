// arraywire/arraywire.hpp: all of arraywire: the array wire format and the codecs of the four
// array kinds, std::vector, std::string and the standard maps and sets, the raw storable codec,
// with the serial drivers and the vec arrays it is used through.
//
// Each part has a header of its own (arraywire/serialize.hpp for the kinds and standard
// sequences, arraywire/std_sequences.hpp for the standard sequences alone,
// arraywire/containers.hpp for maps and sets, arraywire/unsafe_serialize.hpp for the
// raw codec), so that a unit may include only what it uses. Streams are only declared, as in
// serial/serial.hpp: the code that opens files includes the file streams itself.
#pragma once

#include <arraywire/requires_cxx20.hpp>

#include <arraywire/containers.hpp>
#include <arraywire/limits.hpp>
#include <arraywire/serialize.hpp>
#include <arraywire/standard.hpp>
#include <arraywire/unsafe_serialize.hpp>
#include <arraywire/version.hpp>
#include <serial/serial.hpp>
#include <vec/vec.hpp>

/// \namespace arraywire
/// The array wire format: an array of any kind (vec's boxed, unboxed, storable and primitive
/// arrays, std::vector, std::string, the standard maps and sets) is its element count, signed
/// 64-bit big-endian, then its elements in their own codec's bytes; genericPutVector and
/// genericGetVector write and read it through serial, never trusting the count. unsafePutVector and
/// unsafeGetVector write a storable array's memory as it lies and read it back without a copy.
