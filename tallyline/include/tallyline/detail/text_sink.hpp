// tallyline/detail/text_sink.hpp: the buffer labels write their texts into.
// Internal: not part of the public interface.
//
// Label texts are short, so the buffer holds them in place and goes to the
// heap only beyond that: a render lays out both labels in one of these at no
// allocation of its own. It is a plain pointer, size and capacity, so that an
// append is a bounds check and a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include <tallyline/detail/short_copy.hpp>
#include <tallyline/detail/utf8.hpp>

namespace tallyline::detail {

class TextCursor;

class TextSink {
 public:
  TextSink() noexcept : data_(local_) {}
  ~TextSink() {
    if (data_ != local_) delete[] data_;
  }
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  void append(std::string_view text) { append(text, codePointCount(text)); }

  // text, which the caller has measured as `width` code points (a constant
  // measured once, digits): the line is laid out from these widths, without
  // reading back bytes just written.
  [[gnu::always_inline]] void append(std::string_view text, std::size_t width) {
    width_ += width;
    if (text.size() > capacity_ - size_) grow(text.size());
    copyShort(data_ + size_, text);
    size_ += text.size();
  }

  // text of one-byte characters only.
  void appendAscii(std::string_view text) { append(text, text.size()); }

  // Room for `more` bytes at the end of the text, for a label to format its
  // one-byte characters straight into (then commitAscii): bytes written in
  // place are not read back and copied, which would wait for the stores.
  [[gnu::always_inline]] char* reserve(std::size_t more) {
    if (more > capacity_ - size_) grow(more);
    return data_ + size_;
  }

  // Keeps the bytes written since reserve, up to end.
  [[gnu::always_inline]] void commitAscii(const char* end) noexcept {
    const auto written = static_cast<std::size_t>(end - (data_ + size_));
    size_ += written;
    width_ += written;
  }

  // text count times, count >= 1. An empty text is done at once whatever the
  // count; one too long for a string is a length error before any copy.
  void appendCopies(std::string_view text, std::int64_t count) {
    if (text.empty()) return;
    if (static_cast<std::uint64_t>(count) > std::string().max_size() / text.size()) {
      throw std::length_error("tallyline: a repeated label's text is too long for a string");
    }
    const std::size_t width = codePointCount(text);
    for (std::int64_t i = 0; i < count; ++i) append(text, width);
  }

  std::string_view view() const noexcept { return {data_, size_}; }

  // The bytes that fit without growing.
  std::size_t spare() const noexcept { return capacity_ - size_; }

  // The bytes and the code points of the text so far.
  std::size_t size() const noexcept { return size_; }
  std::size_t width() const noexcept { return width_; }

 private:
  friend class TextCursor;

  static constexpr std::size_t kInline = 256;

  // Out of line, so that the usual append stays small enough to inline. The
  // texts exist, so size_ + more cannot overflow.
  [[gnu::noinline]] void grow(std::size_t more) {
    const std::size_t needed = size_ + more;
    const std::size_t capacity = needed > 2 * capacity_ ? needed : 2 * capacity_;
    char* const data = new char[capacity];
    std::memcpy(data, data_, size_);
    if (data_ != local_) delete[] data_;
    data_ = data;
    capacity_ = capacity;
  }

  char* data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kInline;
  std::size_t width_ = 0;
  char local_[kInline];
};

// A run of pieces written into room reserved once, for a chain of labels
// whose texts have a bound: the end and the width stay in registers and
// reach the sink once, not after every piece. A piece's unbounded rare path
// writes through viaSink, and the run goes on after it.
class TextCursor {
 public:
  [[gnu::always_inline]] TextCursor(TextSink& sink, std::size_t room)
      : sink_(sink), room_(room), at_(sink.reserve(room)) {}
  TextCursor(const TextCursor&) = delete;
  TextCursor& operator=(const TextCursor&) = delete;

  // text, measured by the caller as `width` code points.
  [[gnu::always_inline]] void put(std::string_view text, std::size_t width) noexcept {
    copyShort(at_, text);
    at_ += text.size();
    width_ += width;
  }

  // Where a piece formats its one-byte characters in place, then putAscii
  // of their end.
  char* at() const noexcept { return at_; }
  [[gnu::always_inline]] void putAscii(char* end) noexcept {
    width_ += static_cast<std::size_t>(end - at_);
    at_ = end;
  }

  // write(sink) with the run's text so far in the sink; the rest of the run
  // has the whole room again.
  template <class F>
  void viaSink(F&& write) {
    finish();
    width_ = 0;
    write(sink_);
    at_ = sink_.reserve(room_);
  }

  // Hands the run's text to the sink.
  [[gnu::always_inline]] void finish() noexcept {
    sink_.size_ = static_cast<std::size_t>(at_ - sink_.data_);
    sink_.width_ += width_;
  }

 private:
  TextSink& sink_;
  std::size_t room_;
  char* at_;
  std::size_t width_ = 0;
};

}  // namespace tallyline::detail
