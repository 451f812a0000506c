// tallyline/style.hpp: everything about how a bar looks but the progress itself.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <functional>
#include <string>
#include <variant>

#include <tallyline/label.hpp>
#include <tallyline/records.hpp>

namespace tallyline {

/// Text written verbatim before a piece of the line; it takes no width, so it
/// is meant for terminal control sequences. Called once per render.
template <class S = std::monostate>
using StyleEscape = std::function<std::string(const Progress<S>&)>;

/// Everything about how a bar looks apart from the progress itself.
template <class S = std::monostate>
struct Style {
  std::string styleOpen;              ///< Written immediately before the bar.
  std::string styleClose;             ///< Written immediately after the bar.
  char32_t styleDone;                 ///< Fills the completed part of the bar.
  char32_t styleCurrent;              ///< The one character at the head of the completed part.
  char32_t styleTodo;                 ///< Fills the remaining part of the bar.
  Label<S> stylePrefix;               ///< The text left of the bar.
  Label<S> stylePostfix;              ///< The text right of the bar.
  ProgressBarWidth styleWidth;        ///< The width of the whole line.
  StyleEscape<S> styleEscapeOpen;     ///< Written before styleOpen.
  StyleEscape<S> styleEscapeClose;    ///< Written before styleClose.
  StyleEscape<S> styleEscapeDone;     ///< Written before the completed part, even an empty one.
  StyleEscape<S> styleEscapeCurrent;  ///< Written before the head, even where there is none.
  StyleEscape<S> styleEscapeTodo;     ///< Written before the remaining part, even an empty one.
  StyleEscape<S> styleEscapePrefix;   ///< Written first, before the prefix.
  StyleEscape<S> styleEscapePostfix;  ///< Written after styleClose, before the space and postfix.
  OnComplete styleOnComplete;         ///< How a bar's line ends once its progress is complete.
};

}  // namespace tallyline
