// tallyline/default_style.hpp: defStyle, the style most bars start from.
//
// "[===>....]" with the percentage on the right, no escapes, terminal wide
// (50 columns when unknown), a newline once complete.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <string>
#include <variant>

#include <tallyline/builtin_labels.hpp>
#include <tallyline/export.hpp>
#include <tallyline/label.hpp>
#include <tallyline/records.hpp>
#include <tallyline/style.hpp>

namespace tallyline {

namespace detail {

// defStyle as a Style<S>.
template <class S>
Style<S> defaultStyleOf();

// The default style for every custom type: converts to each Style<S>. It
// cannot be copied as itself, so `auto s = defStyle;` does not compile;
// write `Style<S> s = defStyle;` and modify the copy.
struct DefaultStyle {
  constexpr DefaultStyle() noexcept = default;
  DefaultStyle(const DefaultStyle&) = delete;
  DefaultStyle& operator=(const DefaultStyle&) = delete;

  template <class S>
  operator Style<S>() const {  // NOLINT(google-explicit-constructor): defStyle is any Style<S>
    return defaultStyleOf<S>();
  }
};

template <class S>
Style<S> defaultStyleOf() {
  return Style<S>{.styleOpen = "[",
                  .styleClose = "]",
                  .styleDone = U'=',
                  .styleCurrent = U'>',
                  .styleTodo = U'.',
                  .stylePrefix = Label<S>{},
                  .stylePostfix = percentage,
                  .styleWidth = TerminalWidth{50},
                  .styleEscapeOpen = {},  // the seven write nothing
                  .styleEscapeClose = {},
                  .styleEscapeDone = {},
                  .styleEscapeCurrent = {},
                  .styleEscapeTodo = {},
                  .styleEscapePrefix = {},
                  .styleEscapePostfix = {},
                  .styleOnComplete = OnComplete::WriteNewline};
}

// Compiled once into the library for the default custom type.
extern template TALLYLINE_EXPORT Style<std::monostate> defaultStyleOf<std::monostate>();

}  // namespace detail

/// The default style; `Style<S> s = defStyle;` for any S.
inline constexpr detail::DefaultStyle defStyle{};

}  // namespace tallyline
