// generics/rejection.hpp: building blocks for libraries that reject a record
// when the program is built. A library's check templates take the record, the
// position of the field at fault (from 0), its type and, where the compiler
// can print it, its name, so that the compiler shows them beside the
// library's own message.
#pragma once

#include <cstddef>
#include <initializer_list>

#include <generics/generic.hpp>

namespace generics::rejection {

// The checks hold exactly when Served; the other arguments are only there for
// the compiler to show beside the message.
template <bool Served, class Record, class... Shown>
inline constexpr bool recordServed = Served;

template <bool Served, class Record, class... Shown>
concept RecordServed = recordServed<Served, Record, Shown...>;

template <bool Served, class Record, std::size_t Position, class Field, auto... Name>
inline constexpr bool fieldServed = Served;

template <bool Served, class Record, std::size_t Position, class Field, auto... Name>
concept FieldServed = fieldServed<Served, Record, Position, Field, Name...>;

// The position of the first false flag; their count when none is.
consteval std::size_t firstFalse(std::initializer_list<bool> flags) {
  std::size_t i = 0;
  for (bool flag : flags) {
    if (!flag) break;
    ++i;
  }
  return i;
}

#if __cpp_nontype_template_args >= 201911L
// Never defined: the compiler prints the address of one of its fields as the
// field's name. Only compilers that take a pointer to a subobject as a
// template argument get here.
template <class T>
struct Instance {
  const T value;
};

template <class T>
extern const Instance<T> instance;
#endif

// Instantiates Check for field I of Record, of type Field, with the field's
// name where the compiler can show it. The deduced return type has a call
// instantiate the body at once, so Check's message comes before the errors
// that follow from the rejection.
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
