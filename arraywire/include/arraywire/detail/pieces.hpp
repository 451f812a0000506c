// Internal to arraywire: decoding fixed-width elements from the input's
// buffered pieces where they lie, across piece boundaries, without joining
// the pieces first.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>

#include <serial/input.hpp>
#include <serial/reader.hpp>

namespace arraywire::detail {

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
    return acrossPieces();
  }

 private:
  void setPiece(std::size_t k) {
    const std::span<const std::byte> piece = in_.piece(k);
    piece_ = k;
    p_ = piece.data();
    end_ = p_ + piece.size();
  }

  // The next element when the current piece holds fewer than its bytes.
  Element acrossPieces() {
    std::array<std::byte, kWidth> bytes;
    std::size_t got = 0;
    while (got < kWidth) {
      if (p_ == end_) {
        setPiece(piece_ + 1);
        if (got == 0 && static_cast<std::size_t>(end_ - p_) >= kWidth) return (*this)(0);
      }
      const std::size_t part = std::min(kWidth - got, static_cast<std::size_t>(end_ - p_));
      std::memcpy(bytes.data() + got, p_, part);
      got += part;
      p_ += part;
    }
    return reader_.decode(bytes.data());
  }

  const R& reader_;
  const serial::Input& in_;
  std::size_t piece_ = 0;
  const std::byte* p_ = nullptr;
  const std::byte* end_ = nullptr;
};

}  // namespace arraywire::detail
