// arraywire/standard.hpp: std::vector and std::string in the array wire
// format.
//
// A std::vector<T> of any serialisable T and a std::string (its elements
// are its bytes) are written and read exactly as the array kinds are: an
// 8-byte big-endian count, then the elements. A std::vector<std::int32_t>
// and a vec::storable::Vector<std::int32_t> of the same values give the
// same bytes, and each reads the other's. Reads keep the kinds' guarantees:
// nothing is allocated from the count before the elements' bytes are there,
// and the container is allocated once, with its final size.
// Included by arraywire/serialize.hpp.
#pragma once

#include <arraywire/requires_cxx20.hpp>

#include <span>
#include <string>
#include <vector>

#include <arraywire/serialize.hpp>
#include <serial/builder.hpp>
#include <serial/codec.hpp>

namespace serial {

/// Vectors of any serialisable element, std::vector<bool> included, in the array wire format.
template <Serialize T, class A>
struct SerializeImpl<std::vector<T, A>> {
  static void put(Builder& out, const std::vector<T, A>& v) {
    if constexpr (std::same_as<T, bool>) {
      arraywire::detail::putElements<bool>(out, v.size(),
                                           [&v](std::size_t i) -> bool { return v[i]; });
    } else {
      arraywire::genericPutVector(out, std::span<const T>(v));
    }
  }
  // Spelled out, not deduced: asking whether a vector has a codec then
  // instantiates no reader.
  static arraywire::detail::VectorReader<std::vector<T, A>, decltype(serial::get<T>())> get() {
    return arraywire::genericGetVector<std::vector<T, A>>();
  }
};

/// Strings: the count, then the bytes, read back as they lie.
template <>
struct SerializeImpl<std::string> {
  static void put(Builder& out, const std::string& s) {
    arraywire::genericPutVector(out, std::span<const char>(s));
  }
  static arraywire::detail::VectorReader<std::string, decltype(serial::get<char>())> get() {
    return arraywire::genericGetVector<std::string>();
  }
};

}  // namespace serial

#include <arraywire/detail/bulk_vectors.hpp>
#include <arraywire/detail/compiled_codecs.hpp>
