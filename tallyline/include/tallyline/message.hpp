// tallyline/message.hpp: a text any thread can set on a bar, such as the file being copied, and the
// label that shows it.
//
// setMessage(bar, text) keeps the text with the bar; the message label in its style shows it at the
// bar's next draw (an update, finishing, a console's tick, or setMessage itself when the refresh
// delay has passed).
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <string>
#include <string_view>
#include <utility>

#include <tallyline/detail/handle_message.hpp>
#include <tallyline/detail/text_sink.hpp>
#include <tallyline/detail/utf8.hpp>
#include <tallyline/handle.hpp>
#include <tallyline/label.hpp>
#include <tallyline/records.hpp>

namespace tallyline {

namespace detail {

struct MessageText {
  std::string whenEmpty;  // repaired when the label was made

  template <class S>
  void appendTo(TextSink& out, const Progress<S>& /*progress*/, const Timing& /*timing*/) const {
    const std::string_view text = DrawnMessage::current();
    if (text.empty()) {
      out.append(whenEmpty);
    } else {
      appendRepairedMessage(out, text);
    }
  }
};

}  // namespace detail

/// The message of the bar being drawn (see setMessage), ill-formed UTF-8 replaced by U+FFFD;
/// `whenEmpty` while it has none, and wherever the style is rendered other than by a bar
/// (renderProgressBar, runLabel). For every custom type.
inline PolyLabel<detail::MessageText> message(std::string_view whenEmpty = {}) {
  return PolyLabel<detail::MessageText>(detail::MessageText{detail::sanitizeUtf8(whenEmpty)});
}

/// Sets the bar's message, which the message label of its style shows from the bar's next draw on;
/// an empty text clears it. Safe from any thread, and as cheap as an incProgress that does not
/// draw. Draws the line at once when it is live (not ended) and more than pbRefreshDelay seconds
/// have passed since the last render, as an update would. Throws what that draw throws (the
/// message stays as it was then), and a failure of a console's tick on this bar, as updates do.
template <class S>
void setMessage(const ProgressBar<S>& bar, std::string_view text) {
  detail::ProgressBarAccess::setMessage(bar, text);
}

}  // namespace tallyline
