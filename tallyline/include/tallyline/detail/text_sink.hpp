// tallyline/detail/text_sink.hpp: the buffer a label writes its text into.
//
// Label texts are short, so the buffer holds them in place and goes to the
// heap only beyond that: composed and built-in labels then cost no
// allocation of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <tallyline/detail/short_copy.hpp>
#include <tallyline/detail/utf8.hpp>

namespace tallyline::detail {

class TextSink {
 public:
  TextSink() noexcept {}  // NOLINT(modernize-use-equals-default): local_ stays unwritten
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  void append(std::string_view text) { append(text, codePointCount(text)); }

  // text, which the caller has measured as `width` code points (a constant
  // measured once, digits): the line is laid out from these widths, without
  // reading back bytes just written.
  [[gnu::always_inline]] void append(std::string_view text, std::size_t width) {
    width_ += width;
    if (heap_.empty() && text.size() <= kInline - size_) {
      copyShort(local_ + size_, text);
      size_ += text.size();
      return;
    }
    appendOnHeap(text);
  }

  // text of one-byte characters only.
  void appendAscii(std::string_view text) { append(text, text.size()); }

  // text count times, count >= 1. An empty text is done at once whatever the
  // count; one too long for a string is a length error before any copy.
  void appendCopies(std::string_view text, std::int64_t count) {
    if (text.empty()) return;
    if (static_cast<std::uint64_t>(count) > heap_.max_size() / text.size()) {
      throw std::length_error("tallyline: a repeated label's text is too long for a string");
    }
    const std::size_t width = codePointCount(text);
    for (std::int64_t i = 0; i < count; ++i) append(text, width);
  }

  std::string_view view() const noexcept {
    return heap_.empty() ? std::string_view(local_, size_) : std::string_view(heap_);
  }

  // The code points of the text so far.
  std::size_t width() const noexcept { return width_; }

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
  std::size_t width_ = 0;
  std::string heap_;  // the whole text, once it has outgrown local_
  char local_[kInline];
};

}  // namespace tallyline::detail
