// tallyline internal: the part of rendering that does not depend on the
// custom type, compiled once into the library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <tallyline/export.hpp>

namespace tallyline::detail {

// Every text and number of one line, after the labels and escapes have run.
struct BarPieces {
  std::string_view escapePrefix;
  std::string_view prefix;
  std::string_view escapeOpen;
  std::string_view open;
  std::string_view escapeDone;
  std::string_view escapeCurrent;
  std::string_view escapeTodo;
  std::string_view escapeClose;
  std::string_view close;
  std::string_view escapePostfix;
  std::string_view postfix;
  char32_t done;
  char32_t current;
  char32_t todo;
  std::int64_t width;
  std::int64_t progressDone;
  std::int64_t progressTodo;
};

// Appends the line of these pieces, then `ending`, to `out`, growing it at
// most once.
TALLYLINE_EXPORT void assembleBar(std::string& out, const BarPieces& pieces,
                                  std::string_view ending);

}  // namespace tallyline::detail
