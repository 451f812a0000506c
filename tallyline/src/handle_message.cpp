// The message of the bar a thread is drawing.
#include <tallyline/detail/handle_message.hpp>

#include <algorithm>

#include <tallyline/detail/utf8.hpp>

namespace tallyline::detail {
namespace {

// Constant-initialised and trivially destroyed: no guard on each access.
thread_local std::string_view drawn;

}  // namespace

DrawnMessage::DrawnMessage(std::string_view text) noexcept : previous_(drawn) { drawn = text; }

DrawnMessage::~DrawnMessage() { drawn = previous_; }

std::string_view DrawnMessage::current() noexcept { return drawn; }

MessageSlot& spareMessageSlot() noexcept {
  static thread_local MessageSlot spare;
  return spare;
}

void appendRepairedMessage(TextSink& out, std::string_view text) {
  // ASCII, as most messages are, needs no repair and no copy.
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out.append(text);
    return;
  }
  out.append(sanitizeUtf8(text));
}

}  // namespace tallyline::detail
