// vec/range.hpp: the array kinds as standard random-access ranges.
//
// Every immutable kind derives its size(), empty(), operator[], begin() and
// end() from RangeInterface. A kind whose elements sit in memory as the
// element type's own objects also offers data(), and its iterators are plain
// pointers, which makes it a contiguous range; any other kind iterates by
// index and yields what its indexed read yields (a reference into a boxed
// array's slots, a value otherwise).
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace vec::detail {

// Random-access iterator over an array by index.
template <class V>
class IndexIterator {
 public:
  using reference = decltype(std::declval<const V&>().basicUnsafeIndexM(std::size_t{}));
  using value_type = typename V::value_type;
  using difference_type = std::ptrdiff_t;
  using iterator_concept = std::random_access_iterator_tag;
  // A by-value element is not a C++17 forward iterator's reference.
  using iterator_category =
      std::conditional_t<std::is_reference_v<reference>, std::random_access_iterator_tag,
                         std::input_iterator_tag>;

  IndexIterator() = default;
  IndexIterator(const V* array, difference_type index) noexcept : array_(array), index_(index) {}

  reference operator*() const { return (*this)[0]; }
  reference operator[](difference_type n) const {
    return array_->basicUnsafeIndexM(static_cast<std::size_t>(index_ + n));
  }

  IndexIterator& operator++() noexcept { return *this += 1; }
  IndexIterator operator++(int) noexcept { return std::exchange(*this, *this + 1); }
  IndexIterator& operator--() noexcept { return *this -= 1; }
  IndexIterator operator--(int) noexcept { return std::exchange(*this, *this - 1); }
  IndexIterator& operator+=(difference_type n) noexcept {
    index_ += n;
    return *this;
  }
  IndexIterator& operator-=(difference_type n) noexcept { return *this += -n; }

  friend IndexIterator operator+(IndexIterator it, difference_type n) noexcept { return it += n; }
  friend IndexIterator operator+(difference_type n, IndexIterator it) noexcept { return it += n; }
  friend IndexIterator operator-(IndexIterator it, difference_type n) noexcept { return it -= n; }
  friend difference_type operator-(const IndexIterator& a, const IndexIterator& b) noexcept {
    return a.index_ - b.index_;
  }
  friend bool operator==(const IndexIterator& a, const IndexIterator& b) noexcept {
    return a.index_ == b.index_;
  }
  friend std::strong_ordering operator<=>(const IndexIterator& a, const IndexIterator& b) noexcept {
    return a.index_ <=> b.index_;
  }

 private:
  const V* array_ = nullptr;
  difference_type index_ = 0;
};

// Base of an immutable array kind V (which derives from RangeInterface<V>):
// the standard container members over V's basicLength and basicUnsafeIndexM,
// and over V::data() where V has it.
template <class V>
class RangeInterface {
 public:
  // Number of elements.
  std::size_t size() const noexcept { return self().basicLength(); }
  // Whether there are none.
  bool empty() const noexcept { return size() == 0; }
  // Element i, unchecked. Precondition: i < size().
  decltype(auto) operator[](std::size_t i) const { return self().basicUnsafeIndexM(i); }

  auto begin() const noexcept {
    if constexpr (requires(const V& v) { v.data(); }) {
      return self().data();
    } else {
      return IndexIterator<V>(&self(), 0);
    }
  }
  auto end() const noexcept { return begin() + static_cast<std::ptrdiff_t>(size()); }

 private:
  const V& self() const noexcept { return static_cast<const V&>(*this); }
};

}  // namespace vec::detail
