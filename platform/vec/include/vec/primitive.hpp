// vec::primitive: arrays of primitive elements in a byte block.
//
// A primitive element type has a fixed size of at least one byte and reads
// and writes itself at an element index of a byte block (PrimImpl). The
// block is a plain byte array; an immutable array is a view (first element,
// length) into a shared block.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include <vec/generic.hpp>

namespace vec {

// Specialise for a type to make it a primitive element.
template <class A>
struct PrimImpl;

// The arithmetic types are primitive elements, stored in host order.
template <class A>
requires std::is_arithmetic_v<A>
struct PrimImpl<A> {
  static constexpr std::size_t sizeOf = sizeof(A);
  static A indexByteArray(const std::byte* block, std::size_t i) noexcept {
    std::array<std::byte, sizeof(A)> raw;
    std::memcpy(raw.data(), block + i * sizeOf, sizeOf);
    return std::bit_cast<A>(raw);
  }
  static void writeByteArray(std::byte* block, std::size_t i, const A& x) noexcept {
    std::memcpy(block + i * sizeOf, &x, sizeOf);
  }
};

// A primitive element: a size of at least one byte and indexed access to a
// byte block.
template <class A>
concept Prim = requires(const std::byte* in, std::byte* out, std::size_t i, const A& x) {
  { PrimImpl<A>::sizeOf } -> std::convertible_to<std::size_t>;
  { PrimImpl<A>::indexByteArray(in, i) } -> std::same_as<A>;
  PrimImpl<A>::writeByteArray(out, i, x);
}
&&(PrimImpl<A>::sizeOf >= 1);

namespace primitive {

template <Prim A>
class Vector;

// Mutable primitive array.
template <Prim A>
class MVector {
 public:
  using value_type = A;
  static constexpr std::size_t kElementSize = PrimImpl<A>::sizeOf;

  // Throws std::length_error when the byte length of n elements exceeds the
  // signed 64-bit range.
  static void checkLength(std::size_t n) {
    if (!detail::fitsByteLength(n, kElementSize)) detail::throwLengthTooLarge("Primitive", n);
  }
  // A block of n elements, after checkLength.
  static MVector basicUnsafeNew(std::size_t n) {
    checkLength(n);
    return MVector(std::shared_ptr<std::byte[]>(new std::byte[n * kElementSize]), 0, n);
  }
  std::size_t basicLength() const noexcept { return length_; }
  void basicUnsafeWrite(std::size_t i, const A& x) noexcept {
    PrimImpl<A>::writeByteArray(block_.get(), first_ + i, x);
  }
  A basicUnsafeRead(std::size_t i) const noexcept {
    return PrimImpl<A>::indexByteArray(block_.get(), first_ + i);
  }
  MVector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return MVector(block_, first_ + i, n);
  }

 private:
  friend class Vector<A>;
  MVector() = default;
  MVector(std::shared_ptr<std::byte[]> block, std::size_t first, std::size_t length)
      : block_(std::move(block)), first_(first), length_(length) {}

  std::shared_ptr<std::byte[]> block_;
  std::size_t first_ = 0;
  std::size_t length_ = 0;
};

// Immutable primitive array: a view (first element, length) into a shared
// byte block.
template <Prim A>
class Vector {
 public:
  using value_type = A;
  using Mutable = MVector<A>;

  // The empty array.
  Vector() = default;

  static Vector basicUnsafeFreeze(Mutable m) { return Vector(std::move(m)); }
  std::size_t basicLength() const noexcept { return m_.length_; }
  A basicUnsafeIndexM(std::size_t i) const noexcept { return m_.basicUnsafeRead(i); }
  Vector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return Vector(m_.basicUnsafeSlice(i, n));
  }
  // Index of the view's first element within its block.
  std::size_t firstElement() const noexcept { return m_.first_; }

  friend bool operator==(const Vector& a, const Vector& b) { return equal(a, b); }

 private:
  explicit Vector(Mutable m) : m_(std::move(m)) {}

  Mutable m_;
};

}  // namespace primitive

}  // namespace vec
