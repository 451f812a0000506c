// serial/codec.hpp: Serialize, the per-type codec interface, and its implementations for the
// arithmetic and character types and for pairs.
//
// A type takes part by specialising SerializeImpl<T> with `put(Builder&, x)`
// and `get()` returning a reader action for T. Integers, characters and the
// 4- and 8-byte IEEE floating types are written big-endian at their full
// width; bool is one byte 0 or 1; a pair is its first component, then its
// second.
//
// `put` and `get` of a type without a codec fail the build, the first error
// naming the part at fault (Rec in a std::vector<Rec>) and the header to
// include or the codec to write. Whether a type has a codec is the
// Serialize concept, not whether a call compiles.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include <serial/builder.hpp>
#include <serial/bytes.hpp>
#include <serial/compiled.hpp>
#include <serial/detail/missing_codec.hpp>
#include <serial/detail/swap_layout.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace serial {

/// Specialise for a type to give it its codec: `static void put(Builder&, const T&)` writes a
/// value, `static get()` returns a reader action for T (see Reader). A codec whose values always
/// take the same number of bytes may also give `static constexpr std::size_t fixedSize` and
/// `static void encode(std::byte*, const T&)` (FixedWidthSerialize), so that arrays of it are
/// written in one loop. Records derive theirs in one line from serial::Fields.
template <class T>
struct SerializeImpl;

/// A type with a codec: `put` writes it, `get()` is a reader action for it.
template <class T>
concept Serialize = requires(Builder& out, const T& value) {
  { SerializeImpl<T>::put(out, value) } -> std::same_as<void>;
  { SerializeImpl<T>::get() } -> Reader;
  requires std::same_as<typename decltype(SerializeImpl<T>::get())::value_type, T>;
};

/// A codec whose encoding always takes `fixedSize` bytes, written by `encode` into space the caller
/// has reserved.
template <class T>
concept FixedWidthSerialize = Serialize<T> && requires(std::byte* p, const T& value) {
  { SerializeImpl<T>::fixedSize } -> std::convertible_to<std::size_t>;
  SerializeImpl<T>::encode(p, value);
};

namespace detail {

// What the rejections of a missing codec ask of a type.
struct Codecs {
  template <class T>
  static constexpr bool has = Serialize<T>;
};

}  // namespace detail

/// Appends the encoding of `value`.
template <Serialize T>
void put(Builder& out, const T& value) {
  if constexpr (detail::CompiledPut<T>) {
    CompiledCodec<T>::put(out, value);
  } else {
    SerializeImpl<T>::put(out, value);
  }
}
/// Without a codec: the build fails, the first error naming the part of T without one and what to
/// include or write.
template <class T>
requires(!Serialize<T>) void put(Builder&, const T&) {
  detail::rejectMissingCodec<T, detail::Codecs>();
}

/// The reader action for a T.
template <Serialize T>
auto get() {
  return SerializeImpl<T>::get();
}
/// Without a codec: the build fails saying what T lacks. The deduced return type has the call
/// fail here, before any error its result would cause.
template <class T>
requires(!Serialize<T>) auto get() { detail::rejectMissingCodec<T, detail::Codecs>(); }

/// The encoding of `value` as one block (`put` rejects a type without codec).
template <class T>
Bytes encode(const T& value) {
  Builder out;
  put(out, value);
  return out.toBytes();
}

namespace detail {

template <class T>
concept BigEndianScalar = (std::is_integral_v<T> && !std::same_as<T, bool>) ||
                          (std::is_floating_point_v<T> && std::numeric_limits<T>::is_iec559 &&
                           (sizeof(T) == 4 || sizeof(T) == 8));

template <std::size_t N>
using UnsignedOfSize = std::conditional_t<
    N == 1, std::uint8_t,
    std::conditional_t<N == 2, std::uint16_t,
                       std::conditional_t<N == 4, std::uint32_t, std::uint64_t>>>;

template <class U>
constexpr U byteSwap(U v) noexcept {
  if constexpr (sizeof(U) == 1) {
    return v;
  } else if constexpr (sizeof(U) == 2) {
    return static_cast<U>(__builtin_bswap16(v));
  } else if constexpr (sizeof(U) == 4) {
    return __builtin_bswap32(v);
  } else {
    return __builtin_bswap64(v);
  }
}

// Host order <-> big-endian for a scalar's bit pattern.
template <class U>
constexpr U toBigEndian(U v) noexcept {
  if constexpr (std::endian::native == std::endian::big) {
    return v;
  } else {
    return byteSwap(v);
  }
}

template <BigEndianScalar T>
void encodeBigEndian(std::byte* p, T value) noexcept {
  using U = UnsignedOfSize<sizeof(T)>;
  const U bits = toBigEndian(std::bit_cast<U>(value));
  std::memcpy(p, &bits, sizeof(U));
}

template <BigEndianScalar T>
T decodeBigEndian(const std::byte* p) noexcept {
  using U = UnsignedOfSize<sizeof(T)>;
  U bits;
  std::memcpy(&bits, p, sizeof(U));
  return std::bit_cast<T>(toBigEndian(bits));
}

template <BigEndianScalar T>
struct BigEndianReader {
  using value_type = T;
  static constexpr std::size_t fixedSize = sizeof(T);

  T decode(const std::byte* p) const noexcept { return decodeBigEndian<T>(p); }
  std::optional<T> tryRead(Input& in) const noexcept { return tryReadFixed(*this, in); }
  Task<T> read(Input& in) const {
    co_await in.demandInput(fixedSize);
    const T value = decode(in.cursor());
    in.advance(fixedSize);
    co_return value;
  }
};

struct BoolReader {
  using value_type = bool;
  static constexpr std::size_t minSize = 1;

  // A template of its result type, so that only a unit that reads a bool
  // instantiates std::optional<bool>.
  template <std::same_as<std::optional<bool>> Result = std::optional<bool>>
  Result tryRead(Input& in) const noexcept {
    if (in.available() < 1) return Result();
    const auto byte = std::to_integer<unsigned>(*in.cursor());
    if (byte > 1) return Result();
    in.advance(1);
    return Result(byte == 1);
  }
  // Compiled in the library: an inline coroutine of a class that is not a
  // template costs every unit that includes it its frame.
  Task<bool> read(Input& in) const;
};

template <class A, class B>
struct PairReader {
  using value_type = std::pair<A, B>;

  decltype(SerializeImpl<A>::get()) first;
  decltype(SerializeImpl<B>::get()) second;

  static constexpr std::size_t minSize = minSizeOf<decltype(first)> + minSizeOf<decltype(second)>;

  std::optional<value_type> tryRead(Input& in) const requires FastReader<decltype(first)> &&
      FastReader<decltype(second)> {
    std::optional<A> a = first.tryRead(in);
    if (!a) return std::nullopt;
    std::optional<B> b = second.tryRead(in);
    if (!b) return std::nullopt;
    return value_type(std::move(*a), std::move(*b));
  }
  bool tryReadInto(Input& in, value_type& out) const requires FastReader<decltype(first)> &&
      FastReader<decltype(second)> {
    return serial::tryReadInto(first, in, out.first) && serial::tryReadInto(second, in, out.second);
  }
  Task<value_type> read(Input& in) const {
    A a = co_await serial::read(in, first);
    B b = co_await serial::read(in, second);
    co_return value_type(std::move(a), std::move(b));
  }
};

}  // namespace detail

/// Integers, characters and IEEE floating types of 4 or 8 bytes: big-endian, full width.
template <detail::BigEndianScalar T>
struct SerializeImpl<T> {
  static constexpr std::size_t fixedSize = sizeof(T);
  static constexpr detail::SwapLayout swapLayout = detail::isScalarWidth(sizeof(T))
                                                       ? detail::SwapLayout::scalar(sizeof(T))
                                                       : detail::SwapLayout();
  static void encode(std::byte* p, T value) noexcept { detail::encodeBigEndian(p, value); }
  static void put(Builder& out, T value) {
    encode(out.reserve(fixedSize), value);
    out.advance(fixedSize);
  }
  static detail::BigEndianReader<T> get() noexcept { return {}; }
};

/// bool: one byte, 0 or 1; any other byte fails the read with "Failed reading: bool: invalid byte
/// N".
template <>
struct SerializeImpl<bool> {
  static void put(Builder& out, bool value) {
    *out.reserve(1) = std::byte{value ? std::uint8_t{1} : std::uint8_t{0}};
    out.advance(1);
  }
  static detail::BoolReader get() noexcept { return {}; }
};

/// Pairs: the first component, then the second, each through its own codec.
template <Serialize A, Serialize B>
struct SerializeImpl<std::pair<A, B>> {
  static void put(Builder& out, const std::pair<A, B>& value) {
    serial::put(out, value.first);
    serial::put(out, value.second);
  }
  static detail::PairReader<A, B> get() { return {serial::get<A>(), serial::get<B>()}; }
};

}  // namespace serial
