// vec::storable: arrays of plain fixed-size elements in contiguous memory.
//
// Element i of a storable array occupies the sizeOf bytes at address +
// i * sizeOf. An array's storage is always aligned to the element's
// alignment: a block allocated here, or memory that another owner keeps alive
// (a decoded input buffer, for instance), copied first when it is not.
// Elements whose layout is their own object representation (StorableInPlace)
// are viewed in place, so such an array is a contiguous range of A.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <retain/shared.hpp>
#include <vec/detail/object_bytes.hpp>
#include <vec/generic.hpp>
#include <vec/range.hpp>

namespace vec {

// Specialise for a type to give it a plain fixed-size layout.
template <class A>
struct StorableImpl;

// Trivially copyable types: their object representation, copied bytewise.
template <class A>
requires std::is_trivially_copyable_v<A>
struct StorableImpl<A> {
  static constexpr std::size_t sizeOf = sizeof(A);
  static constexpr std::size_t alignment = alignof(A);
  // The bytes are an A object: a block of them may be viewed as A[].
  static constexpr bool inPlace = true;
  static A peekElemOff(const std::byte* base, std::size_t i) noexcept {
    return detail::loadElement<A>(base, i);
  }
  static void pokeElemOff(std::byte* base, std::size_t i, const A& x) noexcept {
    detail::storeElement(base, i, x);
  }
};

// bool: one byte, any nonzero byte reading as true. Raw input may hold any
// byte, and copying one that is neither 0 nor 1 into a bool would make an
// invalid bool.
template <>
struct StorableImpl<bool> {
  static constexpr std::size_t sizeOf = 1;
  static constexpr std::size_t alignment = 1;
  static bool peekElemOff(const std::byte* base, std::size_t i) noexcept {
    return base[i] != std::byte{0};
  }
  static void pokeElemOff(std::byte* base, std::size_t i, bool x) noexcept {
    base[i] = static_cast<std::byte>(x ? 1 : 0);
  }
};

// A plain fixed-size layout: size, alignment (a power of two) and element
// access at an index of a memory block of any alignment.
template <class A>
concept Storable = requires(const std::byte* in, std::byte* out, std::size_t i, const A& x) {
  { StorableImpl<A>::sizeOf } -> std::convertible_to<std::size_t>;
  { StorableImpl<A>::alignment } -> std::convertible_to<std::size_t>;
  { StorableImpl<A>::peekElemOff(in, i) } -> std::same_as<A>;
  StorableImpl<A>::pokeElemOff(out, i, x);
}
&&std::has_single_bit(StorableImpl<A>::alignment);

// A storable element kept as its own object representation
// (StorableImpl<A>::inPlace), so that an array of them is viewed as A[].
template <class A>
concept StorableInPlace = Storable<A> && requires {
  requires StorableImpl<A>::inPlace;
};

namespace storable {

template <Storable A>
class Vector;

// Mutable storable array.
template <Storable A>
class MVector {
 public:
  using value_type = A;
  static constexpr std::size_t kElementSize = StorableImpl<A>::sizeOf;
  static constexpr std::size_t kAlignment = StorableImpl<A>::alignment;

  // Throws std::length_error when the byte length of n elements exceeds the
  // signed 64-bit range.
  static void checkLength(std::size_t n) {
    if (!detail::fitsByteLength(n, kElementSize == 0 ? 1 : kElementSize)) {
      detail::throwLengthTooLarge("Storable", n);
    }
  }
  // One block of n elements aligned to the element's alignment, after
  // checkLength.
  static MVector basicUnsafeNew(std::size_t n) {
    checkLength(n);
    retain::ByteBlock block = retain::ByteBlock::allocate(n * kElementSize, kAlignment);
    return MVector(std::move(block.keeper), block.bytes, n);
  }
  // n elements whose bytes fill(p) writes at the block's address p (see
  // vec::GeneratedFromBytes).
  template <class Fill>
  static MVector basicUnsafeGenerateBytes(std::size_t n, Fill fill) requires StorableInPlace<A> {
    MVector m = basicUnsafeNew(n);
    fill(m.address_);
    return m;
  }
  std::size_t basicLength() const noexcept { return length_; }
  void basicUnsafeWrite(std::size_t i, const A& x) noexcept {
    StorableImpl<A>::pokeElemOff(address_, i, x);
  }
  A basicUnsafeRead(std::size_t i) const noexcept {
    return StorableImpl<A>::peekElemOff(address_, i);
  }
  MVector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return MVector(owner_, address_ + i * kElementSize, n);
  }
  // The first byte of the view.
  std::byte* address() const noexcept { return address_; }

 private:
  friend class Vector<A>;
  MVector(retain::Keeper owner, std::byte* address, std::size_t length)
      : owner_(std::move(owner)), address_(address), length_(length) {}

  retain::Keeper owner_;
  std::byte* address_ = nullptr;
  std::size_t length_ = 0;
};

// Immutable storable array: a view (address, length) of memory that its
// owner keeps in place for as long as the array lives. A random-access
// range; a contiguous one, with data(), for StorableInPlace elements.
template <Storable A>
class Vector : public detail::RangeInterface<Vector<A>> {
 public:
  using value_type = A;
  using Mutable = MVector<A>;
  static constexpr std::size_t kElementSize = StorableImpl<A>::sizeOf;

  // The empty array.
  Vector() = default;
  // The elements of a list or of a std::vector, copied into a block of their
  // own.
  Vector(std::initializer_list<A> elements) : Vector(fromRange<Vector>(elements)) {}
  explicit Vector(const std::vector<A>& elements) : Vector(fromRange<Vector>(elements)) {}

  // The `length` elements at `address`, which `owner` keeps alive; the
  // memory must not change while the array lives. Memory that is not aligned
  // for A is copied into a block of its own instead, so that the storage is
  // always aligned.
  static Vector unsafeFromBuffer(retain::Keeper owner, const std::byte* address,
                                 std::size_t length) {
    if (reinterpret_cast<std::uintptr_t>(address) % StorableImpl<A>::alignment != 0) {
      Mutable copy = Mutable::basicUnsafeNew(length);
      std::memcpy(copy.address(), address, length * kElementSize);
      return basicUnsafeFreeze(std::move(copy));
    }
    return Vector(std::move(owner), address, length);
  }

  static Vector basicUnsafeFreeze(Mutable m) {
    return Vector(std::move(m.owner_), m.address_, m.length_);
  }
  std::size_t basicLength() const noexcept { return length_; }
  A basicUnsafeIndexM(std::size_t i) const noexcept {
    return StorableImpl<A>::peekElemOff(address_, i);
  }
  Vector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return Vector(owner_, address_ + i * kElementSize, n);
  }
  // The view's memory: length * sizeOf bytes from its address.
  std::span<const std::byte> bytes() const noexcept { return {address_, length_ * kElementSize}; }
  // The first element, viewed in place.
  const A* data() const noexcept requires StorableInPlace<A> {
    return reinterpret_cast<const A*>(address_);
  }
  // Whoever keeps the memory alive.
  const retain::Keeper& owner() const noexcept { return owner_; }

  friend bool operator==(const Vector& a, const Vector& b) { return equal(a, b); }

 private:
  Vector(retain::Keeper owner, const std::byte* address, std::size_t length)
      : owner_(std::move(owner)), address_(address), length_(length) {}

  retain::Keeper owner_;
  const std::byte* address_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace storable

}  // namespace vec
