// arraywire/standard.hpp: std::vector and std::string in the array wire format, with the four
// array kinds: the header's former name, which includes arraywire/serialize.hpp. A unit of
// standard sequences alone includes arraywire/std_sequences.hpp.
#pragma once

#include <arraywire/requires_cxx20.hpp>

#include <arraywire/serialize.hpp>
