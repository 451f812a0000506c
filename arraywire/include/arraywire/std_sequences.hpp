// arraywire/std_sequences.hpp: std::vector and std::string in the array wire format, without the
// four array kinds.
//
// A std::vector<T> of any serialisable T and a std::string (its elements
// are its bytes) are written and read exactly as the array kinds are: an
// 8-byte big-endian count, then the elements. A std::vector<std::int32_t>
// and a vec::storable::Vector<std::int32_t> of the same values give the
// same bytes, and each reads the other's. Reads keep the kinds' guarantees:
// nothing is allocated from the count before the elements' bytes are there,
// and the container is allocated once, with its final size.
//
// A unit that codes only standard sequences includes this header and
// parses nothing of the array kinds; arraywire/serialize.hpp includes it
// and adds them.
#pragma once

#include <arraywire/requires_cxx20.hpp>

#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <arraywire/detail/assembly.hpp>
#include <arraywire/detail/bulk_vectors.hpp>
#include <arraywire/detail/count.hpp>
#include <arraywire/detail/put_elements.hpp>
#include <arraywire/detail/vector_reader.hpp>
#include <arraywire/limits.hpp>
#include <serial/builder.hpp>
#include <serial/codec.hpp>
#include <serial/reader.hpp>

namespace arraywire {

/// Writes the elements of `s` in the same format, each through `putElement`.
template <class T, std::size_t Extent, class F>
requires std::invocable<F&, serial::Builder&, const T&>
void genericPutVectorWith(serial::Builder& out, F&& putElement, std::span<T, Extent> s) {
  detail::putCount(out, s.size());
  for (const T& x : s) detail::putWith(putElement, out, x);
}

/// Writes the elements of `s` in the same format, as an array of them would be written:
/// std::span<const T> over any contiguous T works as an array.
template <class T, std::size_t Extent>
requires serial::Serialize<std::remove_cv_t<T>>
void genericPutVector(serial::Builder& out, std::span<T, Extent> s) {
  detail::putContiguous<std::remove_cv_t<T>>(out, s.data(), s.size());
}

/// Reader action for an array of kind V, each element read by `element`. V is one of the four
/// kinds, std::vector or std::string (or, with arraywire/containers.hpp, a standard map or set).
/// The read fails on missing input, not on an allocation, however large the count; a negative
/// count reads as the empty array. A failure inside element j carries index j into its place
/// (see serial::ReadFailure::path). Elements that read no input are refused beyond
/// kMaxCountWithoutInput, and throw std::length_error in a count no array could hold.
template <class V, serial::Reader R>
requires detail::Assembled<V> && std::same_as<typename R::value_type, typename V::value_type>
    detail::VectorReader<V, R> genericGetVectorWith(R element) {
  return detail::VectorReader<V, R>(std::move(element));
}

/// Reader action for an array of kind V, each element read by its Serialize: the reader of V's
/// own codec. As genericGetVectorWith.
template <class V>
requires detail::Assembled<V> && serial::Serialize<typename V::value_type>
auto genericGetVector() { return genericGetVectorWith<V>(serial::get<typename V::value_type>()); }

}  // namespace arraywire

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
  static arraywire::detail::StdVectorReader<T, A> get() {
    if constexpr (std::same_as<decltype(get()), arraywire::detail::BulkVectorReader<T>>) {
      return {};
    } else {
      return arraywire::genericGetVector<std::vector<T, A>>();
    }
  }
};

/// Strings: the count, then the bytes, read back as they lie.
// A partial specialisation, its members spelled in S, so that only a unit
// that writes or reads a string compiles its codec.
template <std::same_as<std::string> S>
struct SerializeImpl<S> {
  static void put(Builder& out, const S& s) {
    arraywire::genericPutVector(out, std::span<const typename S::value_type>(s));
  }
  static arraywire::detail::VectorReader<S, decltype(serial::get<typename S::value_type>())> get() {
    return arraywire::genericGetVector<S>();
  }
};

}  // namespace serial

#include <arraywire/detail/compiled_codecs.hpp>
