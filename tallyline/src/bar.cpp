#include <tallyline/detail/bar.hpp>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <tallyline/detail/int128.hpp>
#include <tallyline/detail/short_copy.hpp>
#include <tallyline/detail/utf8.hpp>

namespace tallyline::detail {

namespace {

// Number of done characters: floor(barWidth * done / todo) capped at the
// bar's width. A negative fraction shows as a longer bar; below -1 it is
// held at twice the width, so no count can make the line unboundedly long.
std::int64_t doneCountOf(std::int64_t barWidth, std::int64_t done, std::int64_t todo) noexcept {
  if (todo == 0) return 0;
  std::int64_t product = 0;
  // The common case stays in 64 bits (a 128-bit division is a library call).
  if (!__builtin_mul_overflow(barWidth, done, &product) && todo != -1) {
    const auto [q, r] = divide(product, todo);
    return std::clamp(r != 0 && ((product < 0) != (todo < 0)) ? q - 1 : q, -barWidth, barWidth);
  }
  // |barWidth * done| < 2^126: exact in 128 bits.
  const Int128 q = floorDiv(Int128{barWidth} * done, todo);
  return static_cast<std::int64_t>(std::clamp<Int128>(q, -Int128{barWidth}, barWidth));
}

// The characters of the bar between its delimiters.
struct Fill {
  std::uint64_t done;  // styleDone characters
  bool head;           // whether one styleCurrent follows them
  std::uint64_t todo;  // styleTodo characters
};

Fill fillOf(std::int64_t barWidth, std::int64_t done, std::int64_t todo) noexcept {
  const std::int64_t doneCount = doneCountOf(barWidth, done, todo);
  // 0 <= remaining <= 2 * barWidth < 2^64.
  const auto remaining = static_cast<std::uint64_t>(barWidth - doneCount);
  const bool head = doneCount != 0 && remaining != 0;
  return {doneCount > 0 ? static_cast<std::uint64_t>(doneCount) : 0, head,
          head ? remaining - 1 : remaining};
}

// Inlined at each of its uses.
[[gnu::always_inline]] inline char* put(char* out, std::string_view text) noexcept {
  copyShort(out, text);
  return out + text.size();
}

// count copies of c. A multi-byte character is stored four bytes at a time,
// each store overlapping the next character's place, all but the last.
char* putRepeated(char* out, const Utf8Char& c, std::size_t count) noexcept {
  if (count == 0) return out;
  if (c.size == 1) {
    std::memset(out, c.bytes[0], count);
    return out + count;
  }
  for (std::size_t i = 1; i < count; ++i, out += c.size) std::memcpy(out, c.bytes, 4);
  return std::copy_n(c.bytes, c.size, out);
}

struct Chars {
  Utf8Char done, current, todo;
};

// The line in order; kEscapes false skips the escapes, all empty.
template <bool kEscapes>
[[gnu::always_inline]] inline char* putLine(char* out, const BarPieces& p, const Fill& fill,
                                            const Chars& chars) noexcept {
  const auto escape = [&](EscapeSlot slot) {
    if constexpr (kEscapes) out = put(out, p.escapes[slot]);
  };
  escape(kEscapePrefix);
  if (!p.prefix.empty()) {
    out = put(out, p.prefix);
    *out++ = ' ';
  }
  escape(kEscapeOpen);
  out = put(out, p.open);
  escape(kEscapeDone);
  out = putRepeated(out, chars.done, fill.done);
  escape(kEscapeCurrent);
  // Byte by byte: a wider store would overwrite the todo characters the line
  // grew filled with, and a copy of a variable size is a call.
  if (fill.head) {
    const Utf8Char& c = chars.current;
    out[0] = c.bytes[0];
    if (c.size > 1) {
      out[1] = c.bytes[1];
      if (c.size > 2) out[2] = c.bytes[2];
      if (c.size > 3) out[3] = c.bytes[3];
    }
    out += c.size;
  }
  escape(kEscapeTodo);
  // A one-byte todo character is already there: the line grew filled with it.
  out = chars.todo.size == 1 ? out + fill.todo : putRepeated(out, chars.todo, fill.todo);
  escape(kEscapeClose);
  out = put(out, p.close);
  escape(kEscapePostfix);
  if (!p.postfix.empty()) {
    *out++ = ' ';
    out = put(out, p.postfix);
  }
  return out;
}

}  // namespace

void assembleBar(std::string& line, const BarPieces& p, std::string_view ending) {
  const bool prefixed = !p.prefix.empty(), postfixed = !p.postfix.empty();
  const std::size_t fixed = codePointCount(p.open) + codePointCount(p.close) + p.prefixWidth +
                            p.postfixWidth + prefixed + postfixed;
  const std::int64_t barWidth = p.width > 0 && static_cast<std::uint64_t>(p.width) > fixed
                                    ? p.width - static_cast<std::int64_t>(fixed)
                                    : 0;
  const Fill fill = fillOf(barWidth, p.progressDone, p.progressTodo);
  const Chars chars{Utf8Char(p.done), Utf8Char(p.current), Utf8Char(p.todo)};

  std::size_t escapes = 0;
  for (std::size_t slot = 0; slot < kEscapeSlots; ++slot) escapes += p.escapes[slot].size();
  // The texts exist, so their sizes add up in 64 bits; the fill, below 2^67
  // bytes, may pass any string's limit.
  const std::size_t texts = p.prefix.size() + p.postfix.size() + p.open.size() + p.close.size() +
                            prefixed + postfixed + escapes + ending.size() +
                            (fill.head ? chars.current.size : 0);
  const UInt128 bytes = UInt128{line.size()} + texts + UInt128{fill.done} * chars.done.size +
                        UInt128{fill.todo} * chars.todo.size;
  if (bytes > line.max_size()) throw std::length_error("tallyline: progress bar line too long");

  // One growth to the exact size, filled with the todo character (the widest
  // piece of most lines) where it is one byte, then plain copies into it.
  const std::size_t start = line.size();
  line.resize(static_cast<std::size_t>(bytes), chars.todo.size == 1 ? chars.todo.bytes[0] : char{});
  char* out = line.data() + start;
  out = escapes == 0 ? putLine<false>(out, p, fill, chars) : putLine<true>(out, p, fill, chars);
  put(out, ending);
}

}  // namespace tallyline::detail
