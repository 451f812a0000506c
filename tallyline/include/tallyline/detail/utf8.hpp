// tallyline internal: UTF-8 measuring, encoding and repair. Widths in
// tallyline are code points, so every length goes through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <tallyline/export.hpp>

namespace tallyline::detail {

// Number of code points: every byte that does not continue a sequence
// starts one. Only unrepaired text (msg, delimiters) can be ill-formed; there
// a stray lead byte counts one and a stray continuation byte none.
inline std::size_t codePointCount(std::string_view text) noexcept {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
  return count;
}

// The UTF-8 bytes of c; a surrogate or a value above U+10FFFF is written as U+FFFD.
TALLYLINE_EXPORT void appendUtf8(std::string& out, char32_t c);

// A copy of text with ill-formed UTF-8 replaced by U+FFFD: one per encoded
// surrogate (it is one character, as in the code-point form) and one per
// maximal ill-formed subpart otherwise (overlong forms, stray bytes, ...).
TALLYLINE_EXPORT std::string sanitizeUtf8(std::string_view text);

// The UTF-8 form of text, with every non-scalar value replaced by U+FFFD.
TALLYLINE_EXPORT std::string encodeUtf8(std::u32string_view text);

}  // namespace tallyline::detail
