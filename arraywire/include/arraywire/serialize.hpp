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
// elements are its bytes), see arraywire/standard.hpp; any std::span of
// serialisable elements is written as an array of them.
#pragma once

#include <arraywire/requires_cxx20.hpp>

#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include <arraywire/detail/assembly.hpp>
#include <arraywire/detail/count.hpp>
#include <arraywire/detail/vector_reader.hpp>
#include <arraywire/limits.hpp>
#include <serial/builder.hpp>
#include <serial/codec.hpp>
#include <serial/detail/swap_layout.hpp>
#include <serial/reader.hpp>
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

// Writes a count of n, then n elements of `width` bytes in runs that fill
// each buffer, after announcing the whole array's bytes so that it stays in
// one piece: encode(p, i, run) encodes elements i ... i + run - 1 at p.
template <class EncodeRun>
void putFixedWidthOf(serial::Builder& out, std::size_t n, std::size_t width, EncodeRun&& encode) {
  out.expect(kCountSize + n * width);
  putCount(out, n);
  for (std::size_t i = 0; i < n;) {
    if (out.available() < width) out.reserve(width);
    const std::size_t fit = out.available() / width;
    const std::size_t run = n - i < fit ? n - i : fit;
    encode(out.reserve(run * width), i, run);
    out.advance(run * width);
    i += run;
  }
}

// putFixedWidthOf for elements of Width bytes.
template <std::size_t Width, class EncodeRun>
void putFixedWidth(serial::Builder& out, std::size_t n, EncodeRun encode) {
  putFixedWidthOf(out, n, Width, encode);
}

// Writes a count of n, then elements at(0), ..., at(n - 1) through their
// Serialize.
template <class A, class At>
void putElements(serial::Builder& out, std::size_t n, At at) {
  if constexpr (serial::FixedWidthSerialize<A>) {
    constexpr std::size_t width = serial::SerializeImpl<A>::fixedSize;
    putFixedWidth<width>(out, n, [&at](std::byte* p, std::size_t i, std::size_t run) {
      for (std::size_t j = 0; j < run; ++j)
        serial::SerializeImpl<A>::encode(p + j * width, at(i + j));
    });
  } else {
    putCount(out, n);
    for (std::size_t i = 0; i < n; ++i) serial::put(out, at(i));
  }
}

// Encodes count fixed-width elements from x to p. The two never overlap,
// which lets the compiler turn the loop into vector instructions.
template <serial::FixedWidthSerialize A>
void encodeRun(std::byte* __restrict p, const A* __restrict x, std::size_t count) {
  constexpr std::size_t width = serial::SerializeImpl<A>::fixedSize;
  for (std::size_t j = 0; j < count; ++j) serial::SerializeImpl<A>::encode(p + j * width, x[j]);
}

// As putElements, for n elements lying contiguously at `data`: those that
// convert in bulk a run per output buffer, by the byte-swap kernels.
template <class A>
void putContiguous(serial::Builder& out, const A* data, std::size_t n) {
  if constexpr (serial::detail::SwappedInBulk<A>) {
    putFixedWidth<sizeof(A)>(out, n, [data](std::byte* p, std::size_t i, std::size_t run) {
      serial::detail::swapRun<A>(p, reinterpret_cast<const std::byte*>(data + i), run);
    });
  } else if constexpr (serial::FixedWidthSerialize<A>) {
    putFixedWidth<serial::SerializeImpl<A>::fixedSize>(
        out, n,
        [data](std::byte* p, std::size_t i, std::size_t run) { encodeRun(p, data + i, run); });
  } else {
    putElements<A>(out, n, [data](std::size_t i) -> const A& { return data[i]; });
  }
}

// Calls `putElement` on `out` and `x` as std::invoke would: a member
// function of the builder is called on `out`, anything else with both.
// (<functional>, for std::invoke alone, would weigh on every codec user.)
template <class F, class T>
void putWith(F& putElement, serial::Builder& out, const T& x) {
  if constexpr (std::is_member_function_pointer_v<std::remove_cvref_t<F>>) {
    (out.*putElement)(x);
  } else {
    putElement(out, x);
  }
}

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

/// Writes the elements of `s` in the same format, each through `putElement`.
template <class T, std::size_t Extent, class F>
requires std::invocable<F&, serial::Builder&, const T&>
void genericPutVectorWith(serial::Builder& out, F&& putElement, std::span<T, Extent> s) {
  detail::putCount(out, s.size());
  for (const T& x : s) detail::putWith(putElement, out, x);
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

#include <arraywire/standard.hpp>
