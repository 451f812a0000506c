// vec/primitive.hpp: arrays of primitive elements in a byte block.
//
// A primitive element type has a fixed size of at least one byte and reads
// and writes itself at an element index of a byte block (PrimImpl). The
// block is a plain byte array, aligned for any arithmetic type; an immutable
// array is a view (first element, length) into a shared block. Elements kept
// as their own object representation (PrimInPlace) are viewed in place, so
// such an array is a contiguous range of A.
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include <retain/shared.hpp>
#include <vec/detail/object_bytes.hpp>
#include <vec/generic.hpp>
#include <vec/range.hpp>

namespace vec {

/// Specialise for a type to make it a primitive element: `sizeOf` (at least 1), and
/// `indexByteArray(block, i)` / `writeByteArray(block, i, x)`, which read and write the element at
/// index i of a byte block of any alignment. `inPlace = true` says that the bytes are an A object,
/// so that an array of them is viewed as A[].
template <class A>
struct PrimImpl;

/// The arithmetic types are primitive elements, stored in host order, in place.
template <class A>
requires std::is_arithmetic_v<A>
struct PrimImpl<A> {
  static constexpr std::size_t sizeOf = sizeof(A);
  // The bytes are an A object: a block of them may be viewed as A[].
  static constexpr bool inPlace = true;
  static A indexByteArray(const std::byte* block, std::size_t i) noexcept {
    return detail::loadElement<A>(block, i);
  }
  static void writeByteArray(std::byte* block, std::size_t i, const A& x) noexcept {
    detail::storeElement(block, i, x);
  }
};

/// A primitive element: PrimImpl<A> gives a size of at least one byte and indexed access to a
/// byte block.
template <class A>
concept Prim = requires(const std::byte* in, std::byte* out, std::size_t i, const A& x) {
  { PrimImpl<A>::sizeOf } -> std::convertible_to<std::size_t>;
  { PrimImpl<A>::indexByteArray(in, i) } -> std::same_as<A>;
  PrimImpl<A>::writeByteArray(out, i, x);
}
&&(PrimImpl<A>::sizeOf >= 1);

/// A primitive element kept as its own object representation (PrimImpl<A>::inPlace), so that an
/// array of them is viewed as A[].
template <class A>
concept PrimInPlace = Prim<A> && requires {
  requires PrimImpl<A>::inPlace;
};

namespace primitive {

template <Prim A>
class Vector;

/// A mutable primitive array: a view (first element, length) into a byte block that its copies and
/// slices share.
template <Prim A>
class MVector {
 public:
  /// The element type.
  using value_type = A;
  /// The bytes each element takes in the block.
  static constexpr std::size_t kElementSize = PrimImpl<A>::sizeOf;

  /// Throws std::length_error, "Primitive.basicUnsafeNew: length too large: N", when the byte
  /// length of n elements exceeds the signed 64-bit range.
  static void checkLength(std::size_t n) {
    if (!detail::fitsByteLength(n, kElementSize)) detail::throwLengthTooLarge("Primitive", n);
  }
  /// A block of n elements, not initialised, after checkLength. Throws std::bad_alloc when memory
  /// runs out.
  static MVector basicUnsafeNew(std::size_t n) {
    checkLength(n);
    return MVector(retain::ByteBlock::allocate(n * kElementSize), 0, n);
  }
  /// n elements whose bytes fill(p) writes at the block's first byte p (see
  /// vec::GeneratedFromBytes).
  template <class Fill>
  static MVector basicUnsafeGenerateBytes(std::size_t n, Fill fill) requires PrimInPlace<A> {
    MVector m = basicUnsafeNew(n);
    fill(m.block_.bytes);
    return m;
  }
  /// The number of elements.
  std::size_t basicLength() const noexcept { return length_; }
  /// Writes element i. Precondition: i < basicLength().
  void basicUnsafeWrite(std::size_t i, const A& x) noexcept {
    PrimImpl<A>::writeByteArray(block_.bytes, first_ + i, x);
  }
  /// Element i. Precondition: i < basicLength(), and element i written.
  A basicUnsafeRead(std::size_t i) const noexcept {
    return PrimImpl<A>::indexByteArray(block_.bytes, first_ + i);
  }
  /// The n elements from element i on, sharing the block. Precondition: i + n <= basicLength().
  MVector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return MVector(block_, first_ + i, n);
  }

 private:
  friend class Vector<A>;
  MVector() = default;
  MVector(retain::ByteBlock block, std::size_t first, std::size_t length)
      : block_(std::move(block)), first_(first), length_(length) {}

  retain::ByteBlock block_;
  std::size_t first_ = 0;
  std::size_t length_ = 0;
};

/// An immutable primitive array: a view (first element, length) into a shared byte block. A
/// random-access range of A values (size, empty, operator[], begin, end); a contiguous one, with
/// data(), for PrimInPlace elements. Copies and slices share the block.
template <Prim A>
class Vector : public detail::RangeInterface<Vector<A>> {
 public:
  /// The element type.
  using value_type = A;
  /// The mutable counterpart.
  using Mutable = MVector<A>;

  /// The empty array.
  Vector() = default;
  /// The elements of a list, copied into a block of their own.
  Vector(std::initializer_list<A> elements) : Vector(fromRange<Vector>(elements)) {}
  /// The elements of a std::vector, copied into a block of their own.
  explicit Vector(const std::vector<A>& elements) : Vector(fromRange<Vector>(elements)) {}

  /// `m` made immutable, its block taken over without a copy.
  static Vector basicUnsafeFreeze(Mutable m) { return Vector(std::move(m)); }
  /// The number of elements.
  std::size_t basicLength() const noexcept { return m_.length_; }
  /// Element i, by value. Precondition: i < basicLength().
  A basicUnsafeIndexM(std::size_t i) const noexcept { return m_.basicUnsafeRead(i); }
  /// The n elements from element i on, sharing the block. Precondition: i + n <= basicLength().
  Vector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return Vector(m_.basicUnsafeSlice(i, n));
  }
  /// The index of the view's first element within its block.
  std::size_t firstElement() const noexcept { return m_.first_; }
  /// The first element, viewed in place: the view's elements are data()[0 ... size() - 1].
  const A* data() const noexcept requires PrimInPlace<A> {
    return reinterpret_cast<const A*>(m_.block_.bytes) + m_.first_;
  }

  friend bool operator==(const Vector& a, const Vector& b) { return equal(a, b); }

 private:
  explicit Vector(Mutable m) : m_(std::move(m)) {}

  Mutable m_;
};

}  // namespace primitive

}  // namespace vec
