// tallyline/detail/bar.hpp: laying out one line once its labels and escapes have run.
// Internal: not part of the public interface.
//
// The usual line (no escapes, one-byte fill characters) is laid out inline
// where a render runs; the rest, which depends on no custom type, is
// compiled once into the library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include <tallyline/detail/int128.hpp>
#include <tallyline/detail/short_copy.hpp>
#include <tallyline/detail/utf8.hpp>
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
  const std::string* escapes;  // kEscapeSlots of them, by EscapeSlot; none if null
  char32_t done;
  char32_t current;
  char32_t todo;
  std::int64_t width;
  std::int64_t progressDone;
  std::int64_t progressTodo;
};

// floor(barWidth * done / todo) clamped to +-barWidth, for a product beyond
// 64 bits.
TALLYLINE_EXPORT std::int64_t wideDoneCount(std::int64_t barWidth, std::int64_t done,
                                            std::int64_t todo) noexcept;

// Out of line, so that no render inlines the building of an exception.
[[noreturn]] TALLYLINE_EXPORT void throwLineTooLong();

// Number of done characters: floor(barWidth * done / todo) capped at the
// bar's width. A negative fraction shows as a longer bar; below -1 it is
// held at twice the width, so no count can make the line unboundedly long.
[[gnu::always_inline]] inline std::int64_t doneCountOf(std::int64_t barWidth, std::int64_t done,
                                                       std::int64_t todo) noexcept {
  // No bar (a spinner's line) needs no division.
  if (todo == 0 || barWidth == 0) return 0;
  std::int64_t product = 0;
  if (__builtin_mul_overflow(barWidth, done, &product) || todo == -1) {
    return wideDoneCount(barWidth, done, todo);
  }
  const auto [q, r] = divide(product, todo);
  return std::clamp(r != 0 && ((product < 0) != (todo < 0)) ? q - 1 : q, -barWidth, barWidth);
}

// The code points of a delimiter, most of which are one ASCII character and
// the rest (a spinner's) empty.
[[gnu::always_inline]] inline std::size_t widthOf(std::string_view text) noexcept {
  if (text.empty()) return 0;
  if (text.size() == 1) return (static_cast<unsigned char>(text[0]) & 0xC0U) != 0x80U ? 1 : 0;
  return codePointCount(text);
}

// The characters of the bar between its delimiters.
struct Fill {
  std::uint64_t done;  // styleDone characters
  bool head;           // whether one styleCurrent follows them
  std::uint64_t todo;  // styleTodo characters
};

// A fill character of one byte, as those of most styles are.
struct AsciiChar {
  char byte;
  static constexpr std::size_t size = 1;
};

// Everything about a line but its texts.
struct Layout {
  Fill fill;
  bool plain;         // one-byte fill characters and no escapes
  std::size_t bytes;  // of the line and its ending
};

// `room` is the most the line and its ending may take, in bytes.
[[gnu::always_inline]] inline Layout layoutOf(const BarPieces& p, std::string_view ending,
                                              std::size_t room) {
  const bool prefixed = !p.prefix.empty(), postfixed = !p.postfix.empty();
  const std::size_t fixed =
      widthOf(p.open) + widthOf(p.close) + p.prefixWidth + p.postfixWidth + prefixed + postfixed;
  const std::int64_t barWidth = p.width > 0 && static_cast<std::uint64_t>(p.width) > fixed
                                    ? p.width - static_cast<std::int64_t>(fixed)
                                    : 0;
  const std::int64_t doneCount = doneCountOf(barWidth, p.progressDone, p.progressTodo);
  // 0 <= remaining <= 2 * barWidth < 2^64.
  const auto remaining = static_cast<std::uint64_t>(barWidth - doneCount);
  const bool head = doneCount != 0 && remaining != 0;
  const Fill fill{doneCount > 0 ? static_cast<std::uint64_t>(doneCount) : 0, head,
                  head ? remaining - 1 : remaining};

  std::size_t escapes = 0;
  if (p.escapes != nullptr) {
    for (std::size_t slot = 0; slot < kEscapeSlots; ++slot) escapes += p.escapes[slot].size();
  }
  const bool plain = escapes == 0 && (p.done | p.current | p.todo) < 0x80;
  const std::size_t doneSize = plain ? 1 : Utf8Char(p.done).size;
  const std::size_t currentSize = plain ? 1 : Utf8Char(p.current).size;
  const std::size_t todoSize = plain ? 1 : Utf8Char(p.todo).size;
  // The texts exist, so their sizes add up; the fill, below 2^67 bytes, may
  // pass any string's limit.
  const std::size_t texts = p.prefix.size() + p.postfix.size() + p.open.size() + p.close.size() +
                            prefixed + postfixed + escapes + ending.size() +
                            (head ? currentSize : 0);
  std::size_t doneBytes = 0, todoBytes = 0, bytes = 0;
  if (__builtin_mul_overflow(fill.done, doneSize, &doneBytes) ||
      __builtin_mul_overflow(fill.todo, todoSize, &todoBytes) ||
      __builtin_add_overflow(texts, doneBytes, &bytes) ||
      __builtin_add_overflow(bytes, todoBytes, &bytes) || bytes > room) {
    throwLineTooLong();
  }
  return {fill, plain, bytes};
}

// Inlined at each of its uses.
[[gnu::always_inline]] inline char* put(char* out, std::string_view text) noexcept {
  copyShort(out, text);
  return out + text.size();
}

// count copies of c. A multi-byte character is stored four bytes at a time,
// each store overlapping the next character's place, all but the last.
inline char* putRepeated(char* out, const Utf8Char& c, std::size_t count) noexcept {
  if (count == 0) return out;
  if (c.size == 1) {
    std::memset(out, c.bytes[0], count);
    return out + count;
  }
  for (std::size_t i = 1; i < count; ++i, out += c.size) std::memcpy(out, c.bytes, 4);
  return std::copy_n(c.bytes, c.size, out);
}

[[gnu::always_inline]] inline char* putRepeated(char* out, AsciiChar c,
                                                std::size_t count) noexcept {
  // A line without a bar (a spinner's) makes no call.
  if (count != 0) std::memset(out, c.byte, count);
  return out + count;
}

// The head character, byte by byte: a wider store would overwrite the todo
// characters already there, and a copy of a variable size is a call.
[[gnu::always_inline]] inline char* putHead(char* out, const Utf8Char& c) noexcept {
  out[0] = c.bytes[0];
  if (c.size > 1) {
    out[1] = c.bytes[1];
    if (c.size > 2) out[2] = c.bytes[2];
    if (c.size > 3) out[3] = c.bytes[3];
  }
  return out + c.size;
}

[[gnu::always_inline]] inline char* putHead(char* out, AsciiChar c) noexcept {
  *out = c.byte;
  return out + 1;
}

// The line's first byte: its todo character where that is one byte (the
// widest piece of most lines), so that the todo part needs no writing.
inline char blankOf(const BarPieces& p) noexcept {
  return p.todo < 0x80 ? static_cast<char>(p.todo) : 0;
}

// The line in order, then `ending`, into bytes that start as blankOf. The
// plain line of one-byte fill characters and no escapes has its own copy.
template <bool kPlain>
[[gnu::always_inline]] inline void putLine(char* out, const BarPieces& p, const Fill& fill,
                                           std::string_view ending) noexcept {
  using Char = std::conditional_t<kPlain, AsciiChar, Utf8Char>;
  const auto character = [](char32_t c) {
    if constexpr (kPlain) {
      return AsciiChar{static_cast<char>(c)};
    } else {
      return Utf8Char(c);
    }
  };
  const Char done = character(p.done), current = character(p.current), todo = character(p.todo);
  const auto escape = [&](EscapeSlot slot) {
    if constexpr (!kPlain) {
      if (p.escapes != nullptr) out = put(out, p.escapes[slot]);
    }
  };
  escape(kEscapePrefix);
  if (!p.prefix.empty()) {
    out = put(out, p.prefix);
    *out++ = ' ';
  }
  escape(kEscapeOpen);
  out = put(out, p.open);
  escape(kEscapeDone);
  out = putRepeated(out, done, fill.done);
  escape(kEscapeCurrent);
  if (fill.head) out = putHead(out, current);
  escape(kEscapeTodo);
  out = todo.size == 1 ? out + fill.todo : putRepeated(out, todo, fill.todo);
  escape(kEscapeClose);
  out = put(out, p.close);
  escape(kEscapePostfix);
  if (!p.postfix.empty()) {
    *out++ = ' ';
    out = put(out, p.postfix);
  }
  put(out, ending);
}

// The line of escapes or multi-byte fill characters, kept out of line so
// that the usual one stays small where it is inlined.
TALLYLINE_EXPORT void putStyledLine(char* out, BarPieces p, Fill fill,
                                    std::string_view ending) noexcept;

[[gnu::always_inline]] inline void writeLine(char* out, const BarPieces& p, const Layout& layout,
                                             std::string_view ending) noexcept {
  if (layout.plain) [[likely]] {
    putLine<true>(out, p, layout.fill, ending);
  } else {
    putStyledLine(out, p, layout.fill, ending);
  }
}

// Whether the line is its prefix and the space after it: a spinner's line,
// which has no bar, delimiters, postfix or escapes.
[[gnu::always_inline]] inline bool isPrefixAlone(const BarPieces& p) noexcept {
  return p.open.empty() && p.close.empty() && p.postfix.empty() && p.escapes == nullptr &&
         !p.prefix.empty() && p.width <= static_cast<std::int64_t>(p.prefixWidth + 1);
}

// Appends the line of these pieces, then `ending`, to `out`, growing it at
// most once. Throws std::length_error for a line beyond any string.
[[gnu::always_inline]] inline void assembleBar(std::string& line, const BarPieces& p,
                                               std::string_view ending) {
  const std::size_t start = line.size();
  const Layout layout = layoutOf(p, ending, line.max_size() - start);
  line.resize(start + layout.bytes, blankOf(p));
  writeLine(line.data() + start, p, layout, ending);
}

// The line of these pieces as a string of its own, allocated once at its
// exact size. Throws std::length_error for a line beyond any string.
[[gnu::always_inline]] inline std::string assembledBar(const BarPieces& p) {
  if (isPrefixAlone(p)) {
    std::string line;
    line.reserve(p.prefix.size() + 1);
    line.append(p.prefix);
    line.push_back(' ');
    return line;
  }
  const Layout layout = layoutOf(p, {}, std::string().max_size());
  std::string line(layout.bytes, blankOf(p));
  writeLine(line.data(), p, layout, {});
  return line;
}

}  // namespace tallyline::detail
