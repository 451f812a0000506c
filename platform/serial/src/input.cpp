// The incremental reader's input: the parts that run once per chunk, per
// join or per array rather than per element, out of line so that a reader's
// code does not carry its own copy of them.
#include <serial/input.hpp>

#include <algorithm>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include <retain/shared.hpp>
#include <serial/failure.hpp>

namespace serial {

// Supplies a suspended reader from a window of contiguous bytes and a queue of chunks behind it.
// New chunks come in through resume and feed, and the waiting coroutine continues once canResume
// is satisfied. Reading moves pos_ towards end_, after which popQueued provides the next window.
// queuedBytes_ must match the unread bytes in the queue, without the window's. skip makes no
// bounds check, so its n bytes must already be buffered.
void Input::skip(std::size_t n) {
  while (n > available()) {
    n -= available();
    pos_ = end_;
    setWindow(popQueued());
  }
  pos_ += n;
}

// Needs n to be at least available(), as the whole unread window goes into the n-byte block. With
// 3 unread bytes, chunks of 4 and 10 and n = 8, it copies 3 + 4 + 1 and leaves 9 queued.
bool Input::join(std::size_t n) {
  const std::size_t have = available();
  if (have + queuedBytes_ < n) return false;
  if (have == 0 && queued_[head_].size() >= n) {
    setWindow(popQueued());
    return true;
  }
  retain::ByteBlock block = retain::ByteBlock::allocate(n);
  if (have > 0) std::memcpy(block.bytes, pos_, have);
  std::size_t filled = have;
  while (filled < n) {
    Bytes& next = queued_[head_];
    const std::size_t part = std::min(next.size(), n - filled);
    std::memcpy(block.bytes + filled, next.data(), part);
    filled += part;
    if (part == next.size()) {
      // This may clear or shift the queue, so next must not be used afterwards.
      popQueued();
    } else {
      next = next.slice(part, next.size() - part);
      queuedBytes_ -= part;
    }
  }
  pos_ = end_;
  setWindow(Bytes(std::move(block.keeper), block.bytes, n));
  windowStart_ -= have;  // the joined block starts with the window's unread bytes
  return true;
}

Bytes Input::popQueued() {
  Bytes front = std::move(queued_[head_++]);
  queuedBytes_ -= front.size();
  if (head_ == queued_.size()) {
    queued_.clear();
    // Erasing only when at least half the entries are spent keeps the shifting cheap per chunk: of
    // 100 entries, the first 64 go at once.
    head_ = 0;
  } else if (head_ >= 64 && 2 * head_ >= queued_.size()) {
    queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  return front;
}

void Input::feed(Bytes chunk) {
  if (chunk.empty()) {
    more_ = false;
    return;
  }
  queuedBytes_ += chunk.size();
  // Room for a few chunks at once: a read fed a handful of them grows the
  // queue once, not once per chunk.
  if (queued_.capacity() == 0) queued_.reserve(kFirstQueueCapacity);
  if (chunk.size() >= kCopyBelow) {
    queued_.push_back(std::move(chunk));
    smallTail_ = 0;
    return;
  }
  if (extendCopy(chunk.span())) return;
  queued_.push_back(std::move(chunk));
  // Reads may have popped chunks counted here, hence the cap at what is still queued.
  smallTail_ = std::min(smallTail_ + 1, queued_.size() - head_);
  if (smallTail_ >= kMaxSmallChunks) copySmallTail();
}

bool Input::extendCopy(std::span<const std::byte> bytes) {
  if (head_ == queued_.size() || copyCapacity_ - copyUsed_ < bytes.size()) return false;
  Bytes& last = queued_.back();
  const std::byte* at = copyBlock_.bytes + copyUsed_;
  // Growing in place works only if the last chunk ends exactly where the block's unused room
  // begins.
  if (last.owner() != copyBlock_.keeper || last.data() + last.size() != at) return false;
  copyIn(bytes);
  last = Bytes(copyBlock_.keeper, last.data(), last.size() + bytes.size());
  return true;
}

void Input::copySmallTail() {
  const auto first = queued_.end() - static_cast<std::ptrdiff_t>(smallTail_);
  std::size_t total = 0;
  for (auto it = first; it != queued_.end(); ++it) total += it->size();
  if (copyCapacity_ - copyUsed_ < total) {
    // Blocks grow with the bytes copied so far, within limits, but always hold the whole tail.
    copyCapacity_ = std::clamp(copiedBytes_, kMinCopyBlock, kMaxCopyBlock);
    copyCapacity_ = std::max(copyCapacity_, total);
    copyBlock_ = retain::ByteBlock::allocate(copyCapacity_);
    copyUsed_ = 0;
  }
  const std::byte* start = copyBlock_.bytes + copyUsed_;
  for (auto it = first; it != queued_.end(); ++it) copyIn(it->span());
  queued_.erase(first, queued_.end());
  queued_.push_back(Bytes(copyBlock_.keeper, start, total));
  smallTail_ = 0;
}

void Input::copyIn(std::span<const std::byte> bytes) {
  std::memcpy(copyBlock_.bytes + copyUsed_, bytes.data(), bytes.size());
  copyUsed_ += bytes.size();
  copiedBytes_ += bytes.size();
}

bool Input::canResume() {
  // At the end of input the reader must run even when short of bytes, or it would wait forever.
  if (!more_) return true;
  return wantContiguous_ ? gather(wanted_) : buffered() >= wanted_;
}

void Input::resume(Bytes chunk) {
  feed(std::move(chunk));
  if (canResume()) waiting_.resume();
}

Bytes Input::joinedRest() {
  gather(buffered());
  return take(available());
}

void Input::failTooFewBytes() { throw ReadFailure("too few bytes", {"demandInput"}); }

void Input::failCountLimit(std::int64_t count) const {
  fail("element count " + std::to_string(count) + " exceeds the limit of " +
       std::to_string(countLimit_));
}

}  // namespace serial
