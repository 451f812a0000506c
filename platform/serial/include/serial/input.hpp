// serial::Input: the incremental reader's input state.
//
// The input is a window onto the current chunk plus the chunks handed in but
// not reached yet, and whether more may still come. Reader actions read from
// the window directly; when it holds too few bytes they await `demandInput`,
// which suspends the whole read until the driver has been fed enough, joining
// just the bytes needed into one contiguous block.
#pragma once

#include <algorithm>
#include <coroutine>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>

#include <serial/bytes.hpp>
#include <serial/failure.hpp>

namespace serial {

// The reader's input: read through `available`, `cursor`, `advance` and `take`,
// wait for more with `co_await in.demandInput(n)`.
class Input {
 public:
  explicit Input(Bytes first) { setWindow(std::move(first)); }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Unread bytes in the window.
  std::size_t available() const noexcept { return static_cast<std::size_t>(end_ - pos_); }
  // The first unread byte of the window.
  const std::byte* cursor() const noexcept { return pos_; }
  // Consumes `n` bytes of the window. Precondition: n <= available().
  void advance(std::size_t n) noexcept { pos_ += n; }
  // Consumes `n` bytes of the window as a slice sharing its block, without a
  // copy. Precondition: n <= available().
  Bytes take(std::size_t n) {
    Bytes run = window_.slice(static_cast<std::size_t>(pos_ - window_.data()), n);
    pos_ += n;
    return run;
  }
  // Moves the cursor back to `position`, an earlier cursor() of this window.
  void rewind(const std::byte* position) noexcept { pos_ = position; }

  // Awaitable: resumes once the window holds at least `n` bytes; fails with
  // "too few bytes" under "demandInput" when the input ends first.
  auto demandInput(std::size_t n) noexcept {
    struct Demand {
      Input& in;
      std::size_t n;
      bool await_ready() { return in.gather(n) || !in.more_; }
      void await_suspend(std::coroutine_handle<> reader) noexcept {
        in.waiting_ = reader;
        in.wanted_ = n;
      }
      void await_resume() {
        if (!in.gather(n)) throw ReadFailure("too few bytes", {"demandInput"});
      }
    };
    return Demand{*this, n};
  }

 private:
  template <class T, class R>
  friend class Machine;

  void setWindow(Bytes chunk) {
    window_ = std::move(chunk);
    pos_ = window_.data();
    end_ = pos_ + window_.size();
  }

  // Makes the window hold at least `n` bytes if the input handed in so far
  // has them: adopts the next chunk when the window is spent and the chunk is
  // big enough, otherwise joins exactly the bytes needed into a new block.
  bool gather(std::size_t n) {
    const std::size_t have = available();
    if (have >= n) return true;
    if (have + queuedBytes_ < n) return false;
    if (have == 0 && queued_.front().size() >= n) {
      setWindow(popQueued());
      return true;
    }
    std::shared_ptr<std::byte[]> block(new std::byte[n]);
    if (have > 0) std::memcpy(block.get(), pos_, have);
    std::size_t filled = have;
    while (filled < n) {
      Bytes& next = queued_.front();
      const std::size_t part = std::min(next.size(), n - filled);
      std::memcpy(block.get() + filled, next.data(), part);
      filled += part;
      if (part == next.size()) {
        popQueued();
      } else {
        next = next.slice(part, next.size() - part);
        queuedBytes_ -= part;
      }
    }
    const std::byte* data = block.get();
    setWindow(Bytes(std::move(block), data, n));
    return true;
  }

  Bytes popQueued() {
    Bytes front = std::move(queued_.front());
    queued_.pop_front();
    queuedBytes_ -= front.size();
    return front;
  }

  // Called by the driver with the next chunk; an empty chunk ends the input.
  void feed(Bytes chunk) {
    if (chunk.empty()) {
      more_ = false;
      return;
    }
    queuedBytes_ += chunk.size();
    queued_.push_back(std::move(chunk));
  }

  // Whether the suspended read can go on: its demand is met or input ended.
  bool canResume() { return !more_ || gather(wanted_); }

  // The unread input: the rest of the window and every queued chunk.
  Bytes rest() {
    if (queued_.empty())
      return window_.slice(static_cast<std::size_t>(pos_ - window_.data()), available());
    gather(available() + queuedBytes_);
    return take(available());
  }

  Bytes window_;
  const std::byte* pos_ = nullptr;
  const std::byte* end_ = nullptr;
  std::deque<Bytes> queued_;
  std::size_t queuedBytes_ = 0;
  bool more_ = true;
  std::coroutine_handle<> waiting_;
  std::size_t wanted_ = 0;
};

}  // namespace serial
