// arraywire/detail/segments.hpp: the temporary that holds elements of a variable width while an
// array is read.
// Internal: not part of the public interface.
//
// Elements are appended into blocks that never move: a new block is about
// as large as all before it (up to a cap), so the blocks hold at most twice
// the elements, no element is copied while the sequence grows, and each is
// moved once, into the final array.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace arraywire::detail {

template <class T>
class Segments {
 public:
  Segments() = default;
  Segments(const Segments&) = delete;
  Segments& operator=(const Segments&) = delete;
  ~Segments() {
    for (Block& block : blocks_) {
      for (std::size_t i = 0; i < block.used; ++i) block.data[i].~T();
      deallocate(block.data);
    }
  }

  std::size_t size() const noexcept { return size_; }

  void push(T x) {
    if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) addBlock();
    Block& block = blocks_.back();
    ::new (static_cast<void*>(block.data + block.used)) T(std::move(x));
    ++block.used;
    ++size_;
  }

  // Moves the elements out in order: the i-th call yields element i.
  auto drain() {
    return [this, block = std::size_t{0}, at = std::size_t{0}](std::size_t) mutable {
      if (at == blocks_[block].used) {
        ++block;
        at = 0;
      }
      return std::move(blocks_[block].data[at++]);
    };
  }

 private:
  static constexpr std::size_t kFirstBlockBytes = 256;
  static constexpr std::size_t kMaxBlockBytes = std::size_t{1} << 20;

  struct Block {
    T* data;
    std::size_t capacity;
    std::size_t used;
  };

  void addBlock() {
    constexpr std::size_t perFirst = kFirstBlockBytes / sizeof(T);
    constexpr std::size_t least = perFirst > 1 ? perFirst : 1;
    constexpr std::size_t perMax = kMaxBlockBytes / sizeof(T);
    constexpr std::size_t most = perMax > least ? perMax : least;
    const std::size_t capacity = size_ < least ? least : size_ > most ? most : size_;
    // No overflow: a block holds at most kMaxBlockBytes, or one element.
    T* const data =
        static_cast<T*>(::operator new (capacity * sizeof(T), std::align_val_t{alignof(T)}));
    try {
      blocks_.push_back(Block{data, capacity, 0});
    } catch (...) {
      deallocate(data);
      throw;
    }
  }

  static void deallocate(T* data) noexcept {
    ::operator delete (data, std::align_val_t{alignof(T)});
  }

  std::vector<Block> blocks_;
  std::size_t size_ = 0;
};

}  // namespace arraywire::detail
