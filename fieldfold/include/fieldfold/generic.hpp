// fieldfold/generic.hpp: all of fieldfold, as fieldfold/fieldfold.hpp, kept for the includes that
// name it.
#pragma once

#include <fieldfold/requires_cxx20.hpp>

#include <fieldfold/fieldfold.hpp>
