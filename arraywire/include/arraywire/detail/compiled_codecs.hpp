// arraywire/detail/compiled_codecs.hpp: common vectors' codecs, compiled once for every program.
// Internal: not part of the public interface.
//
// For std::string and std::vector of numbers, put and the drivers call the
// copy in libarraywire-codecs (see serial/compiled.hpp) instead of compiling
// it again in every unit that writes or reads one. Included by
// arraywire/std_sequences.hpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <serial/builder.hpp>
#include <serial/bytes.hpp>
#include <serial/compiled.hpp>
#include <serial/run.hpp>

namespace arraywire::detail {

// The compiled codec of V: declared here, defined and instantiated (for
// R = the type of serial::get<V>()) in libarraywire-codecs only.
template <class V>
struct CompiledVectorCodec {
  static void put(serial::Builder& out, const V& v);
  template <class R>
  static serial::Result<V> runGetPartial(R r, serial::Bytes first);
  template <class R>
  static serial::Result<V> runGet(R r, serial::Bytes input);
};

}  // namespace arraywire::detail

// X(V) for each container V compiled in libarraywire-codecs.
// clang-format off
#define ARRAYWIRE_FOR_EACH_COMPILED_VECTOR(X) \
  X(std::string)                              \
  X(std::vector<char>)                        \
  X(std::vector<std::int8_t>)                 \
  X(std::vector<std::uint8_t>)                \
  X(std::vector<std::int16_t>)                \
  X(std::vector<std::uint16_t>)               \
  X(std::vector<std::int32_t>)                \
  X(std::vector<std::uint32_t>)               \
  X(std::vector<std::int64_t>)                \
  X(std::vector<std::uint64_t>)               \
  X(std::vector<float>)                       \
  X(std::vector<double>)
// clang-format on

#define ARRAYWIRE_COMPILED_VECTOR(V) \
  template <>                        \
  struct serial::CompiledCodec<V> : arraywire::detail::CompiledVectorCodec<V> {};
ARRAYWIRE_FOR_EACH_COMPILED_VECTOR(ARRAYWIRE_COMPILED_VECTOR)
#undef ARRAYWIRE_COMPILED_VECTOR
