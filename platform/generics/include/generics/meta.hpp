// generics/meta.hpp
//
// The metadata tags the derived representations put in `M1`: one around the
// whole type, one around each alternative, one around each field. They carry
// only types and indices, never run-time data.

#pragma once

#include <cstddef>

namespace generics {

// Marks the representation of the whole type T.
template <class T>
struct DataMeta {
  using type = T;
};

// Marks alternative number Alt (from 0) of T.
template <class T, std::size_t Alt>
struct ConsMeta {
  using type = T;
  static constexpr std::size_t alternative = Alt;
};

// Marks field number Field (from 0) of alternative Alt of T.
template <class T, std::size_t Alt, std::size_t Field>
struct FieldMeta {
  using type = T;
  static constexpr std::size_t alternative = Alt;
  static constexpr std::size_t field = Field;
};

}  // namespace generics
