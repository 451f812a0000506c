// serial/builder.hpp: Builder, the chunked output byte builder.
//
// Writes go into output buffers of a fixed capacity (more for a unit that needs more, or the size
// a writer announces with `expect`); the builder's result is the list of chunks written so far,
// or one contiguous block of them. A long byte run that the caller already holds is inserted as a
// chunk of its own that shares the caller's memory instead of being copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <retain/shared.hpp>
#include <serial/bytes.hpp>

namespace serial {

/// Accumulates output bytes in buffers and shared chunks. Every writing member throws
/// std::bad_alloc when memory runs out.
class Builder {
 public:
  /// The capacity of each output buffer, unless a write needs more.
  static constexpr std::size_t kBufferSize = 32 * 1024;
  /// Runs up to this length are copied by putShared; longer ones become chunks of their own.
  static constexpr std::size_t kMaxCopySize = 8160;
  /// The longest open chunk that `expect` moves into a new buffer.
  static constexpr std::size_t kMaxCarry = 256;

  /// A builder that has written nothing and holds no buffer yet.
  Builder() = default;
  /// Two builders writing on into one shared buffer would overwrite each other's bytes, so a
  /// builder is neither copied nor moved.
  Builder(const Builder&) = delete;
  /// Not assignable, as it is not copyable.
  Builder& operator=(const Builder&) = delete;
  /// Lets go of the buffers; chunks handed out keep theirs alive.
  ~Builder();

  /// Makes room for `n` contiguous bytes in the current buffer, starting a new buffer when fewer
  /// are free, and returns where they go; commit them with `advance`. A unit written this way is
  /// never split across buffers.
  std::byte* reserve(std::size_t n) {
    if (capacity_ - used_ < n) newBuffer(n);
    return buffer_.bytes + used_;
  }
  /// Commits `n` bytes written at the last reserve. Precondition: n <= the bytes reserved.
  void advance(std::size_t n) noexcept { used_ += n; }

  /// The free bytes left in the current buffer.
  std::size_t available() const noexcept { return capacity_ - used_; }

  /// Prepares for `n` bytes about to be written in a row, so that they stay in one piece with what
  /// little the open chunk holds: a builder that has written nothing starts with a buffer of
  /// exactly `n` bytes, and one whose current buffer lacks the room moves a short open chunk (a
  /// header just written, say) into a new buffer with room for both. Otherwise, and while a slot
  /// is held (see hold), it does nothing. Only where the bytes lie changes, never what they are.
  void expect(std::size_t n) {
    if (available() < n && held_ == 0) carryOpenChunk(n);
  }

  /// Writes `n` bytes now whose value is known only once more has been written (a length of what
  /// follows, say) and returns where they lie, to be filled in before the matching release().
  /// Until then no written byte moves. Slots nest.
  std::byte* hold(std::size_t n) {
    std::byte* slot = reserve(n);
    advance(n);
    ++held_;
    return slot;
  }
  /// Ends the innermost slot of hold, whose bytes must be filled in by now.
  void release() noexcept { --held_; }

  /// The number of bytes written so far.
  std::uint64_t size() const noexcept { return closedBytes_ + (used_ - start_); }

  /// Copies `bytes`, filling the current buffer and continuing in new ones.
  void putBytes(std::span<const std::byte> bytes);

  /// Appends `run`: a run of up to kMaxCopySize bytes is copied, a longer one is inserted as its
  /// own chunk that keeps the run's block alive, without a copy.
  void putShared(const Bytes& run);

  /// The output so far as chunks, in order, none of them empty. The chunks share the builder's
  /// buffers; later writes never change them (the bytes of a slot still held aside).
  std::vector<Bytes> chunks() const;

  /// The output so far as one contiguous block: the one chunk itself when there is just one, else
  /// a copy of all of them.
  Bytes toBytes() const;

 private:
  Bytes openChunk() const { return Bytes(buffer_.keeper, buffer_.bytes + start_, used_ - start_); }

  // Ends the current chunk; later writes start a new one in the same buffer.
  void closeChunk();
  void newBuffer(std::size_t atLeast);
  // expect's work when the current buffer lacks the room.
  void carryOpenChunk(std::size_t n);

  std::vector<Bytes> chunks_;
  std::uint64_t closedBytes_ = 0;  // in chunks_
  std::size_t held_ = 0;
  retain::ByteBlock buffer_;
  std::size_t capacity_ = 0;
  std::size_t start_ = 0;  // first byte of the open chunk
  std::size_t used_ = 0;
};

}  // namespace serial
