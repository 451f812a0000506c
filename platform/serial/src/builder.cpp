// The builder's work beyond the open buffer's fast path: new buffers, shared
// runs and the output's chunks, out of line as they run once per buffer or
// per result, not per value written.
#include <serial/builder.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include <retain/shared.hpp>

namespace serial {

Builder::~Builder() = default;

// Copies the open chunk into a larger buffer so that it stays in one piece; with more than
// kMaxCarry bytes open it changes nothing, so room for `n` is not guaranteed on return.
void Builder::carryOpenChunk(std::size_t n) {
  const std::size_t open = used_ - start_;
  if (open > kMaxCarry) return;
  const bool fresh = !buffer_.keeper && chunks_.empty();
  const std::size_t capacity = fresh ? n : std::max(kBufferSize, open + n);
  retain::ByteBlock buffer = retain::ByteBlock::allocate(capacity);
  // Must precede the assignment to buffer_, which gives up the old block.
  if (open > 0) std::memcpy(buffer.bytes, buffer_.bytes + start_, open);
  buffer_ = std::move(buffer);
  capacity_ = capacity;
  start_ = 0;
  used_ = open;
}

void Builder::putBytes(std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    // Asking for 1 byte is enough: a long run is split over as many buffers as it needs.
    if (available() == 0) newBuffer(1);
    const std::size_t n = std::min(bytes.size(), available());
    std::memcpy(buffer_.bytes + used_, bytes.data(), n);
    used_ += n;
    bytes = bytes.subspan(n);
  }
}

void Builder::putShared(const Bytes& run) {
  if (run.size() <= kMaxCopySize) {
    putBytes(run.span());
    return;
  }
  // Bytes written earlier must come before the run in chunks_.
  closeChunk();
  chunks_.push_back(run);
  closedBytes_ += run.size();
}

std::vector<Bytes> Builder::chunks() const {
  std::vector<Bytes> result = chunks_;
  // The open chunk joins only the returned list, so the builder can go on writing.
  if (used_ > start_) result.push_back(openChunk());
  return result;
}

Bytes Builder::toBytes() const {
  const bool open = used_ > start_;
  if (chunks_.empty()) return open ? openChunk() : Bytes();
  // A lone chunk is returned without joining; several are copied into one block.
  if (chunks_.size() == 1 && !open) return chunks_.front();
  const std::vector<Bytes> parts = chunks();
  std::size_t total = 0;
  for (const Bytes& part : parts) total += part.size();
  retain::ByteBlock block = retain::ByteBlock::allocate(total);
  std::byte* out = block.bytes;
  for (const Bytes& part : parts) {
    std::memcpy(out, part.data(), part.size());
    out += part.size();
  }
  return Bytes(std::move(block.keeper), block.bytes, total);
}

void Builder::closeChunk() {
  if (used_ > start_) {
    chunks_.push_back(openChunk());
    closedBytes_ += used_ - start_;
  }
  // The buffer stays in use: with start_ 0 and used_ 40, the next chunk begins at 40.
  start_ = used_;
}

void Builder::newBuffer(std::size_t atLeast) {
  // Must come first, while buffer_, start_ and used_ still describe the old buffer.
  closeChunk();
  capacity_ = std::max(kBufferSize, atLeast);
  buffer_ = retain::ByteBlock::allocate(capacity_);
  start_ = used_ = 0;
}

}  // namespace serial
