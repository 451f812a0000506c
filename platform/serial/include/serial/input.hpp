// serial/input.hpp: Input, the incremental reader's input state.
//
// The input is a window onto the current chunk plus the chunks handed in but
// not reached yet, and whether more may still come. Reader actions read from
// the window directly; when it holds too few bytes they await `demandInput`,
// which suspends the whole read until the driver has been fed enough, joining
// just the bytes needed into one contiguous block. A reader that can use the
// input in pieces awaits `demandBuffered` instead and reads the pieces where
// they lie, so nothing is joined.
//
// Many small chunks in a row are copied into blocks of the input's own, so a
// read fed tiny chunks holds about the bytes fed, not a block and a
// reference per chunk.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include <retain/shared.hpp>
#include <serial/bytes.hpp>

namespace serial {

/// The reader's input: a reader action reads the window through `available`, `cursor`, `advance`
/// and `take`, and waits for more with `co_await in.demandInput(n)`. Made by the drivers, and by a
/// reader that reads some bytes on their own (a growable record's).
class Input {
 public:
  /// The count limit when none has been set: no limit on element counts.
  static constexpr std::uint64_t kNoCountLimit = std::numeric_limits<std::uint64_t>::max();

  /// An input whose first chunk is `first`, to which the driver feeds the rest.
  explicit Input(Bytes first) { setWindow(std::move(first)); }
  /// All of `whole`, read on its own inside a read of `outer` (a record's own bytes): nothing more
  /// comes, and outer's count limit holds. Offsets count from whole's first byte.
  Input(Bytes whole, const Input& outer) {
    setWindow(std::move(whole));
    more_ = false;
    countLimit_ = outer.countLimit_;
  }
  /// Not copyable: a suspended read refers to its input.
  Input(const Input&) = delete;
  /// Not assignable, as it is not copyable.
  Input& operator=(const Input&) = delete;
  /// Lets go of the chunks; slices taken from them keep theirs alive.
  ~Input() = default;

  /// The unread bytes in the window.
  std::size_t available() const noexcept { return static_cast<std::size_t>(end_ - pos_); }
  /// The first unread byte of the window.
  const std::byte* cursor() const noexcept { return pos_; }
  /// Consumes `n` bytes of the window. Precondition: n <= available().
  void advance(std::size_t n) noexcept { pos_ += n; }
  /// Consumes `n` bytes of the window as a slice sharing its block, without a copy.
  /// Precondition: n <= available().
  Bytes take(std::size_t n) {
    Bytes run = window_.slice(static_cast<std::size_t>(pos_ - window_.data()), n);
    pos_ += n;
    return run;
  }
  /// Moves the cursor back to `position`, an earlier cursor() of this window.
  void rewind(const std::byte* position) noexcept { pos_ = position; }

  /// The offset of the cursor in the whole input, counted from the first chunk's first byte.
  std::uint64_t position() const noexcept {
    return windowStart_ + static_cast<std::uint64_t>(pos_ - window_.data());
  }

  /// The unread bytes handed in so far: the window's and the queued chunks'.
  std::size_t buffered() const noexcept { return available() + queuedBytes_; }
  /// The buffered bytes in pieces, in input order: piece 0 is the window's unread bytes (possibly
  /// none), pieces 1, 2, ... the queued chunks, none of them empty. Precondition: piece k exists.
  // A template, as Bytes::span.
  template <std::same_as<detail::ByteSpan> Span = detail::ByteSpan>
  Span piece(std::size_t k) const noexcept {
    return k == 0 ? Span(pos_, available()) : queued_[head_ + k - 1].span();
  }
  /// Consumes `n` buffered bytes; the window moves on to the chunk the last of them lies in.
  /// Precondition: n <= buffered().
  void skip(std::size_t n);

  /// Awaitable: resumes once the window holds at least `n` bytes, joining just the bytes needed
  /// into one block when they span chunks; fails with "too few bytes" under the context label
  /// "demandInput" when the input ends first. Nothing is allocated for n before n bytes are in.
  auto demandInput(std::size_t n) noexcept {
    struct Demand {
      Input& in;
      std::size_t n;
      bool await_ready() { return in.gather(n) || !in.more_; }
      void await_suspend(std::coroutine_handle<> reader) noexcept { in.wait(reader, n, true); }
      void await_resume() {
        if (!in.gather(n)) failTooFewBytes();
      }
    };
    return Demand{*this, n};
  }

  /// Awaitable yielding whether at least `n` bytes are buffered: resumes once they are (true) or
  /// once the input has ended with fewer (false). Nothing is joined or consumed.
  auto demandBuffered(std::size_t n) noexcept {
    struct Demand {
      Input& in;
      std::size_t n;
      bool await_ready() const noexcept { return in.buffered() >= n || !in.more_; }
      void await_suspend(std::coroutine_handle<> reader) noexcept { in.wait(reader, n, false); }
      bool await_resume() const noexcept { return in.buffered() >= n; }
    };
    return Demand{*this, n};
  }

  /// Whether an array read may accept `count` elements: at most the count limit in force
  /// (serial::withCountLimit). A count of 0 or below passes, for the reader to judge. The form for
  /// reads that fall back rather than fail.
  bool admitsCount(std::int64_t count) const noexcept {
    return count <= 0 || static_cast<std::uint64_t>(count) <= countLimit_;
  }
  /// Fails the read with "Failed reading: element count N exceeds the limit of M" when the input
  /// does not admit `count`. Array readers call it on the count they read, before they allocate
  /// anything for it.
  void checkCount(std::int64_t count) const {
    if (!admitsCount(count)) failCountLimit(count);
  }

  /// Lowers the input's count limit while alive: the one way the limit changes.
  class CountLimitScope {
   public:
    /// Lowers the limit of `in` to `limit`, never raising it.
    CountLimitScope(Input& in, std::uint64_t limit) : in_(in), saved_(in.countLimit_) {
      in.countLimit_ = limit < saved_ ? limit : saved_;
    }
    /// Not copyable: one scope restores the limit once.
    CountLimitScope(const CountLimitScope&) = delete;
    /// Not assignable, as it is not copyable.
    CountLimitScope& operator=(const CountLimitScope&) = delete;
    /// Restores the limit in force before.
    ~CountLimitScope() { in_.countLimit_ = saved_; }

   private:
    Input& in_;
    std::uint64_t saved_;
  };

 private:
  template <class T, class R>
  friend class Machine;

  // Chunks shorter than this are small: once kMaxSmallChunks of them are
  // queued in a row, they are copied into the input's own blocks. A block
  // is about as large as all bytes copied before it, so the blocks hold at
  // most twice what was copied.
  static constexpr std::size_t kCopyBelow = 1024;
  static constexpr std::size_t kMaxSmallChunks = 64;
  static constexpr std::size_t kMinCopyBlock = 4096;
  static constexpr std::size_t kMaxCopyBlock = std::size_t{1} << 20;
  static constexpr std::size_t kFirstQueueCapacity = 8;

  // Makes `chunk` the window; it starts where the cursor stands now.
  void setWindow(Bytes chunk) {
    windowStart_ = position();
    window_ = std::move(chunk);
    pos_ = window_.data();
    end_ = pos_ + window_.size();
  }

  void wait(std::coroutine_handle<> reader, std::size_t n, bool contiguous) noexcept {
    waiting_ = reader;
    wanted_ = n;
    wantContiguous_ = contiguous;
  }

  // Makes the window hold at least `n` bytes if the input handed in so far
  // has them: adopts the next chunk when the window is spent and the chunk is
  // big enough, otherwise joins exactly the bytes needed into a new block.
  bool gather(std::size_t n) { return available() >= n || join(n); }
  bool join(std::size_t n);

  Bytes popQueued();

  // Called by the driver with the next chunk; an empty chunk ends the input.
  // Chunks are queued as they are, except that small ones are copied once
  // many of them pile up, or once copying has begun.
  void feed(Bytes chunk);
  // Appends a copy of `bytes` to the last queued piece when that piece ends
  // at the free part of the copy block.
  bool extendCopy(std::span<const std::byte> bytes);
  // Replaces the trailing run of small queued chunks by one copy of them.
  void copySmallTail();
  void copyIn(std::span<const std::byte> bytes);

  // Whether the suspended read can go on: its demand is met or input ended.
  bool canResume();
  // For the driver: feeds `chunk`, then resumes the suspended read if it can
  // go on.
  void resume(Bytes chunk);

  // The unread input: the rest of the window and every queued chunk. A
  // read from one chunk leaves just the window's rest, cut from it here.
  Bytes rest() {
    if (head_ != queued_.size()) return joinedRest();
    if (pos_ == end_) return {};
    return window_.slice(static_cast<std::size_t>(pos_ - window_.data()), available());
  }
  // rest() with chunks queued: the window's rest and theirs, joined.
  Bytes joinedRest();

  [[noreturn]] static void failTooFewBytes();
  [[noreturn]] void failCountLimit(std::int64_t count) const;

  Bytes window_;
  const std::byte* pos_ = nullptr;
  const std::byte* end_ = nullptr;
  std::uint64_t windowStart_ = 0;
  // Queued chunks are queued_[head_ ...]; the ones before were consumed.
  std::vector<Bytes> queued_;
  std::size_t head_ = 0;
  std::size_t queuedBytes_ = 0;
  retain::ByteBlock copyBlock_;
  std::size_t copyCapacity_ = 0;
  std::size_t copyUsed_ = 0;
  std::size_t copiedBytes_ = 0;
  std::size_t smallTail_ = 0;  // small chunks queued last, in a row
  bool more_ = true;
  std::coroutine_handle<> waiting_;
  std::size_t wanted_ = 0;
  bool wantContiguous_ = true;
  std::uint64_t countLimit_ = kNoCountLimit;
};

}  // namespace serial
