// tallyline/detail/utf8.hpp: UTF-8 measuring, encoding and repair.
//
// Widths in tallyline are code points, so every length goes through here.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include <tallyline/export.hpp>

namespace tallyline::detail {

// Number of code points: every byte that does not continue a sequence
// starts one. Only unrepaired text (msg, delimiters) can be ill-formed; there
// a stray lead byte counts one and a stray continuation byte none.
// Counted eight bytes at a time, then at most four, then one by one: the
// short texts of a line take a few steps and no vector set-up.
inline std::size_t codePointCount(std::string_view text) noexcept {
  // A continuation byte is 10xxxxxx: bit 7 set, bit 6 (shifted onto it) clear.
  constexpr std::uint64_t kHighBits = 0x8080808080808080U;
  const char* p = text.data();
  std::size_t n = text.size(), count = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    count -= static_cast<std::size_t>(std::popcount(w & ~(w << 1) & kHighBits));
  }
  if (n >= 4) {
    std::uint32_t w = 0;
    std::memcpy(&w, p, 4);
    count -= static_cast<std::size_t>(
        std::popcount(w & ~(w << 1) & static_cast<std::uint32_t>(kHighBits)));
    p += 4;
    n -= 4;
  }
  const auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; };
  if (n >= 1) count -= continues(p[0]);
  if (n >= 2) count -= continues(p[1]);
  if (n >= 3) count -= continues(p[2]);
  return count;
}

// The UTF-8 bytes of one code point; a surrogate or a value above U+10FFFF
// is encoded as U+FFFD.
struct Utf8Char {
  explicit constexpr Utf8Char(char32_t c) noexcept {
    if (c < 0x80) {
      set({static_cast<char>(c)});
      return;
    }
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x800) {
      set({static_cast<char>(0xC0 | (c >> 6)), continuation(c)});
    } else if (c < 0x10000) {
      set({static_cast<char>(0xE0 | (c >> 12)), continuation(c >> 6), continuation(c)});
    } else {
      set({static_cast<char>(0xF0 | (c >> 18)), continuation(c >> 12), continuation(c >> 6),
           continuation(c)});
    }
  }

  constexpr std::string_view view() const noexcept { return {bytes, size}; }

  char bytes[4] = {};
  std::size_t size = 0;

 private:
  static constexpr char continuation(char32_t bits) noexcept {
    return static_cast<char>(0x80 | (bits & 0x3F));
  }
  constexpr void set(std::initializer_list<char> encoded) noexcept {
    for (const char b : encoded) bytes[size++] = b;
  }
};

// Appends the UTF-8 bytes of c, as Utf8Char encodes it.
inline void appendUtf8(std::string& out, char32_t c) { out += Utf8Char(c).view(); }

// A copy of text with ill-formed UTF-8 replaced by U+FFFD: one per encoded
// surrogate (it is one character, as in the code-point form) and one per
// maximal ill-formed subpart otherwise (overlong forms, stray bytes, ...).
TALLYLINE_EXPORT std::string sanitizeUtf8(std::string_view text);

// The UTF-8 form of text, with every non-scalar value replaced by U+FFFD.
TALLYLINE_EXPORT std::string encodeUtf8(std::u32string_view text);

}  // namespace tallyline::detail
