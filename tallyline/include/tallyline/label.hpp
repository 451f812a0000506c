// tallyline/label.hpp: labels, the texts shown left and right of a bar.
//
// A label is a function of the progress and timing being rendered, called
// once per render. A caller's labels must be pure, and so are the built-in
// ones except the smoothed labels, which remember their recent renders to
// show a recent pace. Labels join by concatenation, with the empty label as
// identity. `Label<S>` serves one custom type; PolyLabel, what msg and the
// built-in labels are, serves every one and converts to each `Label<S>`. One
// join and one repetition serve both.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <tallyline/detail/text_sink.hpp>
#include <tallyline/detail/utf8.hpp>
#include <tallyline/records.hpp>

namespace tallyline {

template <class S>
class Label;
template <class F>
class PolyLabel;

namespace detail {

// The text of a label that ignores progress and timing.
struct ConstantText {
  ConstantText() = default;
  explicit ConstantText(std::string t) : text(std::move(t)), width(codePointCount(text)) {}

  std::string text;
  std::size_t width = 0;  // measured once, not at every render

  [[gnu::always_inline]] void appendTo(TextSink& out) const { out.append(text, width); }
  [[gnu::always_inline]] void writeTo(TextCursor& out) const { out.put(text, width); }

  std::size_t maxLength() const noexcept { return text.size(); }
  template <class S>
  [[gnu::always_inline]] void writeTo(TextCursor& out, const Progress<S>& /*progress*/,
                                      const Timing& /*timing*/) const {
    writeTo(out);
  }
};

// A label function whose text has a bound known before it runs: it writes
// into a cursor with that much room, so a chain of them reserves once.
template <class F, class S>
concept WritesBounded = requires(const F& f, TextCursor& out, const Progress<S>& progress,
                                 const Timing& timing) {
  { f.maxLength() } -> std::same_as<std::size_t>;
  f.writeTo(out, progress, timing);
};

template <class F>
concept HasMaxLength = requires(const F& f) {
  { f.maxLength() } -> std::same_as<std::size_t>;
};

// A label function that writes its text into a sink rather than returning it.
template <class F, class S>
concept AppendsText = requires(const F& f, TextSink& out, const Progress<S>& progress,
                               const Timing& timing) {
  f.appendTo(out, progress, timing);
};

template <class T>
inline constexpr bool kIsPolyLabel = false;
template <class F>
inline constexpr bool kIsPolyLabel<PolyLabel<F>> = true;

// Strings and string literals, which become labels implicitly.
template <class T>
concept Utf8Text = std::is_convertible_v<const T&, std::string_view>;

template <class T>
concept CodePointText = std::is_convertible_v<const T&, std::u32string_view>;

// A callable of (progress, timing) giving text, that is not itself a string
// nor a label for every custom type (which writes its text in place).
template <class F, class S>
concept LabelFunctionOf =
    !Utf8Text<F> && !CodePointText<F> && !kIsPolyLabel<F> &&
    std::invocable<const F&, const Progress<S>&, const Timing&> &&
    std::convertible_to<std::invoke_result_t<const F&, const Progress<S>&, const Timing&>,
                        std::string>;

// How a label that is neither a constant nor a caller's function is held.
template <class S>
using Appender = std::function<void(TextSink&, const Progress<S>&, const Timing&)>;

// A label function without state (percentage, exact, ...): held as a plain
// function, called without std::function's indirections.
template <class S>
struct StatelessAppender {
  void (*append)(TextSink& out, const Progress<S>& progress, const Timing& timing);
};

template <class F>
concept Stateless = std::is_empty_v<F> && std::is_trivially_default_constructible_v<F>;

// The one way into both label types for the operations below.
struct LabelAccess {
  template <class S>
  static const auto& rep(const Label<S>& label) noexcept {
    return label.rep_;
  }
  template <class S, class Rep>
  static Label<S> make(Rep rep) {
    return Label<S>(std::move(rep));
  }
  template <class F>
  static const F& function(const PolyLabel<F>& label) noexcept {
    return label.f_;
  }
};

template <class L>
struct CustomOf;
template <class S>
struct CustomOf<Label<S>> {
  using type = S;
};

// f, which appends its text, as a Label<S> holds it.
template <class S, class F>
Appender<S> appenderOf(F f) {
  return [f = std::move(f)](TextSink& out, const Progress<S>& progress, const Timing& timing) {
    f.appendTo(out, progress, timing);
  };
}

// Appends the text of a label of either type. Inlined where a render calls
// it, so that a constant costs a copy and a function one call.
template <class S>
[[gnu::always_inline]] inline void appendText(TextSink& out, const Label<S>& label,
                                              const Progress<S>& progress, const Timing& timing) {
  const auto& rep = LabelAccess::rep(label);
  if (const auto* constant = std::get_if<ConstantText>(&rep)) {
    out.append(constant->text, constant->width);
  } else if (const auto* stateless = std::get_if<StatelessAppender<S>>(&rep)) {
    stateless->append(out, progress, timing);
  } else if (const auto* function = std::get_if<typename Label<S>::Function>(&rep)) {
    out.append((*function)(progress, timing));
  } else {
    std::get<Appender<S>>(rep)(out, progress, timing);
  }
}

template <class F, class S>
[[gnu::always_inline]] inline void appendText(TextSink& out, const PolyLabel<F>& label,
                                              const Progress<S>& progress, const Timing& timing) {
  label.appendTo(out, progress, timing);
}

// The text of first followed by the text of second, on the same progress and
// timing. A chain of joins flattens into the one call that runs it.
template <class A, class B>
struct Joined {
  A first;
  B second;

  template <class S>
  [[gnu::always_inline]] void appendTo(TextSink& out, const Progress<S>& progress,
                                       const Timing& timing) const {
    appendText(out, first, progress, timing);
    appendText(out, second, progress, timing);
  }

  std::size_t maxLength() const noexcept requires HasMaxLength<A> && HasMaxLength<B> {
    return first.maxLength() + second.maxLength();
  }
  template <class S>
  requires WritesBounded<A, S> && WritesBounded<B, S>
  [[gnu::always_inline]] void writeTo(TextCursor& out, const Progress<S>& progress,
                                      const Timing& timing) const {
    first.writeTo(out, progress, timing);
    second.writeTo(out, progress, timing);
  }
};

// The text of a label count times; the label itself runs once.
template <class A>
struct Repeated {
  A label;
  std::int64_t count;

  template <class S>
  void appendTo(TextSink& out, const Progress<S>& progress, const Timing& timing) const {
    TextSink once;
    appendText(once, label, progress, timing);
    out.appendCopies(once.view(), count);
  }
};

// A composition f held as a label of kind L: a Label<S> keeps it behind an
// Appender, a PolyLabel as its own type.
template <class L, class F>
auto composed(F f) {
  if constexpr (kIsPolyLabel<L>) {
    return PolyLabel<F>(std::move(f));
  } else {
    using S = typename CustomOf<L>::type;
    return LabelAccess::make<S>(appenderOf<S>(std::move(f)));
  }
}

template <class L, class R>
auto join(L a, R b) {
  if constexpr (std::is_same_v<L, PolyLabel<ConstantText>> &&
                std::is_same_v<R, PolyLabel<ConstantText>>) {
    return L(ConstantText{LabelAccess::function(a).text + LabelAccess::function(b).text});
  } else if constexpr (kIsPolyLabel<L>) {
    return composed<L>(Joined<L, R>{std::move(a), std::move(b)});
  } else {
    // Two constant texts join once, here, rather than at every render.
    using S = typename CustomOf<L>::type;
    const auto* ca = std::get_if<ConstantText>(&LabelAccess::rep(a));
    const auto* cb = std::get_if<ConstantText>(&LabelAccess::rep(b));
    if (ca != nullptr && cb != nullptr)
      return LabelAccess::make<S>(ConstantText{ca->text + cb->text});
    return composed<L>(Joined<L, R>{std::move(a), std::move(b)});
  }
}

// Fails a repetition count below one before any label is built.
inline void checkRepeatCount(std::int64_t count) {
  if (count < 1) {
    throw std::invalid_argument("tallyline: a label must be repeated at least once, got count " +
                                std::to_string(count));
  }
}

template <class L>
auto repeat(L label, std::int64_t count) {
  checkRepeatCount(count);
  return composed<L>(Repeated<L>{std::move(label), count});
}

}  // namespace detail

/// A label over the custom type S. Built from a function of (progress,
/// timing), implicitly from a string (ill-formed UTF-8 becomes U+FFFD), or
/// empty by default.
template <class S = std::monostate>
class Label {
 public:
  /// The function a label holds.
  using Function = std::function<std::string(const Progress<S>&, const Timing&)>;

  /// The empty label: its text is always empty.
  Label() = default;

  /// A label computed by f on every render; f must be pure.
  template <detail::LabelFunctionOf<S> F>
  Label(F f) : rep_(Function(std::move(f))) {  // NOLINT(google-explicit-constructor)
    if (!std::get<Function>(rep_)) {
      throw std::invalid_argument("tallyline: a label needs a function, got an empty one");
    }
  }

  /// A constant text, converted once: ill-formed UTF-8 and encoded surrogates become U+FFFD.
  template <detail::Utf8Text T>
  Label(const T& text)  // NOLINT(google-explicit-constructor)
      : rep_(detail::ConstantText{detail::sanitizeUtf8(std::string_view(text))}) {}

  /// A constant text of code points; surrogates and values above U+10FFFF become U+FFFD.
  template <detail::CodePointText T>
  Label(const T& text)  // NOLINT(google-explicit-constructor)
      : rep_(detail::ConstantText{detail::encodeUtf8(std::u32string_view(text))}) {}

  /// A label for every custom type, as this one's; constants stay constants.
  template <class F>
  Label(PolyLabel<F> label)  // NOLINT(google-explicit-constructor)
      : rep_(fromPoly(std::move(label))) {}

  /// The text of a followed by the text of b, both on the same progress and timing.
  friend Label operator+(Label a, Label b) { return detail::join(std::move(a), std::move(b)); }

 private:
  friend struct detail::LabelAccess;

  using Rep = std::variant<detail::ConstantText, Function, detail::Appender<S>,
                           detail::StatelessAppender<S>>;

  explicit Label(detail::ConstantText text) : rep_(std::move(text)) {}
  explicit Label(detail::Appender<S> appender) : rep_(std::move(appender)) {}

  template <class F>
  static Rep fromPoly(PolyLabel<F> label) {
    if constexpr (std::is_same_v<F, detail::ConstantText>) {
      return std::move(label.f_);
    } else if constexpr (detail::Stateless<F>) {
      return detail::StatelessAppender<S>{
          [](detail::TextSink& out, const Progress<S>& progress, const Timing& timing) {
            PolyLabel<F>(F{}).appendTo(out, progress, timing);
          }};
    } else {
      return detail::appenderOf<S>(std::move(label));
    }
  }

  // A constant text needs no call at all: the renderer reads it in place.
  Rep rep_;
};

/// A label for every custom type at once: F is called with a `Progress<S>` of
/// any S. Converts implicitly to each `Label<S>`, so the built-in labels and
/// msg need no type argument.
template <class F>
class PolyLabel {
 public:
  /// The label computed by f, which must accept a `Progress<S>` of every S used.
  constexpr explicit PolyLabel(F f) : f_(std::move(f)) {}

  /// The label's text for one progress and timing.
  template <class S>
  std::string operator()(const Progress<S>& progress, const Timing& timing) const {
    if constexpr (detail::WritesBounded<F, S> || detail::AppendsText<F, S>) {
      detail::TextSink out;
      appendTo(out, progress, timing);
      return std::string(out.view());
    } else {
      return f_(progress, timing);
    }
  }

  /// Appends the label's text for one progress and timing to out.
  template <class S>
  [[gnu::always_inline]] void appendTo(detail::TextSink& out, const Progress<S>& progress,
                                       const Timing& timing) const {
    if constexpr (detail::WritesBounded<F, S>) {
      const std::size_t room = f_.maxLength();
      if constexpr (detail::AppendsText<F, S>) {
        // A chain whose bound passes the buffer's spare room writes piece by
        // piece, each within its own bound, rather than grow for room it may
        // not use.
        if (room > out.spare()) [[unlikely]] {
          f_.appendTo(out, progress, timing);
          return;
        }
      }
      detail::TextCursor cursor(out, room);
      f_.writeTo(cursor, progress, timing);
      cursor.finish();
    } else if constexpr (detail::AppendsText<F, S>) {
      f_.appendTo(out, progress, timing);
    } else {
      out.append(f_(progress, timing));
    }
  }

  /// The most bytes the label's text takes, for a label whose text has a bound.
  std::size_t maxLength() const noexcept requires detail::HasMaxLength<F> { return f_.maxLength(); }

  /// Writes the label's text into out, which has room for maxLength bytes.
  template <class S>
  requires detail::WritesBounded<F, S>
  [[gnu::always_inline]] void writeTo(detail::TextCursor& out, const Progress<S>& progress,
                                      const Timing& timing) const {
    f_.writeTo(out, progress, timing);
  }

 private:
  template <class>
  friend class Label;
  friend struct detail::LabelAccess;

  F f_;
};

namespace detail {

// A constant text for every custom type, repaired as a string label is.
inline PolyLabel<ConstantText> repairedText(std::string_view text) {
  return PolyLabel<ConstantText>(ConstantText{sanitizeUtf8(text)});
}

}  // namespace detail

/// Applies a label: its text for this progress and timing.
template <class S>
std::string runLabel(const std::type_identity_t<Label<S>>& label, const Progress<S>& progress,
                     const Timing& timing) {
  const auto& rep = detail::LabelAccess::rep(label);
  if (const auto* function = std::get_if<typename Label<S>::Function>(&rep)) {
    return (*function)(progress, timing);
  }
  detail::TextSink out;
  detail::appendText(out, label, progress, timing);
  return std::string(out.view());
}

/// Concatenation of two labels for every custom type.
template <class F, class G>
auto operator+(PolyLabel<F> a, PolyLabel<G> b) {
  return detail::join(std::move(a), std::move(b));
}

/// A plain string after a label for every custom type.
template <class F, detail::Utf8Text T>
auto operator+(PolyLabel<F> a, const T& text) {
  return std::move(a) + detail::repairedText(text);
}

/// A plain string before a label for every custom type.
template <detail::Utf8Text T, class F>
auto operator+(const T& text, PolyLabel<F> b) {
  return detail::repairedText(text) + std::move(b);
}

/// The labels' texts in order, joined as a + (b + (c + ...)); no labels give
/// the empty label.
template <class S>
Label<S> concatLabels(std::vector<Label<S>> labels) {
  if (labels.empty()) return Label<S>{};
  Label<S> joined = std::move(labels.back());
  labels.pop_back();
  while (!labels.empty()) {
    joined = std::move(labels.back()) + std::move(joined);
    labels.pop_back();
  }
  return joined;
}

/// The text of label repeated count times; throws std::invalid_argument when count < 1.
template <class S>
Label<S> repeatLabel(Label<S> label, std::int64_t count) {
  return detail::repeat(std::move(label), count);
}

/// The text of label repeated count times, as a label for every custom type; throws
/// std::invalid_argument when count < 1.
template <class F>
auto repeatLabel(PolyLabel<F> label, std::int64_t count) {
  return detail::repeat(std::move(label), count);
}

/// A label whose text is always text, byte for byte (no UTF-8 repair).
inline PolyLabel<detail::ConstantText> msg(std::string text) {
  return PolyLabel<detail::ConstantText>(detail::ConstantText{std::move(text)});
}

}  // namespace tallyline
