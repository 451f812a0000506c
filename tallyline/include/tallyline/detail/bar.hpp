// tallyline/detail/bar.hpp: laying out one line once its labels and escapes have run.
// Internal: not part of the public interface.
//
// Nothing here depends on the custom type, so it is compiled once, into the
// library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <tallyline/export.hpp>

namespace tallyline::detail {

// The escapes of a line, in the order they are written.
enum EscapeSlot : std::size_t {
  kEscapePrefix,
  kEscapeOpen,
  kEscapeDone,
  kEscapeCurrent,
  kEscapeTodo,
  kEscapeClose,
  kEscapePostfix,
  kEscapeSlots
};

// Every text and number of one line, after the labels and escapes have run.
struct BarPieces {
  std::string_view prefix;
  std::string_view postfix;
  std::size_t prefixWidth;  // code points
  std::size_t postfixWidth;
  std::string_view open;
  std::string_view close;
  const std::string* escapes;  // kEscapeSlots of them, by EscapeSlot
  char32_t done;
  char32_t current;
  char32_t todo;
  std::int64_t width;
  std::int64_t progressDone;
  std::int64_t progressTodo;
};

// Appends the line of these pieces, then `ending`, to `out`, growing it at
// most once. Throws std::length_error for a line beyond any string.
TALLYLINE_EXPORT void assembleBar(std::string& out, const BarPieces& pieces,
                                  std::string_view ending);

// The line of these pieces as a string of its own, allocated once at its
// exact size. Throws std::length_error for a line beyond any string.
TALLYLINE_EXPORT std::string assembledBar(const BarPieces& pieces);

}  // namespace tallyline::detail
