// tallyline internal: how many terminal columns text takes. The renderer
// counts code points; the console needs columns to know how many rows a line
// fills, so it measures what it writes here.
#pragma once

#include <cstddef>
#include <string_view>

#include <tallyline/export.hpp>

namespace tallyline::detail {

// Terminal columns `text` (UTF-8) takes: East Asian Wide and Fullwidth code
// points and emoji presentation sequences (a base followed by U+FE0F) two;
// combining and enclosing marks, format characters (zero-width joiners among
// them), variation selectors, conjoining jamo and control characters none;
// escape sequences (CSI, OSC, and two-byte ESC sequences) none; every other
// code point one, and so is each byte of ill-formed UTF-8.
TALLYLINE_EXPORT std::size_t displayWidth(std::string_view text) noexcept;

}  // namespace tallyline::detail
