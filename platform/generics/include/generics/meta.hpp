// generics/meta.hpp: the metadata tags the derived representations put in `M1`: one around the
// whole type, one around each alternative, one around each field.
//
// They carry only types and indices, never run-time data.

#pragma once

#include <cstddef>

namespace generics {

/// Marks the representation of the whole type T.
template <class T>
struct DataMeta {
  /// The type represented.
  using type = T;
};

/// Marks alternative number Alt (from 0) of T.
template <class T, std::size_t Alt>
struct ConsMeta {
  /// The type represented.
  using type = T;
  /// The alternative's number, from 0.
  static constexpr std::size_t alternative = Alt;
};

/// Marks field number Field (from 0) of alternative Alt of T.
template <class T, std::size_t Alt, std::size_t Field>
struct FieldMeta {
  /// The type represented.
  using type = T;
  /// The number of the alternative the field belongs to, from 0.
  static constexpr std::size_t alternative = Alt;
  /// The field's number in its alternative, from 0.
  static constexpr std::size_t field = Field;
};

}  // namespace generics
