// serial/optional.hpp: the codec of std::optional<T>: one tag byte, 0 for empty or 1 for a value,
// then the value through T's codec.
//
// Any other tag fails the read with "Failed reading: optional: invalid tag N".
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <serial/builder.hpp>
#include <serial/codec.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace serial {

namespace detail {

template <Reader R>
class OptionalReader {
 public:
  using value_type = std::optional<typename R::value_type>;
  static constexpr std::size_t minSize = 1;

  explicit OptionalReader(R inner) : inner_(std::move(inner)) {}

  std::optional<value_type> tryRead(Input& in) const requires FastReader<R> {
    if (in.available() < 1) return std::nullopt;
    const auto tag = std::to_integer<unsigned>(*in.cursor());
    if (tag > 1) return std::nullopt;
    in.advance(1);
    // Made in place: GCC 12 takes a copy of an empty optional for a read
    // of its unset value.
    if (tag == 0) return std::optional<value_type>(std::in_place);
    auto x = inner_.tryRead(in);
    if (!x) return std::nullopt;
    return std::optional<value_type>(std::in_place, std::in_place, std::move(*x));
  }

  bool tryReadInto(Input& in, value_type& out) const requires FastReader<R> {
    if (in.available() < 1) return false;
    const auto tag = std::to_integer<unsigned>(*in.cursor());
    if (tag > 1) return false;
    in.advance(1);
    if (tag == 0) {
      out.reset();
      return true;
    }
    if constexpr (std::default_initializable<typename R::value_type>) {
      if (!out) out.emplace();
      return serial::tryReadInto(inner_, in, *out);
    } else {
      auto x = inner_.tryRead(in);
      if (!x) return false;
      out.emplace(std::move(*x));
      return true;
    }
  }

  Task<value_type> read(Input& in) const {
    co_await in.demandInput(1);
    const auto tag = std::to_integer<unsigned>(*in.cursor());
    if (tag > 1) fail("optional: invalid tag " + std::to_string(tag));
    in.advance(1);
    if (tag == 0) co_return value_type();
    co_return value_type(std::in_place, co_await serial::read(in, inner_));
  }

 private:
  R inner_;
};

}  // namespace detail

/// std::optional<T>: a tag byte, 0 or 1, then the value where there is one.
template <Serialize T>
struct SerializeImpl<std::optional<T>> {
  static void put(Builder& out, const std::optional<T>& x) {
    *out.reserve(1) = std::byte{x ? std::uint8_t{1} : std::uint8_t{0}};
    out.advance(1);
    if (x) serial::put(out, *x);
  }
  static auto get() { return detail::OptionalReader<decltype(serial::get<T>())>(serial::get<T>()); }
};

}  // namespace serial
