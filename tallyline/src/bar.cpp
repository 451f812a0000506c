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

// Inlined at each of its sixteen uses.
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

}  // namespace

void assembleBar(std::string& line, const BarPieces& p, std::string_view ending) {
  const std::size_t fixed = codePointCount(p.open) + codePointCount(p.close) +
                            codePointCount(p.prefix) + codePointCount(p.postfix) +
                            (p.prefix.empty() ? 0 : 1) + (p.postfix.empty() ? 0 : 1);
  const std::int64_t barWidth = p.width > 0 && static_cast<std::uint64_t>(p.width) > fixed
                                    ? p.width - static_cast<std::int64_t>(fixed)
                                    : 0;
  const std::int64_t doneCount = doneCountOf(barWidth, p.progressDone, p.progressTodo);
  // 0 <= remaining <= 2 * barWidth < 2^64.
  const auto remaining = static_cast<std::uint64_t>(barWidth - doneCount);
  const bool head = doneCount != 0 && remaining != 0;
  const std::uint64_t todoCount = head ? remaining - 1 : remaining;
  const std::uint64_t doneChars = doneCount > 0 ? static_cast<std::uint64_t>(doneCount) : 0;

  const Utf8Char done(p.done), current(p.current), todo(p.todo);
  // The texts exist, so their sizes add up; only the fill can pass the limit.
  const std::size_t texts =
      p.escapePrefix.size() + p.prefix.size() + p.escapeOpen.size() + p.open.size() +
      p.escapeDone.size() + p.escapeCurrent.size() + p.escapeTodo.size() + p.escapeClose.size() +
      p.close.size() + p.escapePostfix.size() + p.postfix.size() + ending.size() +
      (p.prefix.empty() ? 0 : 1) + (p.postfix.empty() ? 0 : 1) + (head ? current.size : 0);
  std::size_t doneBytes = 0, todoBytes = 0, fillBytes = 0, bytes = 0;
  if (__builtin_mul_overflow(doneChars, done.size, &doneBytes) ||
      __builtin_mul_overflow(todoCount, todo.size, &todoBytes) ||
      __builtin_add_overflow(doneBytes, todoBytes, &fillBytes) ||
      __builtin_add_overflow(texts, fillBytes, &bytes) || bytes > line.max_size() - line.size()) {
    throw std::length_error("tallyline: progress bar line too long");
  }
  // One growth to the exact size, then plain copies into it.
  const std::size_t start = line.size();
  line.resize(start + bytes);
  char* out = line.data() + start;
  out = put(out, p.escapePrefix);
  out = put(out, p.prefix);
  if (!p.prefix.empty()) *out++ = ' ';
  out = put(out, p.escapeOpen);
  out = put(out, p.open);
  out = put(out, p.escapeDone);
  out = putRepeated(out, done, doneChars);
  out = put(out, p.escapeCurrent);
  if (head) out = std::copy_n(current.bytes, current.size, out);
  out = put(out, p.escapeTodo);
  out = putRepeated(out, todo, todoCount);
  out = put(out, p.escapeClose);
  out = put(out, p.close);
  out = put(out, p.escapePostfix);
  if (!p.postfix.empty()) *out++ = ' ';
  out = put(out, p.postfix);
  put(out, ending);
}

}  // namespace tallyline::detail
