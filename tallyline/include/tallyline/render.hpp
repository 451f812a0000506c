// tallyline/render.hpp: the pure renderer, a style, progress and timing to one line.
//
// No line ending, no terminal query, no output.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <tallyline/detail/bar.hpp>
#include <tallyline/detail/text_sink.hpp>
#include <tallyline/export.hpp>
#include <tallyline/label.hpp>
#include <tallyline/records.hpp>
#include <tallyline/style.hpp>

namespace tallyline {

namespace detail {

// The texts of a style's escapes for one render, by EscapeSlot. A style's
// escapes usually all write nothing (defStyle's do): then none runs and
// there are no texts to hold.
template <class S>
class EscapeTexts {
 public:
  [[gnu::always_inline]] EscapeTexts(const Style<S>& style, const Progress<S>& progress) {
    if (style.styleEscapePrefix.writesNothing() && style.styleEscapeOpen.writesNothing() &&
        style.styleEscapeDone.writesNothing() && style.styleEscapeCurrent.writesNothing() &&
        style.styleEscapeTodo.writesNothing() && style.styleEscapeClose.writesNothing() &&
        style.styleEscapePostfix.writesNothing()) [[likely]] {
      return;
    }
    texts_.emplace(style, progress);
  }

  // kEscapeSlots texts, or none when no escape writes anything.
  const std::string* texts() const noexcept { return texts_ ? texts_->texts : nullptr; }

 private:
  struct Texts {
    Texts(const Style<S>& style, const Progress<S>& progress)
        : texts{style.styleEscapePrefix(progress), style.styleEscapeOpen(progress),
                style.styleEscapeDone(progress),   style.styleEscapeCurrent(progress),
                style.styleEscapeTodo(progress),   style.styleEscapeClose(progress),
                style.styleEscapePostfix(progress)} {}
    std::string texts[kEscapeSlots];
  };
  std::optional<Texts> texts_;
};

// Runs the style's labels and escapes for one render and hands the pieces
// of its line to `assemble`. Both labels are laid out in one buffer, the
// postfix first, so that nothing is written anywhere until every label and
// escape has run.
template <class S, class Assemble>
decltype(auto) withBarPieces(const Style<S>& style, const Progress<S>& progress,
                             const Timing& timing, Assemble assemble) {
  TextSink labels;
  appendText(labels, style.stylePostfix, progress, timing);
  const std::size_t postfixSize = labels.size(), postfixWidth = labels.width();
  appendText(labels, style.stylePrefix, progress, timing);
  const EscapeTexts escapes(style, progress);
  const auto* constant = std::get_if<ConstantWidth>(&style.styleWidth);
  const std::int64_t width =
      constant != nullptr ? constant->n : std::get_if<TerminalWidth>(&style.styleWidth)->n;
  const std::string_view texts = labels.view();
  return assemble(BarPieces{texts.substr(postfixSize), texts.substr(0, postfixSize),
                            labels.width() - postfixWidth, postfixWidth, style.styleOpen,
                            style.styleClose, escapes.texts(), style.styleDone, style.styleCurrent,
                            style.styleTodo, width, progress.progressDone, progress.progressTodo});
}

// Appends the line of renderProgressBar, then `ending`, to `out`, growing it
// at most once: lets a draw write the line and its ending from one buffer.
template <class S>
void renderProgressBarInto(std::string& out, const Style<S>& style, const Progress<S>& progress,
                           const Timing& timing, std::string_view ending) {
  withBarPieces(style, progress, timing,
                [&](const BarPieces& pieces) { assembleBar(out, pieces, ending); });
}

}  // namespace detail

/// The line for this progress: prefix, bar between its delimiters, postfix,
/// with the style's escapes. Calls each label and escape exactly once; an
/// exception from one of them passes through. The style is not deduced, so
/// defStyle can be passed as it is.
template <class S>
std::string renderProgressBar(const std::type_identity_t<Style<S>>& style,
                              const Progress<S>& progress, const Timing& timing) {
  return detail::withBarPieces(style, progress, timing, [](const detail::BarPieces& pieces) {
    return detail::assembledBar(pieces);
  });
}

// Compiled once into the library for the default custom type, so that a
// program's units do not each instantiate them.
namespace detail {
extern template TALLYLINE_EXPORT void renderProgressBarInto<std::monostate>(
    std::string& out, const Style<std::monostate>& style, const Progress<std::monostate>& progress,
    const Timing& timing, std::string_view ending);
}  // namespace detail
/// renderProgressBar for the default custom type, compiled into the library.
extern template TALLYLINE_EXPORT std::string renderProgressBar<std::monostate>(
    const Style<std::monostate>& style, const Progress<std::monostate>& progress,
    const Timing& timing);

}  // namespace tallyline
