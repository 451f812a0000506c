// serial/variant.hpp: the codec of std::variant<Ts...> of at most 256 alternatives: the index of
// the alternative it holds in one byte (0 for the first), then that alternative through its codec.
//
// An index the variant type lacks fails the read with "Failed reading: variant: invalid index N of
// M alternatives". Writing a variant without a value (valueless by exception) throws
// std::bad_variant_access.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>

#include <serial/builder.hpp>
#include <serial/codec.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace serial {

namespace detail {

template <class V, Reader... Rs>
class VariantReader {
  static constexpr std::size_t count = sizeof...(Rs);

 public:
  using value_type = V;
  static constexpr std::size_t minSize = 1;

  explicit VariantReader(Rs... readers) : readers_(std::move(readers)...) {}

  std::optional<V> tryRead(Input& in) const requires(FastReader<Rs>&&...) {
    if (in.available() < 1) return std::nullopt;
    const auto index = std::to_integer<std::size_t>(*in.cursor());
    if (index >= count) return std::nullopt;
    in.advance(1);
    return tryAlternative(index, in);
  }

  Task<V> read(Input& in) const {
    co_await in.demandInput(1);
    const auto index = std::to_integer<std::size_t>(*in.cursor());
    if (index >= count) {
      fail("variant: invalid index " + std::to_string(index) + " of " + std::to_string(count) +
           " alternatives");
    }
    in.advance(1);
    co_return co_await readAlternative(index, in);
  }

 private:
  // Alternative `index`, found by a chain of comparisons rather than a table
  // of functions, which Clang 14 cannot always emit for templates.
  template <std::size_t I = 0>
  std::optional<V> tryAlternative(std::size_t index, Input& in) const {
    if constexpr (I + 1 < count) {
      if (index != I) return tryAlternative<I + 1>(index, in);
    }
    auto x = std::get<I>(readers_).tryRead(in);
    if (!x) return std::nullopt;
    return V(std::in_place_index<I>, std::move(*x));
  }

  template <std::size_t I = 0>
  Task<V> readAlternative(std::size_t index, Input& in) const {
    if constexpr (I + 1 < count) {
      if (index != I) return readAlternative<I + 1>(index, in);
    }
    return readIndex<I>(in);
  }

  template <std::size_t I>
  Task<V> readIndex(Input& in) const {
    co_return V(std::in_place_index<I>, co_await serial::read(in, std::get<I>(readers_)));
  }

  std::tuple<Rs...> readers_;
};

}  // namespace detail

/// std::variant<Ts...>: the alternative's index in one byte, then the alternative.
template <Serialize... Ts>
requires(sizeof...(Ts) <= 256) struct SerializeImpl<std::variant<Ts...>> {
  static void put(Builder& out, const std::variant<Ts...>& v) {
    if (v.valueless_by_exception()) throw std::bad_variant_access();
    *out.reserve(1) = static_cast<std::byte>(v.index());
    out.advance(1);
    std::visit([&out](const auto& alternative) { serial::put(out, alternative); }, v);
  }
  static auto get() {
    return detail::VariantReader<std::variant<Ts...>, decltype(serial::get<Ts>())...>(
        serial::get<Ts>()...);
  }
};

}  // namespace serial
