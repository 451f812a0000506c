// Internal to arraywire: decoding fixed-width elements from the input's
// buffered pieces where they lie, across piece boundaries, without joining
// the pieces first: as runs of whole elements per piece (forEachRun), or one
// element per call (PieceDecoder).
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <span>

#include <serial/input.hpp>
#include <serial/reader.hpp>

namespace arraywire::detail {

// Calls onRun(p, count) for the next n elements of width W in the buffered
// input, in order, each run `count` whole elements at p: the elements lying
// in one piece, or one element that spans pieces, gathered into a copy.
// Reads the input without consuming it. Precondition: n * W <= in.buffered().
template <std::size_t W, class F>
void forEachRun(const serial::Input& in, std::size_t n, F&& onRun) {
  std::array<std::byte, W> spanning;
  std::size_t gathered = 0;  // bytes of a spanning element found so far
  for (std::size_t k = 0; n > 0; ++k) {
    const std::span<const std::byte> piece = in.piece(k);
    const std::byte* p = piece.data();
    std::size_t size = piece.size();
    if (gathered > 0) {
      const std::size_t part = W - gathered < size ? W - gathered : size;
      std::memcpy(spanning.data() + gathered, p, part);
      gathered += part;
      p += part;
      size -= part;
      if (gathered < W) continue;
      onRun(static_cast<const std::byte*>(spanning.data()), std::size_t{1});
      gathered = 0;
      --n;
    }
    const std::size_t whole = n < size / W ? n : size / W;
    if (whole > 0) {
      onRun(p, whole);
      n -= whole;
      p += whole * W;
      size -= whole * W;
    }
    if (n > 0 && size > 0) {
      std::memcpy(spanning.data(), p, size);
      gathered = size;
    }
  }
}

// Yields the elements of the buffered input in order, one per call; reads
// the input without consuming it. Precondition: the buffered input holds
// every element asked for.
template <serial::FixedWidthReader R>
class PieceDecoder {
 public:
  using Element = typename R::value_type;
  static constexpr std::size_t kWidth = R::fixedSize;

  PieceDecoder(const R& reader, const serial::Input& in) : reader_(reader), in_(in) { setPiece(0); }

  Element operator()(std::size_t) {
    if (static_cast<std::size_t>(end_ - p_) >= kWidth) [[likely]] {
      const Element x = reader_.decode(p_);
      p_ += kWidth;
      return x;
    }
    // The state goes by value, so that it stays in registers on the way
    // through the loop that calls this.
    Step next = acrossPieces(reader_, in_, {Element(), piece_, p_, end_});
    piece_ = next.piece;
    p_ = next.p;
    end_ = next.end;
    return next.value;
  }

 private:
  struct Step {
    Element value;
    std::size_t piece;
    const std::byte* p;
    const std::byte* end;
  };

  void setPiece(std::size_t k) {
    const std::span<const std::byte> piece = in_.piece(k);
    piece_ = k;
    p_ = piece.data();
    end_ = p_ + piece.size();
  }

  // The next element when the current piece holds fewer than its bytes.
  static Step acrossPieces(const R& reader, const serial::Input& in, Step at) {
    std::array<std::byte, kWidth> bytes;
    std::size_t got = 0;
    while (got < kWidth) {
      if (at.p == at.end) {
        const std::span<const std::byte> piece = in.piece(++at.piece);
        at.p = piece.data();
        at.end = at.p + piece.size();
        if (got == 0 && piece.size() >= kWidth) {
          at.value = reader.decode(at.p);
          at.p += kWidth;
          return at;
        }
      }
      const auto left = static_cast<std::size_t>(at.end - at.p);
      const std::size_t part = kWidth - got < left ? kWidth - got : left;
      std::memcpy(bytes.data() + got, at.p, part);
      got += part;
      at.p += part;
    }
    at.value = reader.decode(bytes.data());
    return at;
  }

  const R& reader_;
  const serial::Input& in_;
  std::size_t piece_ = 0;
  const std::byte* p_ = nullptr;
  const std::byte* end_ = nullptr;
};

}  // namespace arraywire::detail
