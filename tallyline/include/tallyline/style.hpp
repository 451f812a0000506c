// tallyline/style.hpp: everything about how a bar looks but the progress itself.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include <tallyline/label.hpp>
#include <tallyline/records.hpp>

namespace tallyline {

/// Text written verbatim before a piece of the line; it takes no width, so it
/// is meant for terminal control sequences. Holds any function of the
/// progress giving text, called once per render; a default-constructed one
/// writes nothing, and a render, knowing that, does not run it.
template <class S = std::monostate>
class StyleEscape {
 public:
  /// The escape that writes nothing, as defStyle's do.
  StyleEscape() noexcept = default;

  /// f(progress) before its piece at every render; an empty std::function
  /// writes nothing.
  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, StyleEscape> &&
           std::is_invocable_r_v<std::string, const F&, const Progress<S>&>)
      StyleEscape(F f)  // NOLINT(google-explicit-constructor): any function is an escape
      : f_(std::move(f)) {}

  /// The text written for this progress.
  std::string operator()(const Progress<S>& progress) const {
    return f_ ? f_(progress) : std::string();
  }

  /// Whether this is the escape that writes nothing.
  bool writesNothing() const noexcept { return !f_; }

 private:
  std::function<std::string(const Progress<S>&)> f_;
};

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
