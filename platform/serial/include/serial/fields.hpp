// serial/fields.hpp: Fields, a record's codec derived from its structure, in one line.
//
//   template <> struct serial::SerializeImpl<Point> : serial::Fields<Point> {};
//
// This header brings in the generics layer, which no other codec needs.
#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <generics/generic.hpp>
#include <generics/names.hpp>
#include <serial/detail/product.hpp>
#include <serial/detail/record_rejection.hpp>
#include <serial/detail/record_shape.hpp>

namespace serial {

namespace detail {

// The fields of a derived aggregate, reached one by one, in place.
template <class T>
struct AggregateAccess {
  using Value = T;
  using Components = RecordFields<T>;
  // An aggregate without a base holds its fields in declaration order.
  static constexpr bool inMemoryOrder = true;

  template <class F>
  static void withComponents(const T& x, F&& f) {
    [&]<std::size_t... Is>(std::index_sequence<Is...>) {
      f(generics::Generic<T>::template field<Is>(x)...);
    }
    (std::make_index_sequence<generics::Generic<T>::fieldCount>{});
  }
  template <class Make>
  static T construct(const Make& make) {
    return generics::Generic<T>::construct(make);
  }
  template <std::size_t I>
  static decltype(auto) component(T& x) noexcept {
    return generics::Generic<T>::template field<I>(x);
  }
  static std::string_view recordName() { return generics::typeName<T>(); }
  template <std::size_t I>
  static std::string_view fieldName() {
    return generics::fieldName<T, I>();
  }
};

// The fields of a type with a hand-written representation: written from
// `from(x)`, read into a representation handed to `to`.
template <class T>
struct RepresentationAccess {
  using Value = T;
  using Components = RecordFields<T>;
  using Shape = ProductShape<generics::Rep<T>>;

  template <class F>
  static void withComponents(const T& x, F&& f) {
    const generics::Rep<T> rep = generics::Generic<T>::from(x);
    std::apply(f, Shape::refs(rep));
  }
  template <class Make>
  static T construct(const Make& make) {
    return generics::Generic<T>::to(Shape::template build<0>(make));
  }
  static std::string_view recordName() { return generics::typeName<T>(); }
  template <std::size_t I>
  static std::string_view fieldName() {
    return generics::fieldName<T, I>();
  }
};

template <class T>
using RecordAccess =
    std::conditional_t<generics::FieldWise<T>, AggregateAccess<T>, RepresentationAccess<T>>;

}  // namespace detail

/// A record's codec derived from its structure: `SerializeImpl<T>` derives from `Fields<T>`. For
/// plain aggregates of up to 64 fields and for types with a hand-written generics::Generic whose
/// representation is a product of fields (no alternatives). The bytes are the fields in
/// declaration order, each through its own codec, with nothing around them. A record whose fields
/// all have fixed-width codecs has one itself, so arrays of it are written and decoded in the
/// fixed-width loops. A record of such fields without padding, a two-int32 Point say, is its own
/// memory on the wire field by field, so arrays of it convert a run at a time.
///
/// A field without a codec, or a type without a representation, is rejected when the program is
/// built with an error starting "serial:" that names the record, the field's position (from 0)
/// and its type. Derive a field's record before the records that hold it; a record that holds
/// itself (through a vector, say) needs a codec written by hand.
///
/// A failure inside a field says where it stood (Fail::path): the outermost record's type, then
/// the fields and the indices of the arrays down to it, "Route.legs[3].to" or "Sample[5].tags[2]".
/// Fields are named as declared where the compiler tells (see generics::fieldName), else by
/// position.
template <class T>
struct Fields {
  /// Fails the build, saying why T's codec cannot be derived.
  using Rejected = decltype(detail::rejectRecord<T>());
};

/// The codec of a record Fields can derive: `put`, `get` and, when every field is fixed-width,
/// `fixedSize` and `encode`.
template <detail::DerivableRecord T>
struct Fields<T> : detail::ProductCodec<detail::RecordAccess<T>> {};

}  // namespace serial
