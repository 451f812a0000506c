// The renderer on random styles and progress: delimiters, fill characters
// (any 32-bit value), labels of any bytes or built-in kind, widths, counts
// and timestamps over the whole signed 64-bit range. Each line is checked
// piece by piece against the rendering rules and for its width, and each
// label and escape must have been called exactly once per render.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <tallyline/tallyline.hpp>

namespace {

using tallyline::detail::codePointCount;
using tallyline::detail::Int128;

// Reads the input front to back; missing bytes read as zero.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint64_t bits(std::size_t bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      value = (value << 8) | (pos_ < size_ ? data_[pos_++] : 0U);
    }
    return value;
  }
  std::int64_t int64() { return static_cast<std::int64_t>(bits(8)); }
  std::string text() {
    const auto length = static_cast<std::size_t>(bits(1) % 12);
    std::string out;
    for (std::size_t i = 0; i < length && pos_ < size_; ++i) {
      out += static_cast<char>(data_[pos_++]);
    }
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "render_fuzzer: %s\n", what);
    std::abort();
  }
}

// A label of one of several kinds, chosen by the input.
tallyline::Label<> label(Input& in) {
  using namespace tallyline;
  switch (in.bits(1) % 12) {
    case 0:
      return Label<>{};
    case 1:
      return msg(in.text());
    case 2:
      return Label<>(in.text());
    case 3: {
      std::u32string points;
      for (std::uint64_t n = in.bits(1) % 4; n > 0; --n) {
        points += static_cast<char32_t>(in.bits(4));
      }
      return Label<>(points);
    }
    case 4:
      return percentage;
    case 5:
      return exact;
    case 6:
      return elapsedTime(renderDuration);
    case 7:
      return remainingTime(renderDuration, in.text());
    case 8:
      return byteSize;
    case 9:
      return rate(in.text(), "?");
    case 10:
      return byteRate("?") + msg(" ") + elapsedTime(renderDurationWithUnits);
    default:
      return totalTime(renderDuration, "?") + msg(in.text()) + percentage;
  }
}

std::string escape(Input& in) {
  static constexpr std::string_view kEscapes[] = {"", "\x1b[0m", "\x1b[32m", "\x1b[1;31m"};
  return std::string(kEscapes[in.bits(1) % 4]);
}

std::string utf8(char32_t c) {
  std::string out;
  tallyline::detail::appendUtf8(out, c);
  return out;
}

std::string repeated(const std::string& unit, Int128 count) {
  std::string out;
  for (Int128 i = 0; i < count; ++i) out += unit;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tallyline;
  Input in(data, size);
  Style<> style = defStyle;
  // Bounded so that a line stays small; the counts below are not.
  const std::int64_t n = static_cast<std::int64_t>(in.bits(2) % 400) - 40;
  style.styleWidth =
      in.bits(1) % 2 == 0 ? ProgressBarWidth{ConstantWidth{n}} : ProgressBarWidth{TerminalWidth{n}};
  style.styleOpen = in.text();
  style.styleClose = in.text();
  style.styleDone = static_cast<char32_t>(in.bits(4));
  style.styleCurrent = static_cast<char32_t>(in.bits(4));
  style.styleTodo = static_cast<char32_t>(in.bits(4));
  // Every label and escape counts its calls: a render calls each exactly once.
  int calls[9] = {};
  const auto counted = [&calls](Label<> inner, int slot) {
    return Label<>([&calls, inner = std::move(inner), slot](const Progress<>& p, const Timing& t) {
      ++calls[slot];
      return runLabel(inner, p, t);
    });
  };
  style.stylePrefix = counted(label(in), 7);
  style.stylePostfix = counted(label(in), 8);
  const std::string escapes[7] = {escape(in), escape(in), escape(in), escape(in),
                                  escape(in), escape(in), escape(in)};
  const auto escapeOf = [&](int slot) {
    return [&, slot](const Progress<>&) {
      ++calls[slot];
      return escapes[slot];
    };
  };
  style.styleEscapePrefix = escapeOf(0);
  style.styleEscapeOpen = escapeOf(1);
  style.styleEscapeDone = escapeOf(2);
  style.styleEscapeCurrent = escapeOf(3);
  style.styleEscapeTodo = escapeOf(4);
  style.styleEscapeClose = escapeOf(5);
  style.styleEscapePostfix = escapeOf(6);
  const std::int64_t done = in.int64();
  const std::int64_t todo = in.int64();
  const Progress<> progress{done, todo, {}};
  const Timing timing{Timestamp{std::chrono::nanoseconds{in.int64()}},
                      Timestamp{std::chrono::nanoseconds{in.int64()}}};

  const std::string line = renderProgressBar(style, progress, timing);
  for (const int count : calls) check(count == 1, "a label or escape was not called exactly once");
  // Rendered into a buffer, the same line lands after what was there, then the ending.
  std::string buffer = "earlier output";
  tallyline::detail::renderProgressBarInto(buffer, style, progress, timing, "\r\x1b[K");
  check(buffer == "earlier output" + line + "\r\x1b[K", "the line rendered into a buffer differs");

  // The expected pieces, from the rules stated independently of the renderer.
  const std::string q = runLabel(style.stylePrefix, progress, timing);
  const std::string p = runLabel(style.stylePostfix, progress, timing);
  const std::string sepQ = q.empty() ? "" : " ";
  const std::string sepP = p.empty() ? "" : " ";
  const Int128 fixed = static_cast<Int128>(
      codePointCount(style.styleOpen) + codePointCount(style.styleClose) + codePointCount(q) +
      codePointCount(sepQ) + codePointCount(sepP) + codePointCount(p));
  const Int128 barWidth = std::max<Int128>(n - fixed, 0);
  Int128 doneCount = 0;
  if (todo != 0) {
    const Int128 num = barWidth * done;
    Int128 quotient = num / todo;
    if (quotient * todo != num && ((num < 0) != (todo < 0))) --quotient;
    doneCount = std::clamp(quotient, -barWidth, barWidth);
  }
  const Int128 remaining = barWidth - doneCount;
  const bool head = doneCount != 0 && remaining != 0;
  const Int128 todoCount = doneCount != 0 ? remaining - 1 : remaining;
  const std::string start = escapes[0] + q + sepQ + escapes[1] + style.styleOpen + escapes[2];
  const std::string end = escapes[5] + style.styleClose + escapes[6] + sepP + p;
  const std::string middle = repeated(utf8(style.styleDone), doneCount) + escapes[3] +
                             (head ? utf8(style.styleCurrent) : "") + escapes[4] +
                             repeated(utf8(style.styleTodo), todoCount);
  check(line == start + middle + end, "line differs from its pieces");

  // Width: the line's characters without the escapes.
  std::size_t escapeWidth = 0;
  for (const std::string& e : escapes) escapeWidth += codePointCount(e);
  const auto width = static_cast<Int128>(codePointCount(line) - escapeWidth);
  if (todo > 0 && done >= 0 && done <= todo) {
    check(width == std::max<Int128>(n, fixed), "width is not max(n, fixed)");
  } else {
    check(width >= fixed && width <= std::max<Int128>(n, fixed) + barWidth, "width out of bounds");
  }
  if (todo == 0) check(doneCount == 0 && !head, "to-do 0 shows done characters");
  return 0;
}
