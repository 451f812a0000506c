/*
 * Turns UTF-8 text into pieces with terminal columns and adds them up. TextWalker::next() tells
 * escapes, ASCII, ill-formed bytes, controls and wider code points apart in that order, moving at_
 * past each piece. Its two flags carry emoji state from one call to the next, so pieces must be
 * taken in order from the front. displayWidth() counts leading printable ASCII itself and gives
 * the rest to a walker.
 */
#include <tallyline/detail/display_width.hpp>

#include <algorithm>
#include <iterator>
#include <span>

#include "display_cells.hpp"

namespace tallyline::detail {

namespace {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

#include "display_width_table.inc"

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kReplacement = 0xFFFD;
constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kBell = 0x07;

// A binary search, so ranges must be sorted and must not overlap. The last range starting at or
// before c is the one candidate: with 10-20 and 30-40, 25 lands on 10-20 and fails against its
// end.
constexpr bool contains(std::span<const CodePointRange> ranges, char32_t c) noexcept {
  const auto it =
      std::upper_bound(ranges.begin(), ranges.end(), c,
                       [](char32_t value, const CodePointRange& r) { return value < r.first; });
  return it != ranges.begin() && c <= std::prev(it)->last;
}

constexpr std::size_t codePointWidth(char32_t c) noexcept {
  if (contains(kZeroWidth, c)) return 0;
  return contains(kWide, c) ? 2 : 1;
}

// Unsigned, since a plain char may be signed and bytes from 0x80 up would then compare as
// negative.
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
    // An unfinished sequence takes the rest of the text, and min keeps the index within it. For
    // ESC [ 3 1 m at 0, the loop stops at 4 and 5 is returned.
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

// E2 80 8D, for example, gives 2, then 0x80, then 0x200D. A wrong or cut-off sequence returns
// length 0, so next() steps over one byte and decodes afresh from the following one.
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

TextPiece TextWalker::next() noexcept {
  const std::size_t start = at_;
  const unsigned char lead = byteAt(text_, start);
  if (lead == kEscape) {
    at_ = skipEscape(text_, start);
    pictograph_ = joined_ = false;
    return {TextPiece::Kind::kEscape, at_, 0, lead};
  }
  if (lead < 0x80) {
    ++at_;
    pictograph_ = joined_ = false;
    if (lead < 0x20 || lead == 0x7F) return {TextPiece::Kind::kControl, at_, 0, lead};
    return {TextPiece::Kind::kCodePoint, at_, 1, lead};
  }
  const Decoded d = decodeAt(text_, start);
  if (d.length == 0) {
    ++at_;
    pictograph_ = joined_ = false;
    return {TextPiece::Kind::kCodePoint, at_, 1, kReplacement};
  }
  at_ += d.length;
  const char32_t c = d.codePoint;
  // ASCII has returned above; this catches C1 controls such as C2 85, which decodes to 0x85.
  if (c < 0xA0) {
    pictograph_ = joined_ = false;
    return {TextPiece::Kind::kControl, at_, 0, c};
  }
  // Joins only after a pictograph. pictograph_ stays set.
  if (c == kZeroWidthJoiner) {
    joined_ = pictograph_;
    return {TextPiece::Kind::kCodePoint, at_, 0, c};
  }
  const bool pictograph = contains(kPictographs, c);
  // Adds no columns and leaves pictograph_ set, so a further joiner extends the chain: a first
  // pictograph of 2 columns with two joined to it totals 2.
  if (pictograph && joined_) {
    joined_ = false;
    return {TextPiece::Kind::kCodePoint, at_, 0, c};
  }
  const std::size_t columns = codePointWidth(c);
  // A zero-width code point leaves both flags alone, so one between a pictograph and its joiner
  // does not break the sequence.
  if (columns != 0) {
    pictograph_ = pictograph;
    joined_ = false;
  }
  return {TextPiece::Kind::kCodePoint, at_, columns, c};
}

std::size_t displayWidth(std::string_view text) noexcept {
  std::size_t width = 0;
  std::size_t i = 0;
  // ASCII text without controls, most of a line, needs no walker.
  while (i < text.size() && byteAt(text, i) >= 0x20 && byteAt(text, i) < 0x7F) ++i;
  width = i;
  // Starting here with clear flags is right, as ASCII would have cleared them anyway. Controls add
  // 0, so "ab" and a tab measure 2, where liveRowWidth() gives 8.
  TextWalker walker(text.substr(i));
  while (!walker.done()) width += walker.next().columns;
  return width;
}

}  // namespace tallyline::detail
