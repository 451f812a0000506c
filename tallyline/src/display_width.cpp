#include <tallyline/detail/display_width.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <span>

namespace tallyline::detail {

namespace {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

#include "display_width_table.inc"

constexpr char32_t kEmojiPresentationSelector = 0xFE0F;
constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kBell = 0x07;

constexpr bool contains(std::span<const CodePointRange> ranges, char32_t c) noexcept {
  const auto it =
      std::upper_bound(ranges.begin(), ranges.end(), c,
                       [](char32_t value, const CodePointRange& r) { return value < r.first; });
  return it != ranges.begin() && c <= std::prev(it)->last;
}

constexpr std::size_t codePointWidth(char32_t c) noexcept {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0;
  if (contains(kZeroWidth, c)) return 0;
  return contains(kWide, c) ? 2 : 1;
}

// The ASCII code points' widths and whether each is an emoji base, taken
// from the tables when the library is built: most text is ASCII, and a
// lookup here is far cheaper than three searches.
struct AsciiProperties {
  std::array<unsigned char, 0x80> width{};
  std::array<bool, 0x80> emojiStyleBase{};
};
constexpr AsciiProperties kAscii = [] {
  AsciiProperties ascii;
  for (char32_t c = 0; c < 0x80; ++c) {
    ascii.width[c] = static_cast<unsigned char>(codePointWidth(c));
    ascii.emojiStyleBase[c] = contains(kEmojiStyleBases, c);
  }
  return ascii;
}();

unsigned char byteAt(std::string_view text, std::size_t i) noexcept {
  return static_cast<unsigned char>(text[i]);
}

// The index just past the escape sequence that starts at text[i]: a CSI
// (ESC [ parameters, intermediates, one final byte), an OSC, DCS, SOS, PM or
// APC string (up to BEL or ESC \), or ESC and one more byte.
std::size_t skipEscape(std::string_view text, std::size_t i) noexcept {
  const std::size_t n = text.size();
  if (++i >= n) return n;
  const unsigned char kind = byteAt(text, i++);
  if (kind == '[') {
    while (i < n && (byteAt(text, i) < 0x40 || byteAt(text, i) > 0x7E)) ++i;
    return std::min(i + 1, n);
  }
  if (kind == ']' || kind == 'P' || kind == 'X' || kind == '^' || kind == '_') {
    for (; i < n; ++i) {
      if (byteAt(text, i) == kBell) return i + 1;
      if (byteAt(text, i) == kEscape && i + 1 < n && text[i + 1] == '\\') return i + 2;
    }
  }
  return i;
}

struct Decoded {
  char32_t codePoint;
  std::size_t length;  // 0: an ill-formed byte
};

Decoded decodeAt(std::string_view text, std::size_t i) noexcept {
  const unsigned char lead = byteAt(text, i);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07U;
  }
  if (length == 0 || i + length > text.size()) return {0, 0};
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byteAt(text, i + k);
    if ((next & 0xC0U) != 0x80U) return {0, 0};
    c = (c << 6) | (next & 0x3FU);
  }
  return {c, length};
}

}  // namespace

std::size_t displayWidth(std::string_view text) noexcept {
  std::size_t width = 0;
  // Whether the code point before is one that U+FE0F widens to two columns.
  bool emojiStyleBase = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = byteAt(text, i);
    if (lead == kEscape) {
      i = skipEscape(text, i);
      emojiStyleBase = false;
      continue;
    }
    if (lead < 0x80) {
      ++i;
      width += kAscii.width[lead];
      emojiStyleBase = kAscii.emojiStyleBase[lead];
      continue;
    }
    const Decoded d = decodeAt(text, i);
    if (d.length == 0) {
      ++i;
      ++width;
      emojiStyleBase = false;
      continue;
    }
    i += d.length;
    if (d.codePoint == kEmojiPresentationSelector && emojiStyleBase) {
      // The base took one column; as an emoji it takes two.
      ++width;
      emojiStyleBase = false;
      continue;
    }
    const std::size_t w = codePointWidth(d.codePoint);
    width += w;
    if (w != 0) emojiStyleBase = contains(kEmojiStyleBases, d.codePoint);
  }
  return width;
}

}  // namespace tallyline::detail
