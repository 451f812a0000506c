// serial/serialize.hpp: the codec interface and the number, character and pair codecs, by the name
// users have included them under; serial/codec.hpp holds them.
#pragma once

#include <serial/codec.hpp>
