// serial/compiled.hpp: codecs a library has compiled once, for put and the drivers to call.
//
// Compiling a codec is most of what a unit that writes or reads a value
// costs to build. A library that ships a type's codec compiled specialises
// CompiledCodec<T> with declarations only:
//   static void put(Builder&, const T&);      // as SerializeImpl<T>::put
//   `template <class R> static Result<T> runGetPartial(R, Bytes);`
//   `template <class R> static Result<T> runGet(R, Bytes);`
// instantiating the two for R = the type of get<T>(); put, runGetPartial and
// runGet of T with that reader then call its copy. A specialisation must be
// seen before T's codec is first used. It names no reader type, so that
// declaring it costs a unit next to nothing: naming one, as an extern
// template would, checks the reader's constraints in every unit.
#pragma once

#include <concepts>

namespace serial {

template <class T>
struct SerializeImpl;

template <class T>
struct CompiledCodec;

namespace detail {

template <class T>
concept CompiledPut = requires {
  sizeof(CompiledCodec<T>);
};

template <class R>
concept CompiledRead = CompiledPut<typename R::value_type> &&
    std::same_as<R, decltype(SerializeImpl<typename R::value_type>::get())>;

}  // namespace detail

}  // namespace serial
