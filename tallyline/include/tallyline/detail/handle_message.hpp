// tallyline/detail/handle_message.hpp: the message of the bar a thread is drawing, where the
// message label finds it.
// Internal: not part of the public interface.
//
// Labels see only the progress and the timing, and a bar's message is neither.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <tallyline/detail/text_sink.hpp>
#include <tallyline/export.hpp>

namespace tallyline::detail {

// A message text on the heap, handed over by swapping one pointer: a
// setMessage fills its thread's spare slot outside the bar's lock and, under
// it, swaps that with the bar's, keeping the old text's buffer for its next
// call. So the lock guards one word, as for progress; what a call adds is
// the copy, into a buffer that may come from another core.
class MessageSlot {
 public:
  MessageSlot() noexcept = default;
  MessageSlot(const MessageSlot&) = delete;
  MessageSlot& operator=(const MessageSlot&) = delete;
  ~MessageSlot() { delete text_; }

  std::string_view view() const noexcept {
    return text_ != nullptr ? std::string_view(*text_) : std::string_view();
  }
  void assign(std::string_view text) {
    if (text_ == nullptr) text_ = new std::string;
    text_->assign(text);
  }
  friend void swap(MessageSlot& a, MessageSlot& b) noexcept { std::swap(a.text_, b.text_); }

 private:
  std::string* text_ = nullptr;  // empty while null
};

// The calling thread's spare slot.
TALLYLINE_EXPORT MessageSlot& spareMessageSlot() noexcept;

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
