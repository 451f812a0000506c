// tallyline/detail/utf8.hpp: UTF-8 measuring, encoding and repair.
// Internal: not part of the public interface.
//
// Widths in tallyline are code points, so every length goes through here.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <tallyline/export.hpp>

namespace tallyline::detail {

// Number of code points: every byte that does not continue a sequence
// starts one. Only unrepaired text (msg, delimiters) can be ill-formed; there
// a stray lead byte counts one and a stray continuation byte none.
// Counted eight bytes at a time, then at most four, then one by one: the
// short texts of a line take a few steps and no vector set-up. (Gathering
// the last bytes into one word instead stalls its load on the byte stores.)
inline std::size_t codePointCount(std::string_view text) noexcept {
  // A continuation byte is 10xxxxxx: bit 7 set, bit 6 (shifted onto it)
  // clear. Its mark, moved to bit 0 of its byte, is summed into the top byte
  // by one multiplication (a popcount is a library call without -mpopcnt).
  const auto continuations = [](std::uint64_t w) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080U;
    constexpr std::uint64_t kLowBits = 0x0101010101010101U;
    return static_cast<std::size_t>((((w & ~(w << 1) & kHighBits) >> 7) * kLowBits) >> 56);
  };
  const char* p = text.data();
  std::size_t n = text.size(), count = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    count -= continuations(w);
  }
  if (n >= 4) {
    std::uint32_t w = 0;
    std::memcpy(&w, p, 4);
    count -= continuations(w);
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
// is encoded as U+FFFD. The bytes are put together in one word and stored
// at once, so that reading them back whole does not stall on byte stores.
struct Utf8Char {
  explicit constexpr Utf8Char(char32_t c) noexcept {
    std::uint32_t word = c;  // first byte lowest
    size = 1;
    if (c >= 0x80) {
      if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
      const auto continuation = [c](unsigned shift) { return 0x80U | ((c >> shift) & 0x3FU); };
      if (c < 0x800) {
        word = (0xC0U | c >> 6) | continuation(0) << 8;
        size = 2;
      } else if (c < 0x10000) {
        word = (0xE0U | c >> 12) | continuation(6) << 8 | continuation(0) << 16;
        size = 3;
      } else {
        word = (0xF0U | c >> 18) | continuation(12) << 8 | continuation(6) << 16 |
               continuation(0) << 24;
        size = 4;
      }
    }
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(bytes, &word, sizeof bytes);
    } else {
      for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<char>(word >> (8 * i));
    }
  }

  constexpr std::string_view view() const noexcept { return {bytes, size}; }

  char bytes[4];
  std::size_t size;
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
