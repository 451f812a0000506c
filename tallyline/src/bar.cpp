#include <tallyline/detail/bar.hpp>

#include <algorithm>
#include <stdexcept>

#include <tallyline/detail/int128.hpp>
#include <tallyline/detail/utf8.hpp>

namespace tallyline::detail {

namespace {

// One fill character as UTF-8, ready to be repeated.
struct Unit {
  explicit Unit(char32_t c) {
    std::string encoded;
    appendUtf8(encoded, c);
    size = encoded.size();
    encoded.copy(bytes, size);
  }
  char bytes[4] = {};
  std::size_t size = 0;
};

void appendRepeated(std::string& out, const Unit& unit, std::int64_t count) {
  if (count <= 0) return;
  if (unit.size == 1) {
    out.append(static_cast<std::size_t>(count), unit.bytes[0]);
    return;
  }
  for (std::int64_t i = 0; i < count; ++i) out.append(unit.bytes, unit.size);
}

// Number of done characters: floor(barWidth * done / todo) capped at the
// bar's width. A negative fraction shows as a longer bar; below -1 it is
// held at twice the width, so no count can make the line unboundedly long.
std::int64_t doneCountOf(std::int64_t barWidth, std::int64_t done, std::int64_t todo) noexcept {
  if (todo == 0) return 0;
  // |barWidth * done| < 2^126: exact in 128 bits.
  const Int128 q = floorDiv(Int128{barWidth} * done, todo);
  return static_cast<std::int64_t>(std::clamp<Int128>(q, -Int128{barWidth}, barWidth));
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
  const auto remaining = static_cast<UInt128>(Int128{barWidth} - doneCount);
  const bool head = doneCount != 0 && remaining != 0;
  const UInt128 todoCount = doneCount != 0 && remaining != 0 ? remaining - 1 : remaining;

  const Unit done(p.done), current(p.current), todo(p.todo);
  const UInt128 bytes = p.escapePrefix.size() + p.prefix.size() + (p.prefix.empty() ? 0 : 1) +
                        p.escapeOpen.size() + p.open.size() + p.escapeDone.size() +
                        static_cast<UInt128>(std::max<std::int64_t>(doneCount, 0)) * done.size +
                        p.escapeCurrent.size() + (head ? current.size : 0) + p.escapeTodo.size() +
                        todoCount * todo.size + p.escapeClose.size() + p.close.size() +
                        p.escapePostfix.size() + (p.postfix.empty() ? 0 : 1) + p.postfix.size() +
                        ending.size() + line.size();
  if (bytes > line.max_size()) throw std::length_error("tallyline: progress bar line too long");
  line.reserve(static_cast<std::size_t>(bytes));

  line += p.escapePrefix;
  line += p.prefix;
  if (!p.prefix.empty()) line += ' ';
  line += p.escapeOpen;
  line += p.open;
  line += p.escapeDone;
  appendRepeated(line, done, doneCount);
  line += p.escapeCurrent;
  if (head) line.append(current.bytes, current.size);
  line += p.escapeTodo;
  appendRepeated(line, todo, static_cast<std::int64_t>(todoCount));
  line += p.escapeClose;
  line += p.close;
  line += p.escapePostfix;
  if (!p.postfix.empty()) line += ' ';
  line += p.postfix;
  line += ending;
}

}  // namespace tallyline::detail
