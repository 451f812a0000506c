// tallyline/style.hpp: everything about how a bar looks but the progress itself.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <functional>
#include <string>
#include <variant>

#include <tallyline/label.hpp>
#include <tallyline/records.hpp>

namespace tallyline {

// Text written verbatim before a piece of the line; it takes no width, so it
// is meant for terminal control sequences. Called once per render.
template <class S = std::monostate>
using StyleEscape = std::function<std::string(const Progress<S>&)>;

// Everything about how a bar looks apart from the progress itself.
template <class S = std::monostate>
struct Style {
  std::string styleOpen;
  std::string styleClose;
  char32_t styleDone;
  char32_t styleCurrent;
  char32_t styleTodo;
  Label<S> stylePrefix;
  Label<S> stylePostfix;
  ProgressBarWidth styleWidth;
  StyleEscape<S> styleEscapeOpen;
  StyleEscape<S> styleEscapeClose;
  StyleEscape<S> styleEscapeDone;
  StyleEscape<S> styleEscapeCurrent;
  StyleEscape<S> styleEscapeTodo;
  StyleEscape<S> styleEscapePrefix;
  StyleEscape<S> styleEscapePostfix;
  OnComplete styleOnComplete;
};

}  // namespace tallyline
