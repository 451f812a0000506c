// vec/boxed.hpp: arrays of any element type.
//
// A block of slots, each empty (uninitialised) until written; an immutable
// array is a view (first slot, length) into a shared block. The elements lie
// side by side as plain A objects: a block built in place
// (basicUnsafeGenerateRuns, or basicUnsafeGenerateBytes from the bytes of
// trivially copyable elements) holds every element from the start, and only one
// allocated empty (basicUnsafeNew) keeps a flag per slot of whether it has
// been written, so a complete block costs nothing per element to read.
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <retain/shared.hpp>
#include <vec/generic.hpp>
#include <vec/range.hpp>

namespace vec::boxed {

template <class A>
class Vector;

namespace detail {

// The slots of a block: n elements' room, each slot constructed when first
// written, or all of them at once.
template <class A>
class Slots {
 public:
  // n slots, none written: each one's flag says when it is.
  static retain::Shared<Slots> unwritten(std::size_t n) {
    auto slots = retain::Shared<Slots>::make(n);
    slots->written_.assign(n, false);
    return slots;
  }
  // n slots holding the elements of consecutive runs: runs(write) calls
  // write(count, at) for runs that add up to n, element i of a run being
  // at(i), each run constructed in one loop; none is left behind when an
  // element throws.
  template <class Runs>
  static retain::Shared<Slots> generatedInRuns(std::size_t n, Runs& runs) {
    auto slots = retain::Shared<Slots>::make(n);
    A* const data = slots->data_;
    std::size_t built = 0;
    try {
      runs([&](std::size_t count, auto at) {
        A* const run = data + built;
        if constexpr (std::is_nothrow_constructible_v<A, decltype(at(count))>&& noexcept(
                          at(count))) {
          for (std::size_t i = 0; i < count; ++i) ::new (static_cast<void*>(run + i)) A(at(i));
        } else {
          std::size_t i = 0;
          try {
            for (; i < count; ++i) ::new (static_cast<void*>(run + i)) A(at(i));
          } catch (...) {
            built += i;
            throw;
          }
        }
        built += count;
      });
    } catch (...) {
      slots->built_ = built;
      throw;
    }
    slots->built_ = n;
    return slots;
  }

  // n slots whose elements' bytes fill(p) writes at the first slot p: for
  // trivially copyable elements, which such bytes make.
  template <class Fill>
  static retain::Shared<Slots> generatedFromBytes(std::size_t n, Fill& fill) {
    auto slots = retain::Shared<Slots>::make(n);
    fill(reinterpret_cast<std::byte*>(slots->data_));
    slots->built_ = n;
    return slots;
  }

  explicit Slots(std::size_t n) : data_(allocate(n)), size_(n) {}
  Slots(const Slots&) = delete;
  Slots& operator=(const Slots&) = delete;
  ~Slots() {
    if (written_.empty()) {
      for (std::size_t i = 0; i < built_; ++i) data_[i].~A();
    } else {
      for (std::size_t i = 0; i < size_; ++i) {
        if (written_[i]) data_[i].~A();
      }
    }
    ::operator delete (data_, std::align_val_t{alignof(A)});
  }

  A* data() const noexcept { return data_; }
  // Whether every slot holds an element (and always will).
  bool complete() const noexcept { return built_ == size_; }
  // Throws std::bad_optional_access when slot i has never been written.
  void requireWritten(std::size_t i) const {
    if (!written_[i]) throw std::bad_optional_access();
  }
  void write(std::size_t i, A x) {
    if (written_[i]) {
      data_[i] = std::move(x);
      return;
    }
    ::new (static_cast<void*>(data_ + i)) A(std::move(x));
    written_[i] = true;
    ++built_;
  }

 private:
  // Room for n elements, not constructed.
  static A* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(A)) throw std::bad_array_new_length();
    return static_cast<A*>(::operator new (n * sizeof(A), std::align_val_t{alignof(A)}));
  }

  A* data_;
  std::size_t size_;
  std::size_t built_ = 0;  // slots holding an element
  // Empty for a block built whole; else whether each slot has been written.
  std::vector<bool> written_;
};

}  // namespace detail

/// A mutable boxed array: a view (first slot, length) into a block of slots that its copies and
/// slices share.
template <class A>
class MVector {
 public:
  /// The element type.
  using value_type = A;

  /// n slots, none of them written yet. Throws std::bad_array_new_length when n elements exceed
  /// the address space, std::bad_alloc when memory runs out.
  static MVector basicUnsafeNew(std::size_t n) {
    auto slots = detail::Slots<A>::unwritten(n);
    A* const first = slots->data();
    return MVector(std::move(slots), first, n);
  }
  /// n slots holding the elements of consecutive runs: `runs(write)` calls `write(count, at)` for
  /// runs that add up to n, element i of a run being `at(i)`. Each slot is constructed once,
  /// holding its element: no pass sets placeholders, and each run is built in one loop of its own.
  /// An element that throws leaves no element behind; the exception passes on.
  template <class Runs>
  static MVector basicUnsafeGenerateRuns(std::size_t n, Runs runs) {
    auto slots = detail::Slots<A>::generatedInRuns(n, runs);
    A* const first = slots->data();
    return MVector(std::move(slots), first, n);
  }
  /// n slots made from their elements' bytes (see vec::GeneratedFromBytes).
  template <class Fill>
  static MVector basicUnsafeGenerateBytes(std::size_t n,
                                          Fill fill) requires std::is_trivially_copyable_v<A> {
    auto slots = detail::Slots<A>::generatedFromBytes(n, fill);
    A* const first = slots->data();
    return MVector(std::move(slots), first, n);
  }
  /// The number of elements.
  std::size_t basicLength() const noexcept { return length_; }
  /// Writes element i: constructs it in a slot never written, assigns it in any other.
  /// Precondition: i < basicLength().
  void basicUnsafeWrite(std::size_t i, A x) { slots_->write(firstSlot() + i, std::move(x)); }
  /// Element i. Throws std::bad_optional_access when its slot has never been written.
  /// Precondition: i < basicLength().
  const A& basicUnsafeRead(std::size_t i) const {
    if (!slots_->complete()) slots_->requireWritten(firstSlot() + i);
    return first_[i];
  }
  /// The n elements from element i on, sharing this array's slots. Precondition: i + n <=
  /// basicLength().
  MVector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return MVector(slots_, first_ + i, n);
  }

 private:
  friend class Vector<A>;
  MVector() = default;
  MVector(retain::Shared<detail::Slots<A>> slots, A* first, std::size_t length)
      : slots_(std::move(slots)), first_(first), length_(length) {}

  std::size_t firstSlot() const noexcept {
    return first_ == nullptr ? 0 : static_cast<std::size_t>(first_ - slots_->data());
  }

  retain::Shared<detail::Slots<A>> slots_;
  A* first_ = nullptr;
  std::size_t length_ = 0;
};

/// An immutable boxed array: a view (first slot, length) into a shared block of slots; a
/// random-access range of const A& (size, empty, operator[], begin, end). Copies and slices share
/// the block, which lives as long as any of them.
template <class A>
class Vector : public vec::detail::RangeInterface<Vector<A>> {
 public:
  /// The element type.
  using value_type = A;
  /// The mutable counterpart.
  using Mutable = MVector<A>;

  /// The empty array.
  Vector() = default;
  /// The elements of a list, copied into slots of their own.
  Vector(std::initializer_list<A> elements) : Vector(fromRange<Vector>(elements)) {}
  /// The elements of a std::vector, copied into slots of their own.
  explicit Vector(const std::vector<A>& elements) : Vector(fromRange<Vector>(elements)) {}
  /// The elements of a std::vector, moved into slots of their own.
  explicit Vector(std::vector<A>&& elements)
      : Vector(generate<Vector>(elements.size(),
                                [&elements](std::size_t i) { return std::move(elements[i]); })) {}

  /// `m` made immutable, its slots taken over without a copy. Slots of `m` that were never written
  /// stay so: reading them throws.
  static Vector basicUnsafeFreeze(Mutable m) { return Vector(std::move(m)); }
  /// The number of elements.
  std::size_t basicLength() const noexcept { return m_.length_; }
  /// Element i. Throws std::bad_optional_access when its slot has never been written.
  /// Precondition: i < basicLength().
  const A& basicUnsafeIndexM(std::size_t i) const {
    if (!complete_) [[unlikely]]
      m_.slots_->requireWritten(m_.firstSlot() + i);
    return m_.first_[i];
  }
  /// The n elements from element i on, sharing this array's block. Precondition: i + n <=
  /// basicLength().
  Vector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return Vector(m_.basicUnsafeSlice(i, n), complete_);
  }
  /// The index of the view's first slot within its block.
  std::size_t firstSlot() const noexcept { return m_.firstSlot(); }
  /// The view's elements where they lie, side by side, when every slot of its block holds one
  /// (always, unless the block was allocated empty and some slot never written); none otherwise.
  std::optional<std::span<const A>> contiguous() const noexcept {
    if (!complete_) return std::nullopt;
    return std::span<const A>(m_.first_, m_.length_);
  }

  friend bool operator==(const Vector& a, const Vector& b) { return equal(a, b); }

 private:
  explicit Vector(Mutable m) : m_(std::move(m)), complete_(!m_.slots_ || m_.slots_->complete()) {}
  Vector(Mutable m, bool complete) : m_(std::move(m)), complete_(complete) {}

  Mutable m_;
  // Whether every slot of the block held an element when the view was made;
  // a block never loses one, so reads need not check.
  bool complete_ = true;
};

}  // namespace vec::boxed
