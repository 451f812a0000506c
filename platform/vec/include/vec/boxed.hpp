// vec::boxed: arrays of any element type.
//
// A block of slots, each empty (uninitialised) until written; an immutable
// array is a view (first slot, length) into a shared block.
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <vec/generic.hpp>
#include <vec/range.hpp>

namespace vec::boxed {

template <class A>
class Vector;

// Mutable boxed array.
template <class A>
class MVector {
 public:
  using value_type = A;

  // n slots, each uninitialised.
  static MVector basicUnsafeNew(std::size_t n) {
    return MVector(std::make_shared<std::optional<A>[]>(n), 0, n);
  }
  // n slots holding f(0), ..., f(n - 1), called in index order. Each slot is
  // constructed once, holding its element: no pass sets the placeholders.
  template <std::invocable<std::size_t> F>
  static MVector basicUnsafeGenerate(std::size_t n, F f) {
    using Slot = std::optional<A>;
    std::allocator<Slot> allocator;
    Slot* const slots = allocator.allocate(n);
    std::size_t built = 0;
    try {
      for (; built < n; ++built) std::construct_at(slots + built, std::in_place, f(built));
    } catch (...) {
      std::destroy_n(slots, built);
      allocator.deallocate(slots, n);
      throw;
    }
    // Should the control block fail to allocate, the deleter still runs.
    std::shared_ptr<Slot[]> block(slots, [n](Slot* p) {
      std::destroy_n(p, n);
      std::allocator<Slot>().deallocate(p, n);
    });
    return MVector(std::move(block), 0, n);
  }
  std::size_t basicLength() const noexcept { return length_; }
  void basicUnsafeWrite(std::size_t i, A x) { slots_.get()[first_ + i] = std::move(x); }
  // Reading a slot never written throws std::bad_optional_access.
  const A& basicUnsafeRead(std::size_t i) const { return slots_.get()[first_ + i].value(); }
  MVector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return MVector(slots_, first_ + i, n);
  }

 private:
  friend class Vector<A>;
  MVector() = default;
  MVector(std::shared_ptr<std::optional<A>[]> slots, std::size_t first, std::size_t length)
      : slots_(std::move(slots)), first_(first), length_(length) {}

  std::shared_ptr<std::optional<A>[]> slots_;
  std::size_t first_ = 0;
  std::size_t length_ = 0;
};

// Immutable boxed array: a view (first slot, length) into a shared block;
// a random-access range of const A&.
template <class A>
class Vector : public detail::RangeInterface<Vector<A>> {
 public:
  using value_type = A;
  using Mutable = MVector<A>;

  // The empty array.
  Vector() = default;
  // The elements of a list or of a std::vector, copied into slots of their
  // own; from a std::vector rvalue they are moved in instead.
  Vector(std::initializer_list<A> elements) : Vector(fromRange<Vector>(elements)) {}
  explicit Vector(const std::vector<A>& elements) : Vector(fromRange<Vector>(elements)) {}
  explicit Vector(std::vector<A>&& elements)
      : Vector(generate<Vector>(elements.size(),
                                [&elements](std::size_t i) { return std::move(elements[i]); })) {}

  static Vector basicUnsafeFreeze(Mutable m) { return Vector(std::move(m)); }
  std::size_t basicLength() const noexcept { return m_.length_; }
  const A& basicUnsafeIndexM(std::size_t i) const { return m_.slots_.get()[m_.first_ + i].value(); }
  Vector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return Vector(m_.basicUnsafeSlice(i, n));
  }
  // Index of the view's first slot within its block.
  std::size_t firstSlot() const noexcept { return m_.first_; }

  friend bool operator==(const Vector& a, const Vector& b) { return equal(a, b); }

 private:
  explicit Vector(Mutable m) : m_(std::move(m)) {}

  Mutable m_;
};

}  // namespace vec::boxed
