// tallyline/detail/display_width.hpp: how many terminal columns text takes.
// Internal: not part of the public interface.
//
// The renderer counts code points; the console needs columns to fit its lines into rows, so it
// measures what it writes here. Terminals disagree with each other on a few code points, so the
// console never relies on this to the column.
#pragma once

#include <cstddef>
#include <string_view>

#include <tallyline/export.hpp>

namespace tallyline::detail {

// Terminal columns `text` (UTF-8) takes, as glibc's wcwidth counts them (and
// so tmux): East Asian Wide and Fullwidth code points two, and the Yijing
// hexagrams and circled numbers on black squares, which terminals draw wide;
// combining and enclosing marks, format characters (but for the prepended
// concatenation marks and the soft hyphen), variation selectors, conjoining
// jamo, the line and paragraph separators and control characters none; a
// pictograph that a zero-width joiner joins to a pictograph before it none
// (an emoji sequence is as wide as its first); escape sequences (CSI, OSC,
// and two-byte ESC sequences) none; every other code point one, and so is
// each byte of ill-formed UTF-8.
TALLYLINE_EXPORT std::size_t displayWidth(std::string_view text) noexcept;

}  // namespace tallyline::detail
