// serial/detail/missing_codec.hpp: why a type has no codec, told when the program is built.
// Internal: not part of the public interface.
//
// The type at fault is the innermost part without a codec: a
// std::vector<Rec> has none because Rec has none, a std::optional<int> none
// because <serial/optional.hpp> is not included. Each reason is a variable
// marked unavailable, so that the first error line names the variable with
// the type at fault and then says, after "serial:", what to include or to
// write. Type names are read from the compiler's own spelling of the type,
// so that no standard header is included to recognise its types. Nothing
// here is instantiated while every type has its codec.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace serial {

template <class T>
struct SerializeImpl;
template <class T>
struct Fields;

}  // namespace serial

namespace serial::detail {

// Field `Position` (from 0) of `Record`: shown beside the type at fault when
// it stands in a record's field.
template <class Record, std::size_t Position>
struct FieldOf;

// One variable per reason; `Where` is shown after the type at fault.
template <class T, class... Where>
inline constexpr bool recordWithoutCodec __attribute__((
    unavailable("serial: the record shown has no codec: before the code that writes or "
                "reads it, derive one with template <> struct serial::SerializeImpl<Record> : "
                "serial::Fields<Record> {}; (<serial/fields.hpp>) or write a "
                "serial::SerializeImpl<Record> by hand"))) = false;
template <class T, class... Where>
inline constexpr bool typeWithoutCodec __attribute__((unavailable(
    "serial: the type shown has no codec: before the code that writes or "
    "reads it, specialise serial::SerializeImpl<Type> with "
    "put(serial::Builder&, const Type&) and get() returning a reader of Type"))) = false;
template <class T, class... Where>
inline constexpr bool specialisationNotACodec __attribute__((
    unavailable("serial: the serial::SerializeImpl<Type> of the type shown is no codec: it "
                "needs static void put(serial::Builder&, const Type&) and a static get() "
                "returning a reader whose value_type is Type"))) = false;
template <class T, class... Where>
inline constexpr bool optionalHeaderMissing
    __attribute__((unavailable("serial: std::optional has its codec in <serial/optional.hpp>: "
                               "include it"))) = false;
template <class T, class... Where>
inline constexpr bool standardHeaderMissing
    __attribute__((unavailable("serial: std::vector and std::string have their codecs in "
                               "<arraywire/serialize.hpp>: include it"))) = false;
template <class T, class... Where>
inline constexpr bool arrayKindsHeaderMissing __attribute__((
    unavailable("serial: the array kinds have their codecs in "
                "<arraywire/serialize.hpp>: include it (an unboxed, storable or "
                "primitive array also needs its element's interface of that kind)"))) = false;
template <class T, class... Where>
inline constexpr bool containersHeaderMissing
    __attribute__((unavailable("serial: the standard maps and sets have their codecs in "
                               "<arraywire/containers.hpp>: include it"))) = false;
template <class T, class... Where>
inline constexpr bool variantHeaderMissing
    __attribute__((unavailable("serial: std::variant has its codec in <serial/variant.hpp>: "
                               "include it"))) = false;
template <class T, class... Where>
inline constexpr bool tupleHeaderMissing
    __attribute__((unavailable("serial: std::tuple has its codec in <serial/tuple.hpp>: "
                               "include it"))) = false;
template <class T, class... Where>
inline constexpr bool arrayHeaderMissing
    __attribute__((unavailable("serial: std::array has its codec in <serial/array.hpp>: "
                               "include it"))) = false;
template <class T, class... Where>
inline constexpr bool durationHeaderMissing
    __attribute__((unavailable("serial: std::chrono::duration has its codec in "
                               "<serial/duration.hpp>: include it"))) = false;
template <class T, class... Where>
inline constexpr bool enumHeaderMissing
    __attribute__((unavailable("serial: enumerations have their codec in <serial/enum.hpp>: "
                               "include it"))) = false;

enum class Lack {
  told,  // its own rejection has been reported (a serial::Fields that cannot derive it)
  specialisation,
  record,
  type,
  optionalHeader,
  standardHeader,
  arrayKindsHeader,
  containersHeader,
  variantHeader,
  tupleHeader,
  arrayHeader,
  durationHeader,
  enumHeader,
};

// T as the compiler spells it, read from this function's own name:
// "... [with T = std::map<int, int>; ...]" (GCC), "... [T = std::map<int,
// int>]" (Clang).
template <class T>
consteval std::string_view spelling() {
  const std::string_view signature = __PRETTY_FUNCTION__;
  const std::size_t start = signature.find("T = ") + 4;
  std::size_t end = signature.find(';', start);
  if (end == std::string_view::npos) end = signature.rfind(']');
  return signature.substr(start, end - start);
}

// Whether T's spelling starts with one of `names`.
template <class T>
consteval bool spelledAs(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (spelling<T>().starts_with(name)) return true;
  }
  return false;
}

// Whether T's spelling starts with one of `names` in the standard library's
// namespace, past its inline namespaces (__cxx11, __1, __debug).
template <class T>
consteval bool isStandard(std::initializer_list<std::string_view> names) {
  std::string_view t = spelling<T>();
  if (!t.starts_with("std::")) return false;
  t.remove_prefix(5);
  while (t.starts_with("__")) {
    const std::size_t colons = t.find("::");
    if (colons == std::string_view::npos) return false;
    t.remove_prefix(colons + 2);
  }
  for (std::string_view name : names) {
    if (t.starts_with(name)) return true;
  }
  return false;
}

// A type with a codec in a header of its own, once its parts have codecs.
template <Lack Header, class... Parts>
struct Standard {};

template <Lack Header, class T>
struct WithTypeArguments {
  using type = Standard<Header>;
};
template <Lack Header, template <class...> class Template, class... Arguments>
struct WithTypeArguments<Header, Template<Arguments...>> {
  using type = Standard<Header, Arguments...>;
};

// What T is among the types whose codecs serial and arraywire give: a
// Standard naming the header and the parts; void for any other type.
template <class T>
consteval auto shapeOf() {
  if constexpr (std::is_enum_v<T>) {
    return Standard<Lack::enumHeader>{};
  } else if constexpr (!std::is_class_v<T>) {
    return;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Standard<Lack::standardHeader>{};
  } else if constexpr (isStandard<T>({"vector<"})) {
    return Standard<Lack::standardHeader, typename T::value_type>{};
  } else if constexpr (isStandard<T>({"optional<"})) {
    return Standard<Lack::optionalHeader, typename T::value_type>{};
  } else if constexpr (isStandard<T>({"pair<"})) {
    // Its codec comes with the framework: only its parts can lack one.
    return Standard<Lack::type, typename T::first_type, typename T::second_type>{};
  } else if constexpr (isStandard<T>(
                           {"map<", "multimap<", "unordered_map<", "unordered_multimap<"})) {
    return Standard<Lack::containersHeader, typename T::key_type, typename T::mapped_type>{};
  } else if constexpr (isStandard<T>(
                           {"set<", "multiset<", "unordered_set<", "unordered_multiset<"})) {
    return Standard<Lack::containersHeader, typename T::key_type>{};
  } else if constexpr (isStandard<T>({"variant<"})) {
    return typename WithTypeArguments<Lack::variantHeader, T>::type{};
  } else if constexpr (isStandard<T>({"tuple<"})) {
    return typename WithTypeArguments<Lack::tupleHeader, T>::type{};
  } else if constexpr (isStandard<T>({"array<"})) {
    return Standard<Lack::arrayHeader, typename T::value_type>{};
  } else if constexpr (isStandard<T>({"chrono::duration<"})) {
    return Standard<Lack::durationHeader, typename T::rep>{};
  } else if constexpr (spelledAs<T>({"vec::boxed::Vector<", "vec::unboxed::Vector<",
                                     "vec::storable::Vector<", "vec::primitive::Vector<"})) {
    return Standard<Lack::arrayKindsHeader, typename T::value_type>{};
  } else {
    return;
  }
}

template <class T, class Codecs, class Shape = decltype(shapeOf<T>())>
struct Culprit;

// T's own serial::SerializeImpl, which is no codec; a serial::Fields that
// cannot derive T has said why already.
template <class T>
struct OwnSpecialisation {
  using type = T;
  static constexpr Lack lack =
      std::is_base_of_v<Fields<T>, SerializeImpl<T>> ? Lack::told : Lack::specialisation;
};

// Whether a serial::SerializeImpl<T> has been written (by the user, or by
// serial for a type whose parts have codecs).
template <class T>
concept Specialised = requires {
  sizeof(SerializeImpl<T>);
};

template <class T, class Codecs>
using CulpritOf = std::conditional_t<Specialised<T>, OwnSpecialisation<T>, Culprit<T, Codecs>>;

// The first part without a codec is at fault; with none, T's header.
template <class T, class Codecs, Lack Header, class... Parts>
struct PartCulprit {
  using type = T;
  static constexpr Lack lack = Header;
};
template <class T, class Codecs, Lack Header, class Part, class... Rest>
struct PartCulprit<T, Codecs, Header, Part, Rest...>
    : std::conditional_t<Codecs::template has<Part>, PartCulprit<T, Codecs, Header, Rest...>,
                         CulpritOf<Part, Codecs>> {};

template <class T, class Codecs, Lack Header, class... Parts>
struct Culprit<T, Codecs, Standard<Header, Parts...>> : PartCulprit<T, Codecs, Header, Parts...> {};

template <class T, class Codecs>
struct Culprit<T, Codecs, void> {
  using type = T;
  static constexpr Lack lack =
      std::is_class_v<T> && std::is_aggregate_v<T> ? Lack::record : Lack::type;
};

// Fails the build, naming the part of T without a codec and what would
// give it one. `Codecs::has<U>` tells whether U has a codec.
template <class T, class Codecs, class... Where>
consteval void rejectMissingCodec() {
  using C = CulpritOf<T, Codecs>;
  using Fault = typename C::type;
  if constexpr (C::lack == Lack::told) {
    return;
  } else if constexpr (C::lack == Lack::specialisation) {
    (void)specialisationNotACodec<Fault, Where...>;
  } else if constexpr (C::lack == Lack::record) {
    (void)recordWithoutCodec<Fault, Where...>;
  } else if constexpr (C::lack == Lack::type) {
    (void)typeWithoutCodec<Fault, Where...>;
  } else if constexpr (C::lack == Lack::optionalHeader) {
    (void)optionalHeaderMissing<Fault, Where...>;
  } else if constexpr (C::lack == Lack::standardHeader) {
    (void)standardHeaderMissing<Fault, Where...>;
  } else if constexpr (C::lack == Lack::arrayKindsHeader) {
    (void)arrayKindsHeaderMissing<Fault, Where...>;
  } else if constexpr (C::lack == Lack::containersHeader) {
    (void)containersHeaderMissing<Fault, Where...>;
  } else if constexpr (C::lack == Lack::variantHeader) {
    (void)variantHeaderMissing<Fault, Where...>;
  } else if constexpr (C::lack == Lack::tupleHeader) {
    (void)tupleHeaderMissing<Fault, Where...>;
  } else if constexpr (C::lack == Lack::arrayHeader) {
    (void)arrayHeaderMissing<Fault, Where...>;
  } else if constexpr (C::lack == Lack::durationHeader) {
    (void)durationHeaderMissing<Fault, Where...>;
  } else {
    (void)enumHeaderMissing<Fault, Where...>;
  }
}

}  // namespace serial::detail
