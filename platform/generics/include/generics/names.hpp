// generics/names.hpp: the names of a record type and of its fields, for
// messages that say where in a record something happened.
//
// typeName<T>() is T's name without its namespaces, as the compiler spells
// it ("Sample", "Box<app::Item>"). fieldName<T, I>() is the declared name of
// field I of a derived aggregate where the compiler can tell it (GCC, and
// Clang 14 for default-constructible records), else the field's position
// ("0", "1", ...), which is also the name of a field of a hand-written
// representation. Names are worked out on the first call and kept; nothing
// is computed for a record whose names are never asked for.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <generics/generic.hpp>

#if __cpp_nontype_template_args >= 201911L
#define GENERICS_NAMES_FROM_TEMPLATE_ARGUMENTS 1
#elif defined(__clang__) && __clang_major__ < 15
#include <vector>
#define GENERICS_NAMES_FROM_DUMP_STRUCT 1
#endif

namespace generics {

namespace detail {

// The compiler's description of this function, naming its arguments after
// "T = " or "P = " and ending with "]".
template <class T>
constexpr const char* describeType() {
  return __PRETTY_FUNCTION__;
}

// What the description of a function template names after "X = ".
inline std::string_view describedArgument(std::string_view description, std::string_view x) {
  const std::size_t at = description.find(x);
  if (at == std::string_view::npos || description.empty() || description.back() != ']') return {};
  const std::size_t from = at + x.size();
  return description.substr(from, description.size() - 1 - from);
}

// `name` without the namespaces and classes it is declared in.
inline std::string_view unqualified(std::string_view name) {
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

// The identifier that `text` ends with, closing parentheses aside.
inline std::string_view trailingIdentifier(std::string_view text) {
  while (!text.empty() && text.back() == ')') text.remove_suffix(1);
  std::size_t start = text.size();
  while (start > 0) {
    const char c = text[start - 1];
    const bool word =
        c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!word) break;
    --start;
  }
  return text.substr(start);
}

template <std::size_t N>
std::array<std::string, N> positions() {
  std::array<std::string, N> names;
  for (std::size_t i = 0; i < N; ++i) names[i] = std::to_string(i);
  return names;
}

#ifdef GENERICS_NAMES_FROM_TEMPLATE_ARGUMENTS
// Never defined: the compiler describes the address of one of its fields by
// the field's name.
template <class T>
struct NamedInstance {
  const T value;
};

template <class T>
extern const NamedInstance<T> namedInstance;

template <auto P>
constexpr const char* describeAddress() {
  return __PRETTY_FUNCTION__;
}

template <class T>
std::array<std::string, Generic<T>::fieldCount> declaredNames() {
  return [&]<std::size_t... Is>(std::index_sequence<Is...>) {
    return std::array<std::string, sizeof...(Is)>{std::string(trailingIdentifier(describedArgument(
        describeAddress<&Generic<T>::template field<Is>(namedInstance<T>.value)>(), "P = ")))...};
  }
  (std::make_index_sequence<Generic<T>::fieldCount>{});
}
#endif

#ifdef GENERICS_NAMES_FROM_DUMP_STRUCT
// Clang 14 describes a record to a printf-like function, a piece per call:
// "TYPE NAME : " for each field, unindented at the top level (the fields of
// the fields come indented), then the field's value.
// Templates, so that only a unit that asks for T's names compiles the
// vector's growth.
template <class T>
inline thread_local std::vector<std::string>* dumpedPieces = nullptr;

template <class T>
int collectDumpedPiece(const char* format, ...) {
  dumpedPieces<T>->emplace_back(format);
  return 0;
}

template <class T>
std::array<std::string, Generic<T>::fieldCount> declaredNames() {
  constexpr std::size_t count = Generic<T>::fieldCount;
  if constexpr (!std::is_default_constructible_v<T>) {
    return positions<count>();
  } else {
    const T value{};
    std::vector<std::string> pieces;
    dumpedPieces<T> = &pieces;
    int (*const collect)(const char*, ...) = &collectDumpedPiece<T>;
    __builtin_dump_struct(&value, collect);
    dumpedPieces<T> = nullptr;
    std::array<std::string, count> names;
    std::size_t found = 0;
    for (const std::string_view piece : pieces) {
      if (piece.size() < 4 || piece.front() == ' ' || piece.substr(piece.size() - 3) != " : ") {
        continue;
      }
      if (found == count) return positions<count>();
      names[found++] = trailingIdentifier(piece.substr(0, piece.size() - 3));
    }
    return found == count ? names : positions<count>();
  }
}
#endif

template <class T>
std::array<std::string, Generic<T>::fieldCount> fieldNames() {
#if defined(GENERICS_NAMES_FROM_TEMPLATE_ARGUMENTS) || defined(GENERICS_NAMES_FROM_DUMP_STRUCT)
  return declaredNames<T>();
#else
  return positions<Generic<T>::fieldCount>();
#endif
}

}  // namespace detail

/// T's name without its namespaces, as the compiler spells it ("Sample", "Box<app::Item>"),
/// worked out on the first call.
template <class T>
std::string_view typeName() {
  static const std::string name(
      detail::unqualified(detail::describedArgument(detail::describeType<T>(), "T = ")));
  return name;
}

/// The name of field I of T: the declared name of a derived aggregate's field where the compiler
/// can tell it (GCC, and Clang 14 for default-constructible records), else the field's position
/// ("0", "1", ...), as for a field of a hand-written representation.
template <class T, std::size_t I>
std::string_view fieldName() {
  if constexpr (FieldWise<T>) {
    static const auto names = detail::fieldNames<T>();
    return names[I];
  } else {
    static const std::string position = std::to_string(I);
    return position;
  }
}

}  // namespace generics
