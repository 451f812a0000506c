// generics/rejection.hpp: building blocks for libraries that reject a record when the program is
// built.
//
// A library's check templates take the record, the position of the field at fault (from 0), its
// type and, where the compiler can print it, its name, so that the compiler shows them beside the
// library's own message.
#pragma once

#include <cstddef>
#include <initializer_list>

#include <generics/generic.hpp>

/// \namespace generics::rejection
/// Building blocks for the build-time rejections of records, shared by the libraries that derive
/// operations from a record's representation.
namespace generics::rejection {

/// Holds exactly when Served; the record and the other types are only there for the compiler to
/// show beside a static_assert's message.
template <bool Served, class Record, class... Shown>
inline constexpr bool recordServed = Served;

/// recordServed as a concept: a static_assert on it shows Record and Shown... where it fails.
template <bool Served, class Record, class... Shown>
concept RecordServed = recordServed<Served, Record, Shown...>;

/// Holds exactly when Served; the record, the field's position (from 0), its type and its name
/// are only there for the compiler to show beside a static_assert's message.
template <bool Served, class Record, std::size_t Position, class Field, auto... Name>
inline constexpr bool fieldServed = Served;

/// fieldServed as a concept: a static_assert on it shows the record and the field where it fails.
template <bool Served, class Record, std::size_t Position, class Field, auto... Name>
concept FieldServed = fieldServed<Served, Record, Position, Field, Name...>;

/// The position of the first false flag; their count when none is.
consteval std::size_t firstFalse(std::initializer_list<bool> flags) {
  std::size_t i = 0;
  for (bool flag : flags) {
    if (!flag) break;
    ++i;
  }
  return i;
}

#if __cpp_nontype_template_args >= 201911L
/// Holds a T only to name the addresses of its fields: the compiler prints the address of one of
/// them as the field's name. Only compilers that take a pointer to a subobject as a template
/// argument get here.
template <class T>
struct Instance {
  /// The record whose fields are named.
  const T value;
};

/// Never defined: only the addresses of its fields are taken, as template arguments.
template <class T>
extern const Instance<T> instance;
#endif

/// Instantiates `Check<Record, I, Field, name...>` for field I of Record, of type Field, with the
/// field's name where the compiler can show it (as the address of that field of a never-defined
/// instance). The deduced return type has a call instantiate the body at once, so Check's message
/// comes before the errors that follow from the rejection.
template <template <class, std::size_t, class, auto...> class Check, class Record, std::size_t I,
          class Field>
auto failAtField() {
#if __cpp_nontype_template_args >= 201911L
  if constexpr (FieldWise<Record>) {
    (void)Check<Record, I, Field, &Generic<Record>::template field<I>(instance<Record>.value)>{};
  } else {
    (void)Check<Record, I, Field>{};
  }
#else
  (void)Check<Record, I, Field>{};
#endif
}

}  // namespace generics::rejection
