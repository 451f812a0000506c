// tallyline/detail/handle_message.hpp: the message of the bar a thread is
// drawing, where the message label finds it: labels see only the progress
// and the timing, and a bar's message is neither. Internal: not part of the
// public interface.
#pragma once

#include <string_view>

#include <tallyline/detail/text_sink.hpp>
#include <tallyline/export.hpp>

namespace tallyline::detail {

// While it lives, `text` is the message of the bar this thread draws; the
// one before comes back when it goes (a label may draw another bar).
class TALLYLINE_EXPORT DrawnMessage {
 public:
  explicit DrawnMessage(std::string_view text) noexcept;
  DrawnMessage(const DrawnMessage&) = delete;
  DrawnMessage& operator=(const DrawnMessage&) = delete;
  ~DrawnMessage();

  // The message of the bar being drawn on this thread; empty outside a draw.
  static std::string_view current() noexcept;

 private:
  std::string_view previous_;
};

// Appends a message with ill-formed UTF-8 replaced by U+FFFD, as a string
// label is repaired: widths count code points.
TALLYLINE_EXPORT void appendRepairedMessage(TextSink& out, std::string_view text);

}  // namespace tallyline::detail
