// vec/unboxed.hpp: arrays whose representation the element type chooses.
//
// UnboxImpl<A> names the immutable and mutable representation of arrays of
// A. Arithmetic types use a primitive array; a pair is a pair of unboxed
// arrays, one per component, so nested pairs unbox recursively.
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include <vec/generic.hpp>
#include <vec/primitive.hpp>
#include <vec/range.hpp>

namespace vec {

/// Specialise for a type to make it an unboxed element: `Vector` and `MVector` name the immutable
/// and mutable arrays that represent arrays of it, satisfying GenericVector and GenericMVector.
/// Given for the arithmetic types (primitive arrays) and for pairs of unboxed elements (one
/// unboxed array per component).
template <class A>
struct UnboxImpl;

/// An unboxed element type: its UnboxImpl names a GenericVector of A and that array's Mutable.
template <class A>
concept Unbox = GenericVector<typename UnboxImpl<A>::Vector> &&
                std::same_as < typename UnboxImpl<A>::Vector::Mutable,
typename UnboxImpl<A>::MVector > &&std::same_as<typename UnboxImpl<A>::Vector::value_type, A>;

namespace unboxed {

template <Unbox A>
class Vector;

/// A mutable unboxed array, held in A's mutable representation.
template <Unbox A>
class MVector {
 public:
  /// The element type.
  using value_type = A;
  /// The representation, `UnboxImpl<A>::MVector`.
  using Rep = typename UnboxImpl<A>::MVector;

  /// The representation's size check: throws what its basicUnsafeNew(n) would throw for the size.
  static void checkLength(std::size_t n) { vec::checkLength<Rep>(n); }
  /// n elements, as the representation allocates them (a primitive block is not initialised).
  static MVector basicUnsafeNew(std::size_t n) { return MVector(Rep::basicUnsafeNew(n)); }
  /// From the elements' bytes, where the representation is made from them
  /// (see vec::GeneratedFromBytes).
  template <class Fill>
  static MVector basicUnsafeGenerateBytes(std::size_t n, Fill fill) requires requires(Fill f) {
    Rep::basicUnsafeGenerateBytes(n, std::move(f));
  }
  { return MVector(Rep::basicUnsafeGenerateBytes(n, std::move(fill))); }
  /// The number of elements.
  std::size_t basicLength() const noexcept { return rep_.basicLength(); }
  /// Writes element i. Precondition: i < basicLength().
  void basicUnsafeWrite(std::size_t i, A x) { rep_.basicUnsafeWrite(i, std::move(x)); }
  /// The n elements from element i on, sharing the storage. Precondition: i + n <= basicLength().
  MVector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return MVector(rep_.basicUnsafeSlice(i, n));
  }

 private:
  friend class Vector<A>;
  explicit MVector(Rep rep) : rep_(std::move(rep)) {}

  Rep rep_;
};

/// An immutable unboxed array, held in A's representation; a random-access range of A values
/// (size, empty, operator[], begin, end). Copies and slices share the storage.
template <Unbox A>
class Vector : public detail::RangeInterface<Vector<A>> {
 public:
  /// The element type.
  using value_type = A;
  /// The mutable counterpart.
  using Mutable = MVector<A>;
  /// The representation, `UnboxImpl<A>::Vector`.
  using Rep = typename UnboxImpl<A>::Vector;

  /// The empty array.
  Vector() = default;
  /// The elements of a list, copied.
  Vector(std::initializer_list<A> elements) : Vector(fromRange<Vector>(elements)) {}
  /// The elements of a std::vector, copied.
  explicit Vector(const std::vector<A>& elements) : Vector(fromRange<Vector>(elements)) {}

  /// `m` made immutable without a copy.
  static Vector basicUnsafeFreeze(Mutable m) {
    return Vector(Rep::basicUnsafeFreeze(std::move(m.rep_)));
  }
  /// The number of elements.
  std::size_t basicLength() const noexcept { return rep_.basicLength(); }
  /// Element i, by value. Precondition: i < basicLength().
  A basicUnsafeIndexM(std::size_t i) const { return rep_.basicUnsafeIndexM(i); }
  /// The first element, viewed in place, where the representation is a
  /// contiguous array of A (the arithmetic types').
  const A* data() const noexcept requires requires(const Rep& r) {
    { r.data() } -> std::same_as<const A*>;
  }
  { return rep_.data(); }
  /// The n elements from element i on, sharing the storage. Precondition: i + n <= basicLength().
  Vector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return Vector(rep_.basicUnsafeSlice(i, n));
  }

  friend bool operator==(const Vector& a, const Vector& b) { return equal(a, b); }

 private:
  explicit Vector(Rep rep) : rep_(std::move(rep)) {}

  Rep rep_;
};

}  // namespace unboxed

namespace detail {

template <class A, class B>
class PairVector;

// Mutable representation of unboxed pairs: one array per component.
template <class A, class B>
class PairMVector {
 public:
  using value_type = std::pair<A, B>;

  // The components' size checks, in allocation order.
  static void checkLength(std::size_t n) {
    vec::checkLength<unboxed::MVector<A>>(n);
    vec::checkLength<unboxed::MVector<B>>(n);
  }
  static PairMVector basicUnsafeNew(std::size_t n) {
    return PairMVector(unboxed::MVector<A>::basicUnsafeNew(n),
                       unboxed::MVector<B>::basicUnsafeNew(n));
  }
  std::size_t basicLength() const noexcept { return first_.basicLength(); }
  void basicUnsafeWrite(std::size_t i, value_type x) {
    first_.basicUnsafeWrite(i, std::move(x.first));
    second_.basicUnsafeWrite(i, std::move(x.second));
  }
  PairMVector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return PairMVector(first_.basicUnsafeSlice(i, n), second_.basicUnsafeSlice(i, n));
  }

 private:
  friend class PairVector<A, B>;
  PairMVector(unboxed::MVector<A> first, unboxed::MVector<B> second)
      : first_(std::move(first)), second_(std::move(second)) {}

  unboxed::MVector<A> first_;
  unboxed::MVector<B> second_;
};

// Immutable representation of unboxed pairs.
template <class A, class B>
class PairVector {
 public:
  using value_type = std::pair<A, B>;
  using Mutable = PairMVector<A, B>;

  PairVector() = default;

  static PairVector basicUnsafeFreeze(Mutable m) {
    return PairVector(unboxed::Vector<A>::basicUnsafeFreeze(std::move(m.first_)),
                      unboxed::Vector<B>::basicUnsafeFreeze(std::move(m.second_)));
  }
  std::size_t basicLength() const noexcept { return first_.basicLength(); }
  value_type basicUnsafeIndexM(std::size_t i) const {
    return {first_.basicUnsafeIndexM(i), second_.basicUnsafeIndexM(i)};
  }
  PairVector basicUnsafeSlice(std::size_t i, std::size_t n) const {
    return PairVector(first_.basicUnsafeSlice(i, n), second_.basicUnsafeSlice(i, n));
  }

 private:
  PairVector(unboxed::Vector<A> first, unboxed::Vector<B> second)
      : first_(std::move(first)), second_(std::move(second)) {}

  unboxed::Vector<A> first_;
  unboxed::Vector<B> second_;
};

}  // namespace detail

/// Arithmetic types unbox into a primitive array.
template <class A>
requires std::is_arithmetic_v<A>
struct UnboxImpl<A> {
  using Vector = primitive::Vector<A>;
  using MVector = primitive::MVector<A>;
};

/// Pairs of unboxed elements unbox into one array per component, so nested pairs unbox
/// recursively.
template <Unbox A, Unbox B>
struct UnboxImpl<std::pair<A, B>> {
  using Vector = detail::PairVector<A, B>;
  using MVector = detail::PairMVector<A, B>;
};

}  // namespace vec
