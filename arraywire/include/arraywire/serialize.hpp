// arraywire/serialize.hpp: the array wire format, its generic codec and the
// Serialize implementations of the four array kinds.
//
// An array is written as its element count (signed 64-bit, big-endian)
// followed by its elements in index order, each in its element codec's own
// bytes. Every kind writes and reads these same bytes, so an array written as
// one kind reads back as any other with the same element type.
//
// Reading never trusts the count: elements are read before anything is
// allocated for them, so a count far beyond the input fails on the missing
// input, not on an allocation. Only an element codec that reads no input
// leaves the count unbounded; a count no array could hold then fails at once
// with std::length_error, and one above kMaxCountWithoutInput
// (arraywire/limits.hpp) fails the read. serial::withCountLimit caps the
// count of every array read inside a reader.
//
// std::vector and std::string take part in the same format (a string's
// elements are its bytes), see arraywire/std_sequences.hpp, which also
// holds genericGetVector and the writers of std::span; any std::span of
// serialisable elements is written as an array of them.
#pragma once

#include <arraywire/requires_cxx20.hpp>

#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include <arraywire/detail/count.hpp>
#include <arraywire/detail/kind_assembly.hpp>
#include <arraywire/detail/put_elements.hpp>
#include <arraywire/std_sequences.hpp>
#include <serial/builder.hpp>
#include <serial/codec.hpp>
#include <vec/boxed.hpp>
#include <vec/generic.hpp>
#include <vec/primitive.hpp>
#include <vec/storable.hpp>
#include <vec/unboxed.hpp>

/// \namespace arraywire
/// An array codec over the serial framework: the four array kinds of vec, std::vector,
/// std::string and the standard maps and sets, written as a signed 64-bit big-endian element
/// count and the elements, and read back incrementally without trusting the count; and a raw
/// codec for storable arrays that writes and reads their memory as it lies.
namespace arraywire {

namespace detail {

// The elements of `v` side by side in memory, for a kind that can say when
// they are (V::contiguous); none otherwise.
template <class V>
auto contiguousElements(const V& v) {
  if constexpr (requires { v.contiguous(); }) {
    return v.contiguous();
  } else {
    return std::optional<std::span<const typename V::value_type>>();
  }
}

}  // namespace detail

/// Writes `v`: the count, then each element x through `putElement(out, x)`, where putElement may
/// also be a pointer to a member function of the builder, called on `out`. The elements' bytes
/// are the caller's: reading them back needs a matching reader (genericGetVectorWith).
template <vec::GenericVector V, class F>
requires std::invocable<F&, serial::Builder&, const typename V::value_type&>
void genericPutVectorWith(serial::Builder& out, F&& putElement, const V& v) {
  const std::size_t n = v.basicLength();
  detail::putCount(out, n);
  for (std::size_t i = 0; i < n; ++i) detail::putWith(putElement, out, v.basicUnsafeIndexM(i));
}

/// Writes `v`: the count, then each element through its own Serialize. Elements of a fixed-width
/// codec are encoded in runs that fill each output buffer, the whole array announced first
/// (Builder::expect) so that it stays in one piece where the builder can.
template <vec::GenericVector V>
requires serial::Serialize<typename V::value_type>
void genericPutVector(serial::Builder& out, const V& v) {
  if constexpr (requires { v.data(); }) {
    detail::putContiguous(out, v.data(), v.basicLength());
  } else if (const auto elements = detail::contiguousElements(v)) {
    detail::putContiguous(out, elements->data(), elements->size());
  } else {
    // A local view, which the output bytes cannot alias, keeps the view's
    // fields in registers across the stores.
    const V view = v;
    detail::putElements<typename V::value_type>(
        out, view.basicLength(), [&view](std::size_t i) { return view.basicUnsafeIndexM(i); });
  }
}

}  // namespace arraywire

namespace serial {

/// Boxed arrays of any serialisable element.
template <Serialize A>
struct SerializeImpl<vec::boxed::Vector<A>> {
  static void put(Builder& out, const vec::boxed::Vector<A>& v) {
    arraywire::genericPutVector(out, v);
  }
  static auto get() { return arraywire::genericGetVector<vec::boxed::Vector<A>>(); }
};

/// Unboxed arrays of serialisable unboxed elements.
template <class A>
requires Serialize<A> && vec::Unbox<A>
struct SerializeImpl<vec::unboxed::Vector<A>> {
  static void put(Builder& out, const vec::unboxed::Vector<A>& v) {
    arraywire::genericPutVector(out, v);
  }
  static auto get() { return arraywire::genericGetVector<vec::unboxed::Vector<A>>(); }
};

/// Storable arrays of serialisable elements with a plain fixed-size layout.
template <class A>
requires Serialize<A> && vec::Storable<A>
struct SerializeImpl<vec::storable::Vector<A>> {
  static void put(Builder& out, const vec::storable::Vector<A>& v) {
    arraywire::genericPutVector(out, v);
  }
  static auto get() { return arraywire::genericGetVector<vec::storable::Vector<A>>(); }
};

/// Primitive arrays of serialisable primitive elements.
template <class A>
requires Serialize<A> && vec::Prim<A>
struct SerializeImpl<vec::primitive::Vector<A>> {
  static void put(Builder& out, const vec::primitive::Vector<A>& v) {
    arraywire::genericPutVector(out, v);
  }
  static auto get() { return arraywire::genericGetVector<vec::primitive::Vector<A>>(); }
};

}  // namespace serial
