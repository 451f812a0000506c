// tallyline: labels, the texts shown left and right of the bar. A label is a
// pure function of the progress and timing being rendered; labels combine by
// concatenation, with the empty label as identity.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <tallyline/detail/short_copy.hpp>
#include <tallyline/detail/utf8.hpp>
#include <tallyline/records.hpp>

namespace tallyline {

template <class F>
class PolyLabel;

namespace detail {

// A label's text as it is written, piece by piece: in place while it is as
// short as label texts are, on the heap beyond, so that composed labels and
// the built-in ones cost no allocation of their own.
class TextSink {
 public:
  TextSink() noexcept {}  // NOLINT(modernize-use-equals-default): local_ stays unwritten
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  void append(std::string_view text) {
    if (heap_.empty() && text.size() <= kInline - size_) {
      copyShort(local_ + size_, text);
      size_ += text.size();
      return;
    }
    appendOnHeap(text);
  }

  std::string_view view() const noexcept {
    return heap_.empty() ? std::string_view(local_, size_) : std::string_view(heap_);
  }

 private:
  static constexpr std::size_t kInline = 200;

  // Out of line, so that the usual append stays small enough to inline.
  [[gnu::noinline]] void appendOnHeap(std::string_view text) {
    if (heap_.empty()) {
      heap_.reserve(2 * (size_ + text.size()));
      heap_.assign(local_, size_);
    }
    heap_ += text;
    size_ = heap_.size();
  }

  std::size_t size_ = 0;
  std::string heap_;  // the whole text, once it has outgrown local_
  char local_[kInline];
};

// The text of a label that ignores progress and timing.
struct ConstantText {
  std::string text;

  template <class S>
  std::string operator()(const Progress<S>& /*progress*/, const Timing& /*timing*/) const {
    return text;
  }

  template <class S>
  void appendTo(TextSink& out, const Progress<S>& /*progress*/, const Timing& /*timing*/) const {
    out.append(text);
  }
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

// Fails a repetition count below one before any label is built.
inline void checkRepeatCount(std::int64_t count) {
  if (count < 1) {
    throw std::invalid_argument("tallyline: a label must be repeated at least once, got count " +
                                std::to_string(count));
  }
}

// text count times; count >= 1. A text too long for a string is a length
// error up front, and an empty one is done at once whatever the count.
inline std::string repeatText(const std::string& text, std::int64_t count) {
  std::string out;
  if (text.empty()) return out;
  if (static_cast<std::uint64_t>(count) > out.max_size() / text.size()) {
    throw std::length_error("tallyline: a repeated label's text is too long for a string");
  }
  out.reserve(text.size() * static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) out += text;
  return out;
}

}  // namespace detail

template <class S>
class Label;

namespace detail {
template <class S>
class LabelText;

// How a composed or built-in label is held: it appends its text to a sink.
template <class S>
using Appender = std::function<void(TextSink&, const Progress<S>&, const Timing&)>;
}  // namespace detail

// A label over the custom type S. Built from a function of (progress,
// timing), implicitly from a string (ill-formed UTF-8 becomes U+FFFD), or
// empty by default.
template <class S = std::monostate>
class Label {
 public:
  // The function a label holds.
  using Function = std::function<std::string(const Progress<S>&, const Timing&)>;

  // The empty label: its text is always empty.
  Label() = default;

  // A label computed by f on every render; f must be pure.
  template <detail::LabelFunctionOf<S> F>
  Label(F f) : rep_(Function(std::move(f))) {  // NOLINT(google-explicit-constructor)
    if (!std::get<Function>(rep_)) {
      throw std::invalid_argument("tallyline: a label needs a function, got an empty one");
    }
  }

  // A constant text, converted once: ill-formed UTF-8 and encoded surrogates become U+FFFD.
  template <detail::Utf8Text T>
  Label(const T& text)  // NOLINT(google-explicit-constructor)
      : rep_(detail::ConstantText{detail::sanitizeUtf8(std::string_view(text))}) {}

  // A constant text of code points; surrogates and values above U+10FFFF become U+FFFD.
  template <detail::CodePointText T>
  Label(const T& text)  // NOLINT(google-explicit-constructor)
      : rep_(detail::ConstantText{detail::encodeUtf8(std::u32string_view(text))}) {}

  // msg and the other constant labels for every S stay constant texts.
  Label(const PolyLabel<detail::ConstantText>& text);  // NOLINT(google-explicit-constructor)

  // The built-in labels and their compositions, which write their texts in place.
  template <class F>
  Label(PolyLabel<F> label);  // NOLINT(google-explicit-constructor)

  // The text of a followed by the text of b, both on the same progress and
  // timing; two constant texts join once, here.
  friend Label operator+(Label a, Label b) {
    const auto* ca = std::get_if<detail::ConstantText>(&a.rep_);
    const auto* cb = std::get_if<detail::ConstantText>(&b.rep_);
    if (ca != nullptr && cb != nullptr) return Label(detail::ConstantText{ca->text + cb->text});
    return Label(detail::Appender<S>(
        [a = std::move(a), b = std::move(b)](detail::TextSink& out, const Progress<S>& progress,
                                             const Timing& timing) {
          detail::LabelText<S>::append(out, a, progress, timing);
          detail::LabelText<S>::append(out, b, progress, timing);
        }));
  }

  // The label's text for one progress and timing.
  template <class T>
  friend std::string runLabel(const std::type_identity_t<Label<T>>& label,
                              const Progress<T>& progress, const Timing& timing);

 private:
  friend class detail::LabelText<S>;

  explicit Label(detail::ConstantText text) : rep_(std::move(text)) {}
  explicit Label(detail::Appender<S> appender) : rep_(std::move(appender)) {}

  template <class T>
  friend Label<T> concatLabels(std::vector<Label<T>> labels);

  // A constant text needs no call at all: the renderer reads it in place.
  std::variant<detail::ConstantText, Function, detail::Appender<S>> rep_;
};

namespace detail {

// A label's text as the renderer reads it: a constant text in place, a
// function's result or an appended text held here (built in place, never
// copied).
template <class S>
class LabelText {
 public:
  LabelText(const Label<S>& label, const Progress<S>& progress, const Timing& timing) {
    if (const auto* constant = std::get_if<ConstantText>(&label.rep_)) {
      view_ = constant->text;
    } else if (const auto* function = std::get_if<typename Label<S>::Function>(&label.rep_)) {
      result_ = (*function)(progress, timing);
      owned_ = true;
      view_ = result_;
    } else {
      std::get<Appender<S>>(label.rep_)(sink_, progress, timing);
      view_ = sink_.view();
    }
  }
  LabelText(const LabelText&) = delete;
  LabelText& operator=(const LabelText&) = delete;

  std::string_view view() const noexcept { return view_; }

  // The text as a string of its own.
  std::string take() && { return owned_ ? std::move(result_) : std::string(view_); }

  // Appends the text of label to out.
  static void append(TextSink& out, const Label<S>& label, const Progress<S>& progress,
                     const Timing& timing) {
    if (const auto* constant = std::get_if<ConstantText>(&label.rep_)) {
      out.append(constant->text);
    } else if (const auto* function = std::get_if<typename Label<S>::Function>(&label.rep_)) {
      out.append((*function)(progress, timing));
    } else {
      std::get<Appender<S>>(label.rep_)(out, progress, timing);
    }
  }

 private:
  std::string_view view_;
  std::string result_;
  bool owned_ = false;
  TextSink sink_;
};

}  // namespace detail

// Applies a label: its text for this progress and timing.
template <class S>
std::string runLabel(const std::type_identity_t<Label<S>>& label, const Progress<S>& progress,
                     const Timing& timing) {
  return detail::LabelText<S>(label, progress, timing).take();
}

// The labels' texts in order; no labels give the empty label.
template <class S>
Label<S> concatLabels(std::vector<Label<S>> labels) {
  return Label<S>(detail::Appender<S>([labels = std::move(labels)](detail::TextSink& out,
                                                                   const Progress<S>& progress,
                                                                   const Timing& timing) {
    for (const Label<S>& label : labels) detail::LabelText<S>::append(out, label, progress, timing);
  }));
}

// The text of label repeated count times; throws std::invalid_argument when count < 1.
template <class S>
Label<S> repeatLabel(Label<S> label, std::int64_t count) {
  detail::checkRepeatCount(count);
  return Label<S>(
      [label = std::move(label), count](const Progress<S>& progress, const Timing& timing) {
        return detail::repeatText(runLabel(label, progress, timing), count);
      });
}

// A label for every custom type at once: F is called with a Progress<S> of
// any S. Converts implicitly to each Label<S>, so the built-in labels and
// msg need no type argument.
template <class F>
class PolyLabel {
 public:
  // The label computed by f, which must accept a Progress<S> of every S used.
  constexpr explicit PolyLabel(F f) : f_(std::move(f)) {}

  // The label's text for one progress and timing.
  template <class S>
  std::string operator()(const Progress<S>& progress, const Timing& timing) const {
    if constexpr (detail::AppendsText<F, S>) {
      detail::TextSink out;
      f_.appendTo(out, progress, timing);
      return std::string(out.view());
    } else {
      return f_(progress, timing);
    }
  }

  // Appends the label's text for one progress and timing to out.
  template <class S>
  void appendTo(detail::TextSink& out, const Progress<S>& progress, const Timing& timing) const {
    if constexpr (detail::AppendsText<F, S>) {
      f_.appendTo(out, progress, timing);
    } else {
      out.append(f_(progress, timing));
    }
  }

 private:
  template <class>
  friend class Label;

  F f_;
};

template <class S>
Label<S>::Label(const PolyLabel<detail::ConstantText>& text) : rep_(text.f_) {}

template <class S>
template <class F>
Label<S>::Label(PolyLabel<F> label)
    : rep_(detail::Appender<S>([label = std::move(label)](detail::TextSink& out,
                                                          const Progress<S>& progress,
                                                          const Timing& timing) {
        label.appendTo(out, progress, timing);
      })) {}

namespace detail {

// The text of first followed by the text of second, written in place.
template <class F, class G>
struct JoinedText {
  PolyLabel<F> first;
  PolyLabel<G> second;

  template <class S>
  void appendTo(TextSink& out, const Progress<S>& progress, const Timing& timing) const {
    first.appendTo(out, progress, timing);
    second.appendTo(out, progress, timing);
  }
};

}  // namespace detail

// Concatenation of two labels for every custom type.
template <class F, class G>
auto operator+(PolyLabel<F> a, PolyLabel<G> b) {
  return PolyLabel<detail::JoinedText<F, G>>(detail::JoinedText<F, G>{std::move(a), std::move(b)});
}

// Two constant texts join once, when the label is built.
inline PolyLabel<detail::ConstantText> operator+(const PolyLabel<detail::ConstantText>& a,
                                                 const PolyLabel<detail::ConstantText>& b) {
  const Progress<> any{0, 0, {}};
  return PolyLabel<detail::ConstantText>(detail::ConstantText{a(any, Timing{}) + b(any, Timing{})});
}

// A plain string joined to a label for every custom type, repaired as a
// string label is.
template <class F, class T>
requires std::is_convertible_v<const T&, std::string_view>
auto operator+(PolyLabel<F> a, const T& text) {
  return std::move(a) + PolyLabel<detail::ConstantText>(
                            detail::ConstantText{detail::sanitizeUtf8(std::string_view(text))});
}

template <class T, class F>
requires std::is_convertible_v<const T&, std::string_view>
auto operator+(const T& text, PolyLabel<F> b) {
  return PolyLabel<detail::ConstantText>(
             detail::ConstantText{detail::sanitizeUtf8(std::string_view(text))}) +
         std::move(b);
}

// Repetition of a label for every custom type; throws std::invalid_argument when count < 1.
template <class F>
auto repeatLabel(PolyLabel<F> label, std::int64_t count) {
  detail::checkRepeatCount(count);
  auto repeated = [label = std::move(label), count](const auto& progress, const Timing& timing) {
    return detail::repeatText(label(progress, timing), count);
  };
  return PolyLabel<decltype(repeated)>(std::move(repeated));
}

// A label whose text is always text, byte for byte (no UTF-8 repair).
inline PolyLabel<detail::ConstantText> msg(std::string text) {
  return PolyLabel<detail::ConstantText>(detail::ConstantText{std::move(text)});
}

}  // namespace tallyline
