// Terminal columns of what the console writes: wide and fullwidth text,
// emoji, zero-width code points, escape sequences and ill-formed bytes.
#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include <tallyline/detail/display_width.hpp>

namespace tallyline::testing {
namespace {

using detail::displayWidth;

// One row of the table below. `text` views a string literal, so it needs no copy, but its length
// stops at the first NUL: a row meant to hold "\0" would be cut short there.
struct WidthCase {
  const char* name;
  std::string_view text;
  // Cells on the terminal, neither bytes nor code points: the four CJK ideographs are 12 bytes of
  // UTF-8 and take 8 columns.
  std::size_t columns;
};

TEST(DisplayWidth, CountsTerminalColumns) {
  // A hex escape takes in every hex digit after it, so "\x1b" is closed as its own literal before
  // "7a" and "8"; joined, "\x1b7a" would be read as one number. Ill-formed bytes count one column
  // each: "\xe4\xb8" gives 2. The last row adds up as 4 for two ideographs, 1 space, 1 for the
  // emoji with its selector, 1 space, 2 for the ideograph, 1 space and 9 for the bar: 19.
  constexpr WidthCase kCases[] = {
      {"empty", "", 0},
      {"ascii", "copying 42%", 11},
      {"latin-1 and greek", "d\u00e9j\u00e0 \u03bb", 6},
      {"CJK ideographs", "\u4e0b\u8f7d\u6587\u4ef6", 8},
      {"hangul syllable", "\uac00", 2},
      {"fullwidth forms", "\uff21\uff22", 4},
      {"ideograph outside the listed ranges' assigned part", "\U0002FFFD", 2},
      {"emoji with emoji presentation", "\U0001F4E6", 2},
      {"text-style emoji alone", "\U0001F39E", 1},
      // U+FE0F widens nothing, as glibc (and so tmux) counts.
      {"text-style emoji with U+FE0F", "\U0001F39E\uFE0F", 1},
      {"emoji-presentation emoji with U+FE0F stays two", "\U0001F4E6\uFE0F", 2},
      {"U+FE0F after a letter", "a\uFE0F", 1},
      {"keycap", "1\uFE0F\u20E3", 1},
      {"combining acute", "e\u0301", 1},
      {"combining enclosing keycap alone", "\u20E3", 0},
      // An emoji sequence is as wide as its first pictograph.
      {"zero-width joiner between emoji", "\U0001F468\u200D\U0001F469", 2},
      {"family of four", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 2},
      {"joined through a selector", "\U0001F441\uFE0F\u200D\U0001F5E8\uFE0F", 1},
      {"joiner after a letter joins nothing", "a\u200D\U0001F469", 3},
      {"pictographs without a joiner", "\U0001F468\U0001F469", 4},
      {"Yijing hexagram", "\u4DC0\u4DFF", 4},
      {"circled number on a black square", "\u3248", 2},
      {"prepended concatenation marks", "\u0600\u06DD\u070F\U000110BD", 4},
      {"line and paragraph separators", "a\u2028b\u2029", 2},
      {"zero-width space", "a\u200Bb", 2},
      {"soft hyphen is shown", "\u00AD", 1},
      {"conjoining jamo", "\u1100\u1161\u11A8", 2},
      {"control characters", "a\r\n\tb\x7F", 2},
      {"SGR colour", "\x1b[31mred\x1b[0m", 3},
      {"cursor movement and erase", "\x1b[2A\r\x1b[2Kx", 1},
      {"OSC hyperlink ended by ST", "\x1b]8;;http://x\x1b\\link\x1b]8;;\x1b\\", 4},
      {"OSC title ended by BEL", "\x1b]0;title\x07z", 1},
      {"two-byte escape",
       "\x1b"
       "7a\x1b"
       "8",
       1},
      {"escape cut short", "ab\x1b[3", 2},
      {"lone continuation byte", "a\x80z", 3},
      {"truncated sequence", "\xe4\xb8", 2},
      {"invalid lead byte", "\xff\xc0", 2},
      {"bar line of a wide prefix", "\u89e3\u7801 \U0001F39E\uFE0F \u5e27 [===>   ]", 19},
  };
  for (const WidthCase& c : kCases) {
    // Every row fails on the same source line, so the trace is what tells which one it was.
    SCOPED_TRACE(c.name);
    // EXPECT, not ASSERT: a wrong row does not keep the later ones from being checked.
    EXPECT_EQ(displayWidth(c.text), c.columns);
  }
}

}  // namespace
}  // namespace tallyline::testing
