// serial/detail/record_rejection.hpp: which records serial::Fields derives, and why it rejects the
// others, told when the program is built.
// Internal: not part of the public interface.
//
// Each reason is a check template whose arguments (the record, the position of the field at
// fault counted from 0, its type and, where the compiler can print it, its name) appear in the
// compiler's lines around the message, which starts with "serial:" and says what would fix the
// record. A field whose type lacks only a header, or holds a part without a codec (Rec in a
// std::vector<Rec>), is rejected for that part, as put rejects it, with the record and the
// field's position beside it.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include <generics/generic.hpp>
#include <generics/rejection.hpp>
#include <serial/codec.hpp>
#include <serial/detail/missing_codec.hpp>
#include <serial/detail/record_shape.hpp>

namespace serial::detail {

// A type whose representation is a product of fields.
template <class T>
concept RecordShaped = generics::Representable<T> && Product<generics::Rep<T>>;

template <RecordShaped T>
using RecordFields = typename ProductShape<generics::Rep<T>>::Fields;

template <class Fields>
inline constexpr bool allSerialize = false;

template <class... Fs>
inline constexpr bool allSerialize<std::tuple<Fs...>> = (Serialize<Fs> && ...);

// A record serial::Fields derives: a product of fields that all have codecs.
template <class T>
concept DerivableRecord = RecordShaped<T> && allSerialize<RecordFields<T>>;

using generics::rejection::failAtField;
using generics::rejection::FieldServed;
using generics::rejection::firstFalse;
using generics::rejection::RecordServed;

template <class Record, std::size_t Position, class Field, auto... Name>
struct FieldWithoutCodec {
  static_assert(FieldServed<Serialize<Field>, Record, Position, Field, Name...>,
                "serial: a field of the record has no codec: specialise serial::SerializeImpl for "
                "its type (a record: derive it with serial::Fields) before the record's own "
                "(field positions count from 0)");
};

template <class Record>
struct RecordWithoutRepresentation {
  static_assert(RecordServed<generics::Representable<Record>, Record>,
                "serial: serial::Fields needs the record's structural representation: the "
                "generics: error below says why and what to change");
};

template <class Record, class Rep>
struct RecordWithAlternatives {
  static_assert(RecordServed<Product<Rep>, Record, Rep>,
                "serial: serial::Fields derives records of fields only; a type with alternatives "
                "or without values needs a serial::SerializeImpl written by hand");
};

template <class Fields>
inline constexpr std::size_t firstWithoutCodec = 0;

template <class... Fs>
inline constexpr std::size_t firstWithoutCodec<std::tuple<Fs...>> = firstFalse({Serialize<Fs>...});

// Fails the build saying why T's codec cannot be derived.
template <class T>
auto rejectRecord() {
  if constexpr (!generics::Representable<T>) {
    (void)RecordWithoutRepresentation<T>{};
    // Naming the call has the generics layer say why.
    (void)std::type_identity<decltype(generics::from(std::declval<const T&>()))>{};
  } else if constexpr (!Product<generics::Rep<T>>) {
    (void)RecordWithAlternatives<T, generics::Rep<T>>{};
  } else {
    using Fields = RecordFields<T>;
    constexpr std::size_t i = firstWithoutCodec<Fields>;
    using Field = std::tuple_element_t<i, Fields>;
    using Fault = CulpritOf<Field, Codecs>;
    if constexpr (std::is_same_v<typename Fault::type, Field> &&
                  (Fault::lack == Lack::record || Fault::lack == Lack::type)) {
      failAtField<FieldWithoutCodec, T, i, Field>();
    } else {
      // A standard type whose header is missing, or a part of the field
      // without a codec: named with the field it stands in.
      rejectMissingCodec<Field, Codecs, FieldOf<T, i>>();
    }
  }
}

}  // namespace serial::detail
