// vec/storable.hpp: arrays of plain fixed-size elements in contiguous memory.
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

/// Specialise for a type to give it a plain fixed-size layout: `sizeOf`, `alignment` (a power of
/// two), and `peekElemOff(base, i)` / `pokeElemOff(base, i, x)`, which read and write element i at
/// `base + i * sizeOf` of memory of any alignment. `inPlace = true` says that the bytes are an A
/// object, so that an array of them is viewed as A[].
template <class A>
struct StorableImpl;

/// Trivially copyable types: their object representation, copied bytewise, in place.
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

/// bool: one byte, any nonzero byte reading as true; not in place. Raw input may hold any byte,
/// and copying one that is neither 0 nor 1 into a bool would make an invalid bool.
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

/// A type with a plain fixed-size layout: StorableImpl<A> gives a size, an alignment (a power of
/// two) and element access at an index of a memory block of any alignment.
template <class A>
concept Storable = requires(const std::byte* in, std::byte* out, std::size_t i, const A& x) {
  { StorableImpl<A>::sizeOf } -> std::convertible_to<std::size_t>;
  { StorableImpl<A>::alignment } -> std::convertible_to<std::size_t>;
  { StorableImpl<A>::peekElemOff(in, i) } -> std::same_as<A>;
  StorableImpl<A>::pokeElemOff(out, i, x);
}
&&std::has_single_bit(StorableImpl<A>::alignment);

/// A storable element kept as its own object representation (StorableImpl<A>::inPlace), so that
/// an array of them is viewed as A[].
template <class A>
concept StorableInPlace = Storable<A> && requires {
  requires StorableImpl<A>::inPlace;
};

namespace storable {

template <Storable A>
class Vector;

/// A mutable storable array: a view (address, length) of memory that its owner keeps alive, shared
/// by its copies and slices.
template <Storable A>
class MVector {
 public:
  /// The element type.
  using value_type = A;
  /// The bytes each element takes.
  static constexpr std::size_t kElementSize = StorableImpl<A>::sizeOf;
  /// The alignment of the array's memory.
  static constexpr std::size_t kAlignment = StorableImpl<A>::alignment;

  /// Throws std::length_error, "Storable.basicUnsafeNew: length too large: N", when the byte
  /// length of n elements exceeds the signed 64-bit range.
  static void checkLength(std::size_t n) {
    if (!detail::fitsByteLength(n, kElementSize == 0 ? 1 : kElementSize)) {
      detail::throwLengthTooLarge("Storable", n);
    }
  }
  /// One block of n elements, not initialised, aligned to the element's alignment, after
  /// checkLength. Throws std::bad_alloc when memory runs out.
  static MVector basicUnsafeNew(std::size_t n) {
    checkLength(n);
    retain::ByteBlock block = retain::ByteBlock::allocate(n * kElementSize, kAlignment);
    return MVector(std::move(block.keeper), block.bytes, n);
  }
  /// n elements whose bytes fill(p) writes at the block's address p (see
  /// vec::GeneratedFromBytes).
  template <class Fill>
  static MVector basicUnsafeGenerateBytes(std::size_t n, Fill fill) requires StorableInPlace<A> {
    MVector m = basicUnsafeNew(n);
    fill(m.address_);
    return m;
  }
  /// The number of elements.
  std::size_t basicLength() const noexcept { return length_; }
  /// Writes element i. Precondition: i < basicLength().
  void basicUnsafeWrite(std::size_t i, const A& x) noexcept {
    StorableImpl<A>::pokeElemOff(address_, i, x);
  }
  /// Element i. Precondition: i < basicLength(), and element i written.
  A basicUnsafeRead(std::size_t i) const noexcept {
    return StorableImpl<A>::peekElemOff(address_, i);
  }
  /// The n elements from element i on, sharing the memory. Precondition: i + n <= basicLength().
  MVector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return MVector(owner_, address_ + i * kElementSize, n);
  }
  /// The first byte of the view, for writing its elements' bytes directly.
  std::byte* address() const noexcept { return address_; }

 private:
  friend class Vector<A>;
  MVector(retain::Keeper owner, std::byte* address, std::size_t length)
      : owner_(std::move(owner)), address_(address), length_(length) {}

  retain::Keeper owner_;
  std::byte* address_ = nullptr;
  std::size_t length_ = 0;
};

/// An immutable storable array: a view (address, length) of memory, aligned for A, that its owner
/// keeps in place for as long as the array lives. A random-access range of A values (size, empty,
/// operator[], begin, end); a contiguous one, with data(), for StorableInPlace elements. Copies
/// and slices share the memory and its owner.
template <Storable A>
class Vector : public detail::RangeInterface<Vector<A>> {
 public:
  /// The element type.
  using value_type = A;
  /// The mutable counterpart.
  using Mutable = MVector<A>;
  /// The bytes each element takes.
  static constexpr std::size_t kElementSize = StorableImpl<A>::sizeOf;

  /// The empty array.
  Vector() = default;
  /// The elements of a list, copied into a block of their own.
  Vector(std::initializer_list<A> elements) : Vector(fromRange<Vector>(elements)) {}
  /// The elements of a std::vector, copied into a block of their own.
  explicit Vector(const std::vector<A>& elements) : Vector(fromRange<Vector>(elements)) {}

  /// The `length` elements at `address`, which `owner` keeps alive; the memory must not change
  /// while the array lives. Memory that is not aligned for A is copied into a block of its own
  /// instead (then `owner` is not kept), so that the storage is always aligned.
  static Vector unsafeFromBuffer(retain::Keeper owner, const std::byte* address,
                                 std::size_t length) {
    if (reinterpret_cast<std::uintptr_t>(address) % StorableImpl<A>::alignment != 0) {
      Mutable copy = Mutable::basicUnsafeNew(length);
      std::memcpy(copy.address(), address, length * kElementSize);
      return basicUnsafeFreeze(std::move(copy));
    }
    return Vector(std::move(owner), address, length);
  }

  /// `m` made immutable, its memory taken over without a copy.
  static Vector basicUnsafeFreeze(Mutable m) {
    return Vector(std::move(m.owner_), m.address_, m.length_);
  }
  /// The number of elements.
  std::size_t basicLength() const noexcept { return length_; }
  /// Element i, by value. Precondition: i < basicLength().
  A basicUnsafeIndexM(std::size_t i) const noexcept {
    return StorableImpl<A>::peekElemOff(address_, i);
  }
  /// The n elements from element i on, sharing the memory. Precondition: i + n <= basicLength().
  Vector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return Vector(owner_, address_ + i * kElementSize, n);
  }
  /// The view's memory: length * sizeOf bytes from its address.
  std::span<const std::byte> bytes() const noexcept { return {address_, length_ * kElementSize}; }
  /// The first element, viewed in place: the view's elements are data()[0 ... size() - 1].
  const A* data() const noexcept requires StorableInPlace<A> {
    return reinterpret_cast<const A*>(address_);
  }
  /// Whoever keeps the memory alive.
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
