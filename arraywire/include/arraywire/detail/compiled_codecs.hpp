// arraywire/detail/compiled_codecs.hpp: common vectors' codecs, compiled once in the library.
//
// Compiling a vector's codec is most of what a unit that writes or reads one
// costs to build; for std::string and std::vector of numbers every unit calls
// the library's copy, the same code, instead. Included by arraywire/standard.hpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <arraywire/export.hpp>
#include <arraywire/standard.hpp>
#include <serial/run.hpp>
#include <serial/serialize.hpp>

// The instantiations behind put, encode, runGetPartial and runGet of V;
// `prefix` is `extern` to declare them, empty to define them.
#define ARRAYWIRE_COMPILED_CODEC(prefix, V)                                                     \
  prefix template ARRAYWIRE_EXPORT void serial::put<V>(serial::Builder&, const V&);             \
  prefix template ARRAYWIRE_EXPORT serial::Bytes serial::encode<V>(const V&);                   \
  prefix template ARRAYWIRE_EXPORT serial::Result<V> serial::runGetPartial(                     \
      decltype(serial::get<V>()), serial::Bytes);                                               \
  prefix template ARRAYWIRE_EXPORT serial::Result<V> serial::runGet(decltype(serial::get<V>()), \
                                                                    serial::Bytes);

#define ARRAYWIRE_COMPILED_CODECS(prefix)                      \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::string)                \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::vector<char>)          \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::vector<std::int8_t>)   \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::vector<std::uint8_t>)  \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::vector<std::int16_t>)  \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::vector<std::uint16_t>) \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::vector<std::int32_t>)  \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::vector<std::uint32_t>) \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::vector<std::int64_t>)  \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::vector<std::uint64_t>) \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::vector<float>)         \
  ARRAYWIRE_COMPILED_CODEC(prefix, std::vector<double>)

ARRAYWIRE_COMPILED_CODECS(extern)
