// serial/detail/converted.hpp: the codec of a type written as another type it converts to and
// from without loss (an enumeration as its underlying type, a duration as its count).
// Internal: not part of the public interface.
//
// It keeps the other codec's fast and fixed-width forms.
//
// A Conversion type gives: using Value = T; using Stored = U;
// static U store(const T&); static T load(U); and, when a T's memory is
// its U's, static constexpr bool keepsMemory = true, so that runs of T
// convert in bulk as runs of U do.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

#include <serial/builder.hpp>
#include <serial/codec.hpp>
#include <serial/detail/swap_layout.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace serial::detail {

template <class Conversion, Reader R>
class ConvertedReader {
 public:
  using value_type = typename Conversion::Value;
  static constexpr std::size_t minSize = minSizeOf<R>;

  explicit ConvertedReader(R inner) : inner_(std::move(inner)) {}

  std::optional<value_type> tryRead(Input& in) const requires FastReader<R> {
    auto x = inner_.tryRead(in);
    if (!x) return std::nullopt;
    return Conversion::load(std::move(*x));
  }
  Task<value_type> read(Input& in) const {
    co_return Conversion::load(co_await serial::read(in, inner_));
  }

 protected:
  R inner_;
};

// R is a FixedWidthReader (checked where the reader is chosen).
template <class Conversion, class R>
class FixedConvertedReader : public ConvertedReader<Conversion, R> {
 public:
  using value_type = typename Conversion::Value;
  static constexpr std::size_t fixedSize = R::fixedSize;

  using ConvertedReader<Conversion, R>::ConvertedReader;

  value_type decode(const std::byte* p) const { return Conversion::load(this->inner_.decode(p)); }
};

template <class Conversion, class R>
using ConvertedReaderOf =
    std::conditional_t<FixedWidthReader<R> &&
                           std::default_initializable<typename Conversion::Value>,
                       FixedConvertedReader<Conversion, R>, ConvertedReader<Conversion, R>>;

template <class Conversion, class U = typename Conversion::Stored>
struct ConvertedCodec {
  using Value = typename Conversion::Value;

  static void put(Builder& out, const Value& x) { serial::put(out, Conversion::store(x)); }
  static auto get() {
    return ConvertedReaderOf<Conversion, decltype(serial::get<U>())>(serial::get<U>());
  }
};

template <class Conversion, FixedWidthSerialize U>
struct ConvertedCodec<Conversion, U> {
  using Value = typename Conversion::Value;
  static constexpr std::size_t fixedSize = SerializeImpl<U>::fixedSize;
  static constexpr SwapLayout swapLayout = [] {
    if constexpr (requires { requires Conversion::keepsMemory; }) return swapLayoutOf<U>;
    return SwapLayout();
  }();

  static void encode(std::byte* p, const Value& x) {
    SerializeImpl<U>::encode(p, Conversion::store(x));
  }
  static void put(Builder& out, const Value& x) {
    SerializeImpl<U>::put(out, Conversion::store(x));
  }
  static auto get() {
    return ConvertedReaderOf<Conversion, decltype(serial::get<U>())>(serial::get<U>());
  }
};

}  // namespace serial::detail
