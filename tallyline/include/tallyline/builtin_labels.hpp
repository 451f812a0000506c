// tallyline/builtin_labels.hpp: the ready-made labels of work, time and speed.
//
// They read only the counts and the timing, so each works for every custom type.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <tallyline/detail/decimal.hpp>
#include <tallyline/detail/int128.hpp>
#include <tallyline/detail/scaled_number.hpp>
#include <tallyline/detail/text_sink.hpp>
#include <tallyline/duration.hpp>
#include <tallyline/export.hpp>
#include <tallyline/label.hpp>
#include <tallyline/records.hpp>

namespace tallyline {

/// Turns a duration into text for the time labels, e.g. renderDuration.
using DurationRenderer = std::function<std::string(Duration)>;

namespace detail {

// Each appends its text to out.

// appendPercentage beyond the usual progress (below, at or above 100%).
TALLYLINE_EXPORT void appendAnyPercentage(TextSink& out, std::int64_t done, std::int64_t todo);

// The four characters of each percentage of the usual progress, " 0%" to "100%".
inline constexpr auto kPercentTexts = [] {
  std::array<std::array<char, 4>, 101> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = {i >= 100 ? static_cast<char>('0' + i / 100) : ' ',
                i >= 10 ? static_cast<char>('0' + i / 10 % 10) : ' ',
                static_cast<char>('0' + i % 10), '%'};
  }
  return texts;
}();

// " 25%": done / todo in percent, rounded half to even, at least four wide.
// The usual progress, from none to all of a positive to-do, is written here
// from a table: it is the postfix of most bars.
inline void appendPercentage(TextSink& out, std::int64_t done, std::int64_t todo) {
  if (todo > 0 && done >= 0 && done <= todo && done <= INT64_MAX / 100) {
    auto [q, r] = divide(100 * done, todo);
    // r < todo, so todo - r cannot overflow where 2 * r might.
    if (r > todo - r || (r == todo - r && q % 2 != 0)) ++q;
    out.appendAscii({kPercentTexts[static_cast<std::size_t>(q)].data(), 4});
  } else {
    appendAnyPercentage(out, done, todo);
  }
}

// " 5/100": done right-aligned to the width of todo.
TALLYLINE_EXPORT void appendExact(TextSink& out, std::int64_t done, std::int64_t todo);

// The most bytes of a 64-bit count: "-9223372036854775808".
inline constexpr std::size_t kMaxCountLength = 20;

// "3500 files": done, then suffix (" files", or nothing), in at most
// kMaxCountLength + suffix.maxLength() bytes.
[[gnu::always_inline]] inline void writeCount(TextCursor& out, std::int64_t done,
                                              const ConstantText& suffix) {
  out.putAscii(decimalFormAt(out.at(), done));
  suffix.writeTo(out);
}

// The estimated total time, in the truncating fixed-point steps the labels
// have always shown; empty while nothing is done, while no more than one
// second has passed, or while the done fraction is below one picosecond unit.
TALLYLINE_EXPORT std::optional<Duration> estimateTotal(std::int64_t done, std::int64_t todo,
                                                       Duration elapsed);

// What follows a rate's number: " unit/s", or "/s" for no unit.
inline ConstantText rateSuffix(std::string_view unit) {
  std::string text;
  if (!unit.empty()) {
    text.reserve(unit.size() + 3);
    text.append(" ").append(unit);
  }
  return ConstantText(text.append("/s"));
}

// "3.2k items/s": count per second over `over` with an SI prefix, then
// suffix (rateSuffix); alternative unless over > 0. |count| < 2^64.
TALLYLINE_EXPORT void appendRate(TextSink& out, Int128 count, Duration over,
                                 const ConstantText& suffix, const ConstantText& alternative);

// "12.5 MiB/s": count bytes per second over `over` in binary units;
// alternative unless over > 0. |count| < 2^64.
TALLYLINE_EXPORT void appendByteRate(TextSink& out, Int128 count, Duration over,
                                     const ConstantText& alternative);

// The nanoseconds from `from` to `to`, or -1 when that span is negative or
// beyond 64 bits: the spans of the usual renders, without 128-bit arithmetic.
[[gnu::always_inline]] inline std::int64_t narrowNanosecondsBetween(Timestamp from,
                                                                    Timestamp to) noexcept {
  std::int64_t span = 0;
  if (__builtin_sub_overflow(to.time_since_epoch().count(), from.time_since_epoch().count(),
                             &span)) {
    return -1;
  }
  return span < 0 ? -1 : span;
}

// The largest count whose rate is written inline: its nanosecond product
// keeps the tenths in 64 bits.
inline constexpr std::int64_t kMaxNarrowRateCount =
    static_cast<std::int64_t>(kMaxNarrowScaled / 1'000'000'000);

// The number of the usual rate, count over a positive span of nanoseconds
// within 64 bits (-1 for any other), written from `out` on inline as
// appendRate and appendByteRate write it (kMaxScaledNumberLength bytes
// suffice); its end, or nullptr for any other rate.
template <Scale kScale>
[[gnu::always_inline]] inline char* narrowRateAt(char* out, Int128 count, std::int64_t span) {
  if (span <= 0 || count < 0 || count > kMaxNarrowRateCount) [[unlikely]] {
    return nullptr;
  }
  return narrowScaledNumberAt<kScale>(out, static_cast<std::uint64_t>(count) * 1'000'000'000,
                                      static_cast<std::uint64_t>(span));
}

// "12.5 MiB / 100 MiB": done and to-do bytes, each in its own binary unit.
TALLYLINE_EXPORT void appendByteSize(TextSink& out, std::int64_t done, std::int64_t todo);

// appendRate and appendByteRate of done over elapsed, as strings.
TALLYLINE_EXPORT std::string rateText(std::int64_t done, Duration elapsed, std::string_view unit,
                                      std::string_view alternative);
TALLYLINE_EXPORT std::string byteRateText(std::int64_t done, Duration elapsed,
                                          std::string_view alternative);

// A time label's duration renderer. The library's own renderers are pure,
// so their texts are written in place, with the same bytes as a call and no
// string of their own; any other renderer is called.
class DurationText {
 public:
  explicit DurationText(DurationRenderer render)
      : render_(std::move(render)), form_(formOf(render_)) {}

  [[gnu::always_inline]] void appendTo(TextSink& out, Duration d) const {
    if (form_ == Form::kCaller) [[unlikely]] {
      out.append(render_(d));
      return;
    }
    char* const first = out.reserve(kMaxDurationLength);
    out.commitAscii(form_ == Form::kClock ? clockDurationAt(first, d) : unitsDurationAt(first, d));
  }

  // The most bytes writeBetween writes itself: the units of 2^64 ns,
  // "5124095h34m34s".
  static constexpr std::size_t kMaxSpanLength = 14;

  // appendTo of the span from `from` to `to`: the units of a span that is
  // not negative and fits 64 bits of nanoseconds, inline in at most
  // kMaxSpanLength bytes; any other through the sink.
  [[gnu::always_inline]] void writeBetween(TextCursor& out, Timestamp from, Timestamp to) const {
    const std::int64_t span = narrowNanosecondsBetween(from, to);
    if (form_ == Form::kUnits && span >= 0) [[likely]] {
      out.putAscii(
          unitsSecondsAt(out.at(), roundedSecondsOfNanoseconds(static_cast<std::uint64_t>(span))));
      return;
    }
    out.viaSink([&](TextSink& sink) { appendTo(sink, durationBetween(from, to)); });
  }

 private:
  enum class Form { kCaller, kClock, kUnits };

  static Form formOf(const DurationRenderer& render) noexcept {
    const auto* function = render.target<std::string (*)(Duration)>();
    if (function == nullptr) return Form::kCaller;
    if (*function == &renderDuration) return Form::kClock;
    if (*function == &renderDurationWithUnits) return Form::kUnits;
    return Form::kCaller;
  }

  DurationRenderer render_;
  Form form_;
};

// The label functions below write in place (see PolyLabel); they read the
// counts and the timing only.

struct PercentageText {
  template <class S>
  void appendTo(TextSink& out, const Progress<S>& progress, const Timing& /*timing*/) const {
    appendPercentage(out, progress.progressDone, progress.progressTodo);
  }
};

struct ExactText {
  template <class S>
  void appendTo(TextSink& out, const Progress<S>& progress, const Timing& /*timing*/) const {
    appendExact(out, progress.progressDone, progress.progressTodo);
  }
};

// appendByteSize's text, inline while both counts' tenths fit 64 bits.
struct ByteSizeText {
  std::size_t maxLength() const noexcept { return 2 * kMaxNarrowScaledLength + 3; }
  template <class S>
  [[gnu::always_inline]] void writeTo(TextCursor& out, const Progress<S>& progress,
                                      const Timing& /*timing*/) const {
    const auto done = static_cast<std::uint64_t>(progress.progressDone);
    const auto todo = static_cast<std::uint64_t>(progress.progressTodo);
    // A negative count is beyond the limit here.
    if (done > kMaxNarrowScaled || todo > kMaxNarrowScaled) [[unlikely]] {
      out.viaSink([&](TextSink& sink) {
        appendByteSize(sink, progress.progressDone, progress.progressTodo);
      });
      return;
    }
    char* const end = narrowScaledNumberAt<Scale::kBinaryBytes>(out.at(), done, 1);
    std::memcpy(end, " / ", 3);
    out.putAscii(narrowScaledNumberAt<Scale::kBinaryBytes>(end + 3, todo, 1));
  }
};

// The units and alternatives below are measured once, when the label is made.
// Those with a bound write into a cursor (see WritesBounded); their rare
// paths write through the sink.
struct RateText {
  ConstantText suffix;
  ConstantText alternative;

  std::size_t maxLength() const noexcept { return kMaxNarrowScaledLength + suffix.maxLength(); }
  template <class S>
  [[gnu::always_inline]] void writeTo(TextCursor& out, const Progress<S>& progress,
                                      const Timing& timing) const {
    if (char* const end = narrowRateAt<Scale::kSiPrefixes>(
            out.at(), progress.progressDone,
            narrowNanosecondsBetween(timing.timingStart, timing.timingLastUpdate))) {
      out.putAscii(end);
      suffix.writeTo(out);
      return;
    }
    out.viaSink([&](TextSink& sink) {
      appendRate(sink, progress.progressDone,
                 durationBetween(timing.timingStart, timing.timingLastUpdate), suffix, alternative);
    });
  }
};

struct ByteRateText {
  ConstantText alternative;

  std::size_t maxLength() const noexcept { return kMaxNarrowScaledLength + 2; }
  template <class S>
  [[gnu::always_inline]] void writeTo(TextCursor& out, const Progress<S>& progress,
                                      const Timing& timing) const {
    if (char* const end = narrowRateAt<Scale::kBinaryBytes>(
            out.at(), progress.progressDone,
            narrowNanosecondsBetween(timing.timingStart, timing.timingLastUpdate))) {
      end[0] = '/';
      end[1] = 's';
      out.putAscii(end + 2);
      return;
    }
    out.viaSink([&](TextSink& sink) {
      appendByteRate(sink, progress.progressDone,
                     durationBetween(timing.timingStart, timing.timingLastUpdate), alternative);
    });
  }
};

struct ElapsedText {
  DurationText render;

  std::size_t maxLength() const noexcept { return DurationText::kMaxSpanLength; }
  template <class S>
  [[gnu::always_inline]] void writeTo(TextCursor& out, const Progress<S>& /*progress*/,
                                      const Timing& timing) const {
    render.writeBetween(out, timing.timingStart, timing.timingLastUpdate);
  }
};

// remainingTime and totalTime differ only in what they show of the estimate.
template <bool kRemaining>
struct EstimateText {
  DurationText render;
  ConstantText alternative;

  template <class S>
  void appendTo(TextSink& out, const Progress<S>& progress, const Timing& timing) const {
    const Duration elapsed = durationBetween(timing.timingStart, timing.timingLastUpdate);
    const std::optional<Duration> total =
        estimateTotal(progress.progressDone, progress.progressTodo, elapsed);
    if (!total) {
      alternative.appendTo(out);
    } else {
      render.appendTo(out, kRemaining ? *total - elapsed : *total);
    }
  }
};

}  // namespace detail

/// Percent done, e.g. " 25%"; "100%" when to-do is 0.
inline constexpr PolyLabel<detail::PercentageText> percentage{detail::PercentageText{}};

/// Done and to-do counts, e.g. " 42/100".
inline constexpr PolyLabel<detail::ExactText> exact{detail::ExactText{}};

/// Done and to-do as byte sizes in binary units, e.g. "12.5 MiB / 100 MiB"
/// (one decimal, half to even, a zero decimal left out; "512 B" below 1 KiB).
inline constexpr PolyLabel<detail::ByteSizeText> byteSize{detail::ByteSizeText{}};

/// Done per second since the bar's start with an SI prefix and the caller's
/// unit, e.g. "12.5 items/s", "3.2k items/s" (rounded as byteSize); alternative
/// while no time has elapsed.
inline PolyLabel<detail::RateText> rate(std::string unit, std::string alternative) {
  return PolyLabel<detail::RateText>(
      detail::RateText{detail::rateSuffix(unit), detail::ConstantText(std::move(alternative))});
}

/// Done bytes per second since the bar's start in binary units, e.g.
/// "12.5 MiB/s" (rounded as byteSize); alternative while no time has elapsed.
inline PolyLabel<detail::ByteRateText> byteRate(std::string alternative) {
  return PolyLabel<detail::ByteRateText>(
      detail::ByteRateText{detail::ConstantText(std::move(alternative))});
}

/// Time from the bar's start to the update being rendered.
inline PolyLabel<detail::ElapsedText> elapsedTime(DurationRenderer render) {
  return PolyLabel<detail::ElapsedText>(
      detail::ElapsedText{detail::DurationText(std::move(render))});
}

/// Estimated time still to go, or alternative while there is no estimate.
inline PolyLabel<detail::EstimateText<true>> remainingTime(DurationRenderer render,
                                                           std::string alternative) {
  return PolyLabel<detail::EstimateText<true>>(detail::EstimateText<true>{
      detail::DurationText(std::move(render)), detail::ConstantText(std::move(alternative))});
}

/// Estimated time of the whole task, or alternative while there is no estimate.
inline PolyLabel<detail::EstimateText<false>> totalTime(DurationRenderer render,
                                                        std::string alternative) {
  return PolyLabel<detail::EstimateText<false>>(detail::EstimateText<false>{
      detail::DurationText(std::move(render)), detail::ConstantText(std::move(alternative))});
}

}  // namespace tallyline
