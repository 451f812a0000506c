// serial/array.hpp: the codec of std::array<T, N>: its N elements in order, each through T's
// codec, with no count.
//
// N is part of the type, so nothing is read to learn it. An array of N >= 1 fixed-width elements
// has a fixed-width codec itself, converted as one run where T converts in bulk.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

#include <serial/builder.hpp>
#include <serial/codec.hpp>
#include <serial/detail/swap_layout.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace serial {

namespace detail {

template <Reader R, std::size_t N>
class ArrayReader {
  using Element = typename R::value_type;
  // Where elements are kept while they are read: the array itself when its
  // elements can be made before they are read, else one optional each.
  using Slots = std::conditional_t<std::default_initializable<Element>, std::array<Element, N>,
                                   std::array<std::optional<Element>, N>>;

 public:
  using value_type = std::array<Element, N>;
  static constexpr std::size_t minSize = N * minSizeOf<R>;

  explicit ArrayReader(R element) : element_(std::move(element)) {}

  std::optional<value_type> tryRead(Input& in) const requires FastReader<R> {
    Slots slots;
    std::size_t i = 0;
    try {
      for (; i < N; ++i) {
        std::optional<Element> x = element_.tryRead(in);
        if (!x) return std::nullopt;
        slots[i] = std::move(*x);
      }
    } catch (ReadFailure& failure) {
      failure.addOuterIndex(i);
      throw;
    }
    return finish(slots);
  }

  Task<value_type> read(Input& in) const {
    Slots slots;
    std::size_t i = 0;
    try {
      for (; i < N; ++i) slots[i] = co_await serial::read(in, element_);
    } catch (ReadFailure& failure) {
      failure.addOuterIndex(i);
      throw;
    }
    co_return finish(slots);
  }

 protected:
  static value_type finish(Slots& slots) {
    if constexpr (std::same_as<Slots, value_type>) {
      return std::move(slots);
    } else {
      return [&]<std::size_t... Is>(std::index_sequence<Is...>) {
        return value_type{std::move(*slots[Is])...};
      }
      (std::make_index_sequence<N>{});
    }
  }

  R element_;
};

// N fixed-width elements: one unit of N * width bytes. R is a
// FixedWidthReader (checked where the reader is chosen).
template <class R, std::size_t N>
class FixedArrayReader : public ArrayReader<R, N> {
  using Element = typename R::value_type;
  static constexpr std::size_t width = R::fixedSize;

 public:
  using value_type = std::array<typename R::value_type, N>;
  static constexpr std::size_t fixedSize = N * width;

  using ArrayReader<R, N>::ArrayReader;

  value_type decode(const std::byte* p) const {
    value_type a;
    if constexpr (SwappedInBulk<value_type> && std::same_as<R, decltype(serial::get<Element>())>) {
      swapRun<value_type>(reinterpret_cast<std::byte*>(&a), p, 1);
    } else {
      for (std::size_t i = 0; i < N; ++i) a[i] = this->element_.decode(p + i * width);
    }
    return a;
  }
  std::optional<value_type> tryRead(Input& in) const { return tryReadFixed(*this, in); }
  Task<value_type> read(Input& in) const {
    co_await in.demandInput(fixedSize);
    value_type value = decode(in.cursor());
    in.advance(fixedSize);
    co_return value;
  }
};

template <class R, std::size_t N>
using ArrayReaderOf =
    std::conditional_t<(N >= 1) && FixedWidthReader<R>, FixedArrayReader<R, N>, ArrayReader<R, N>>;

template <class T, std::size_t N>
struct ArrayCodec {
  static void put(Builder& out, const std::array<T, N>& a) {
    for (const T& x : a) serial::put(out, x);
  }
  static auto get() { return ArrayReaderOf<decltype(serial::get<T>()), N>(serial::get<T>()); }
};

template <class T, std::size_t N>
struct FixedArrayCodec : ArrayCodec<T, N> {
  static constexpr std::size_t fixedSize = N * SerializeImpl<T>::fixedSize;
  static constexpr SwapLayout swapLayout = repeatLayout(swapLayoutOf<T>, N);

  static void encode(std::byte* p, const std::array<T, N>& a) {
    if constexpr (SwappedInBulk<std::array<T, N>>) {
      swapRun<std::array<T, N>>(p, reinterpret_cast<const std::byte*>(&a), 1);
    } else {
      for (std::size_t i = 0; i < N; ++i)
        SerializeImpl<T>::encode(p + i * SerializeImpl<T>::fixedSize, a[i]);
    }
  }
  static void put(Builder& out, const std::array<T, N>& a) {
    encode(out.reserve(fixedSize), a);
    out.advance(fixedSize);
  }
};

}  // namespace detail

/// std::array<T, N>: its N elements in order, with no count; fixed-width for fixed-width T and
/// N >= 1.
template <Serialize T, std::size_t N>
struct SerializeImpl<std::array<T, N>>
    : std::conditional_t<(N >= 1) && FixedWidthSerialize<T>, detail::FixedArrayCodec<T, N>,
                         detail::ArrayCodec<T, N>> {};

}  // namespace serial
