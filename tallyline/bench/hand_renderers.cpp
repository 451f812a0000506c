// The hand-written baselines of the render benchmark: plain appends to one
// string reserved once, digits by std::to_chars.
#include "hand_renderers.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iterator>
#include <string_view>

namespace tallyline::bench {

namespace {

// Formats progress lines as text, each renderer writing its numbers into small stack buffers
// first, because their length decides how many columns the bar gets. The put helpers chain by
// taking the write position and returning the one after their last byte, and they leave it to the
// caller to have enough room. For the lines with a bar, fillOf then splits the remaining columns
// and the pieces are appended to one string. Only SmoothedByteStyleLine keeps state between calls,
// a short history of progress that observe updates under a lock.
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

std::int64_t elapsedNanoseconds(const Timing& timing) {
  return (timing.timingLastUpdate - timing.timingStart).count();
}

// A 64-bit value needs at most 20 characters with its sign, so the conversion cannot fail within
// 24 and its error code is not looked at.
char* putInt(char* out, std::int64_t value) { return std::to_chars(out, out + 24, value).ptr; }

char* putText(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

// "37%" (no padding), rounded half to even; "100%" when todo is 0.
char* putPercent(char* out, std::int64_t done, std::int64_t todo) {
  // This return also keeps the divisions below from dividing by zero.
  if (todo == 0) return putText(out, "100%");
  std::int64_t percent = 100 * done / todo;
  // The remainder decides the rounding without floating point: 1 of 8 gives 12 rest 4, an exact
  // half that stays at 12%, while 3 of 8 gives 37 rest 4 and goes up to 38%.
  const std::int64_t rest = 100 * done % todo;
  if (2 * rest > todo || (2 * rest == todo && percent % 2 != 0)) ++percent;
  out = putInt(out, percent);
  *out++ = '%';
  return out;
}

// The bar's characters between its delimiters.
struct Fill {
  std::size_t done;
  bool head;
  std::size_t todo;
};

Fill fillOf(std::int64_t barWidth, std::int64_t done, std::int64_t todo) {
  // A line too narrow for its text gives a negative width here; without the clamp the casts to
  // size_t would wrap to huge counts.
  barWidth = std::max<std::int64_t>(barWidth, 0);
  const std::int64_t doneCount = todo == 0 ? 0 : std::min(barWidth * done / todo, barWidth);
  // The head takes its column from the part still to do, which has at least one whenever doneCount
  // is below barWidth, so the subtraction below cannot go negative.
  const bool head = doneCount != 0 && doneCount != barWidth;
  return {static_cast<std::size_t>(doneCount), head,
          static_cast<std::size_t>(barWidth - doneCount - (head ? 1 : 0))};
}

// "[===>....]" in ASCII.
void appendAsciiBar(std::string& line, const Fill& fill) {
  line += '[';
  line.append(fill.done, '=');
  if (fill.head) line += '>';
  line.append(fill.todo, '.');
  line += ']';
}

// These units bring their own space, as in "37.2 MiB"; the SI prefixes have none because the
// caller's text supplies it, as in "2.9k files/s".
constexpr std::string_view kBinaryUnits[] = {" B",   " KiB", " MiB", " GiB", " TiB",
                                             " PiB", " EiB", " ZiB", " YiB"};
constexpr std::string_view kSiPrefixes[] = {"", "k", "M", "G", "T", "P", "E", "Z", "Y", "R", "Q"};

// num / den in the smallest of the units (powers of base) that keeps it below
// base, with one decimal rounded half to even and a zero decimal left out.
template <std::size_t kUnits>
char* putScaled(char* out, std::uint64_t num, std::uint64_t den, std::uint64_t base,
                const std::string_view (&units)[kUnits]) {
  // Works in tenths, so num * 10 must fit in 64 bits and den must not be 0. The remainder is kept
  // because it can still break a tie at a larger scale.
  const std::uint64_t tenths = num * 10, quotient = tenths / den, rest = tenths % den;
  std::size_t unit = 0;
  std::uint64_t shown = 0;
  for (std::uint64_t scale = 1;; scale *= base, ++unit) {
    // Each unit is rounded afresh from the quotient, never from an already rounded figure. For
    // 39000000 bytes the tenths give 371 at MiB with more than half left over, so 372 is shown as
    // "37.2 MiB".
    shown = quotient / scale;
    const std::uint64_t below = quotient % scale, half = scale / 2;
    // At scale 1 only the division's remainder was dropped, so it alone decides. At larger scales
    // a quotient exactly on the half is a true tie only if that remainder is 0.
    const bool up = scale == 1 ? 2 * rest > den || (2 * rest == den && shown % 2 != 0)
                               : below > half || (below == half && (rest != 0 || shown % 2 != 0));
    shown += up ? 1 : 0;
    // Tested after rounding, so that 1048575 bytes, which round to 1024 KiB, move on and show as
    // "1 MiB".
    if (shown < 10 * base || unit + 1 == kUnits) break;
  }
  out = std::to_chars(out, out + 24, shown / 10).ptr;
  if (shown % 10 != 0) {
    *out++ = '.';
    *out++ = static_cast<char>('0' + shown % 10);
  }
  return putText(out, units[unit]);
}

// Whole seconds as "7s", "4m05s" or "1h05m03s".
char* putSeconds(char* out, std::int64_t seconds) {
  const std::int64_t hours = seconds / 3600, minutes = seconds % 3600 / 60, secs = seconds % 60;
  // Advances the caller's position through the reference; it holds for 0 to 99, and minutes and
  // seconds stay below 60.
  const auto twoDigits = [&out](std::int64_t value) {
    *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
  };
  // The leading unit is unpadded and those after it take two digits: 3903 seconds become
  // "1h05m03s". Hours are not split into days.
  if (hours != 0) {
    out = putInt(out, hours);
    *out++ = 'h';
    twoDigits(minutes);
    *out++ = 'm';
    twoDigits(secs);
  } else if (minutes != 0) {
    out = putInt(out, minutes);
    *out++ = 'm';
    twoDigits(secs);
  } else {
    out = putInt(out, secs);
  }
  *out++ = 's';
  return out;
}

// A span rounded to whole seconds, an exact half to the even one.
template <class Integer>
std::int64_t roundedSeconds(Integer span, Integer perSecond) {
  auto seconds = static_cast<std::int64_t>(span / perSecond);
  const Integer rest = span % perSecond;
  // 2.5 seconds give 2 and 3.5 give 4.
  if (2 * rest > perSecond || (2 * rest == perSecond && seconds % 2 != 0)) ++seconds;
  return seconds;
}

}  // namespace

std::string DefStyleLine::render(std::int64_t width, const Progress<>& progress,
                                 const Timing& /*timing*/) const {
  char percent[24];
  const auto length = static_cast<std::size_t>(
      putPercent(percent, progress.progressDone, progress.progressTodo) - percent);
  // Padding to the four columns of "100%" keeps the bar's right end in place as the percentage
  // grows.
  const std::size_t pad = length < 4 ? 4 - length : 0;
  const auto postfix = static_cast<std::int64_t>(pad + length);
  std::string line;
  // If the text alone exceeds width the bar is empty and the line is 3 + postfix long, so the
  // larger of the two always suffices.
  line.reserve(static_cast<std::size_t>(std::max<std::int64_t>(width, 3 + postfix)));
  appendAsciiBar(line, fillOf(width - 3 - postfix, progress.progressDone, progress.progressTodo));
  line += ' ';
  line.append(pad, ' ');
  line.append(percent, length);
  return line;
}

std::string RichStyleLine::render(std::int64_t width, const Progress<>& progress,
                                  const Timing& /*timing*/) const {
  const std::int64_t done = progress.progressDone, todo = progress.progressTodo;
  char doneDigits[24], todoDigits[24], percent[24];
  const auto doneLength = static_cast<std::size_t>(putInt(doneDigits, done) - doneDigits);
  const auto todoLength = static_cast<std::size_t>(putInt(todoDigits, todo) - todoDigits);
  // Pads the count to the total's digits, as in " 37/100", so the bar does not shift as the count
  // grows.
  const std::size_t exactPad = doneLength < todoLength ? todoLength - doneLength : 0;
  const auto percentLength = static_cast<std::size_t>(putPercent(percent, done, todo) - percent);
  const std::size_t percentPad = percentLength < 4 ? 4 - percentLength : 0;
  // "copying " + exact, its space, the delimiters, the percentage and its space.
  const auto fixed = static_cast<std::int64_t>(8 + exactPad + doneLength + 1 + todoLength + 1 + 2 +
                                               1 + percentPad + percentLength);
  const Fill fill = fillOf(width - fixed, done, todo);
  std::string line;
  // Columns are not bytes here: the block characters take three bytes each in UTF-8, and the seven
  // escapes take 30 bytes but no column, which the extra 40 covers.
  line.reserve(static_cast<std::size_t>(std::max(width, fixed)) * 3 + 40);
  line += "\x1b[1mcopying ";
  line.append(exactPad, ' ');
  line.append(doneDigits, doneLength);
  line += '/';
  line.append(todoDigits, todoLength);
  line += " \x1b[0m\u2595\x1b[32m";
  for (std::size_t i = 0; i < fill.done; ++i) line += "\u2588";
  // The escapes are written even when the piece after them is empty.
  line += "\x1b[33m";
  if (fill.head) line += "\u258C";
  line += "\x1b[2m";
  for (std::size_t i = 0; i < fill.todo; ++i) line += "\u00B7";
  line += "\x1b[0m\u258F\x1b[1m ";
  line.append(percentPad, ' ');
  line.append(percent, percentLength);
  return line;
}

std::string ByteStyleLine::render(std::int64_t width, const Progress<>& progress,
                                  const Timing& timing) const {
  const auto done = static_cast<std::uint64_t>(progress.progressDone);
  const std::int64_t elapsed = elapsedNanoseconds(timing);
  char postfix[128];
  char* end = putSeconds(postfix, roundedSeconds<std::int64_t>(elapsed, kNanosPerSecond));
  *end++ = ' ';
  end = putScaled(end, done, 1, 1024, kBinaryUnits);
  end = putText(end, " / ");
  end = putScaled(end, static_cast<std::uint64_t>(progress.progressTodo), 1, 1024, kBinaryUnits);
  *end++ = ' ';
  // Without elapsed time there is no divisor for a rate, so a dash stands in its place.
  if (elapsed > 0) {
    // Scaling by nanoseconds per second turns the quotient into bytes per second: 39000000 bytes
    // in 12 s give "3.1 MiB/s". putScaled multiplies by ten once more, so the product must leave
    // room for that.
    end = putScaled(end, done * kNanosPerSecond, static_cast<std::uint64_t>(elapsed), 1024,
                    kBinaryUnits);
    end = putText(end, "/s");
  } else {
    *end++ = '-';
  }
  const auto postfixLength = static_cast<std::int64_t>(end - postfix);
  // "copying", its space, the delimiters and the postfix's space.
  const std::int64_t fixed = 11 + postfixLength;
  std::string line;
  line.reserve(static_cast<std::size_t>(std::max(width, fixed)));
  line += "copying ";
  appendAsciiBar(line, fillOf(width - fixed, progress.progressDone, progress.progressTodo));
  line += ' ';
  line.append(postfix, static_cast<std::size_t>(postfixLength));
  return line;
}

std::string SpinnerLine::render(std::int64_t /*width*/, const Progress<>& progress,
                                const Timing& timing) const {
  static constexpr std::string_view kFrames[] = {"⠋", "⠙", "⠹", "⠸", "⠼", "⠴", "⠦", "⠧", "⠇", "⠏"};
  constexpr std::int64_t kPeriod = 80'000'000;
  const std::int64_t elapsed = elapsedNanoseconds(timing);
  // The frame follows from the elapsed time, not from a count of calls, so equal timings draw
  // equal frames: 12 s are 150 turns, which is frame 0 of the ten.
  const std::int64_t turns = elapsed > 0 ? elapsed / kPeriod : 0;
  char text[160];
  char* end = putText(text, kFrames[static_cast<std::size_t>(turns) % std::size(kFrames)]);
  end = putText(end, " scan ");
  end = putInt(end, progress.progressDone);
  end = putText(end, " files, ");
  if (elapsed > 0) {
    end = putScaled(end, static_cast<std::uint64_t>(progress.progressDone) * kNanosPerSecond,
                    static_cast<std::uint64_t>(elapsed), 1000, kSiPrefixes);
    end = putText(end, " files/s, ");
  } else {
    end = putText(end, ".., ");
  }
  end = putSeconds(end, roundedSeconds<std::int64_t>(elapsed, kNanosPerSecond));
  *end++ = ' ';
  return std::string(text, end);
}

// Returns the progress and time since the oldest checkpoint kept, or nothing when no time has
// passed to measure over. The caller must hold mutex_.
std::optional<SmoothedByteStyleLine::Pace> SmoothedByteStyleLine::observe(std::int64_t done,
                                                                          const Timing& timing) {
  constexpr std::int64_t kWindow = 10 * kNanosPerSecond, kSpacing = kWindow / 16;
  const std::int64_t start = timing.timingStart.time_since_epoch().count();
  const std::int64_t now = timing.timingLastUpdate.time_since_epoch().count();
  const auto push = [this](Checkpoint checkpoint) {
    // Does not check for a full ring; that rests on old checkpoints being dropped before a new one
    // is pushed.
    ring_[(first_ + size_++) % ring_.size()] = checkpoint;
  };
  // A different start time means another run, whose progress must not be compared with the old
  // checkpoints.
  if (size_ == 0 || start != start_) {
    start_ = start;
    first_ = size_ = 0;
    push({done, now});
    return std::nullopt;
  }
  // Drops the oldest only while the next is itself a full window old, so the base stays at least
  // ten seconds back once the history reaches that far. Until then the base is the run's first
  // render.
  while (size_ >= 2 && now - at(1).at >= kWindow) {
    first_ = (first_ + 1) % ring_.size();
    --size_;
  }
  const Checkpoint base = at(0);
  // Checkpoints lie at least 625 ms apart, and those after the base are less than 10 s old, so at
  // most 16 are held here and the push fills at most the 17th slot.
  if (now - at(size_ - 1).at >= kSpacing) push({done, now});
  // Guarantees a positive time span, which render later divides by.
  if (now <= base.at) return std::nullopt;
  return Pace{done - base.done, now - base.at};
}

std::string SmoothedByteStyleLine::render(std::int64_t width, const Progress<>& progress,
                                          const Timing& timing) {
  const std::int64_t done = progress.progressDone, todo = progress.progressTodo;
  std::optional<Pace> pace;
  {
    // The lock covers only the history; the formatting below works on local values.
    const std::lock_guard lock(mutex_);
    pace = observe(done, timing);
  }
  char postfix[128];
  char* end = putScaled(postfix, static_cast<std::uint64_t>(done), 1, 1024, kBinaryUnits);
  end = putText(end, " / ");
  end = putScaled(end, static_cast<std::uint64_t>(todo), 1, 1024, kBinaryUnits);
  *end++ = ' ';
  if (pace) {
    end = putScaled(end, static_cast<std::uint64_t>(pace->count) * kNanosPerSecond,
                    static_cast<std::uint64_t>(pace->nanoseconds), 1024, kBinaryUnits);
    end = putText(end, "/s");
  } else {
    *end++ = '-';
  }
  end = putText(end, " eta ");
  // Comes before the pace is consulted, so finished work shows "0s" even on a first render.
  if (done >= todo) {
    end = putText(end, "0s");
  } else if (pace && pace->count > 0) {
    // The time left at the recent pace, in nanoseconds; the product passes 64 bits.
    __extension__ using UInt128 = unsigned __int128;
    const UInt128 left =
        static_cast<UInt128>(todo - done) * static_cast<UInt128>(pace->nanoseconds);
    // Scaled by 1000 so that the division by count keeps three more digits, hence 10^12 to the
    // second. With 300 left and 100 done in the last 10 s, this gives 3 * 10^13, or 30 s. The
    // check for a positive count prevents a division by zero when progress stalls.
    end = putSeconds(end, roundedSeconds<UInt128>(left * 1000 / static_cast<UInt128>(pace->count),
                                                  UInt128{1'000'000'000'000}));
  } else {
    *end++ = '?';
  }
  const auto postfixLength = static_cast<std::int64_t>(end - postfix);
  // "copying", its space, the delimiters and the postfix's space.
  const std::int64_t fixed = 11 + postfixLength;
  std::string line;
  line.reserve(static_cast<std::size_t>(std::max(width, fixed)));
  line += "copying ";
  appendAsciiBar(line, fillOf(width - fixed, done, todo));
  line += ' ';
  line.append(postfix, static_cast<std::size_t>(postfixLength));
  return line;
}

}  // namespace tallyline::bench
