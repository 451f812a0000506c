// serial/detail/product.hpp: the codec of a value made of components written one after the other
// (a record's fields, a tuple's components), each through its own codec.
// Internal: not part of the public interface.
//
// An Access type says how to reach the components of T:
//   using Value = T;
//   using Components = std::tuple<C0, C1, ...>;   // a list of types only
//   static decltype(auto) withComponents(const T& x, F f);  // f(c0, c1, ...)
//   static T construct(const Make& make);  // component I is make(index<I>)
// and, optionally,
//   static std::string_view recordName(); fieldName<I>();  // a record's:
//       failures of its components then say which one they stood in;
//   static auto& component<I>(T& x);  // component I in place: a T made
//       by value-initialisation is then read into, component by component;
//   static constexpr bool inMemoryOrder = true;  // the components are T's
//       members in the order T's memory holds them, and nothing else.
// When every component has a fixed-width codec the product has one too, so
// arrays of it are written and decoded in the fixed-width loops; when
// moreover each converts in bulk, the components are in memory order and T
// has no padding, runs of T convert in bulk too.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <serial/builder.hpp>
#include <serial/codec.hpp>
#include <serial/detail/swap_layout.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace serial::detail {

// The byte offsets of fixed-width components of the given sizes.
template <std::size_t... Sizes>
inline constexpr std::array<std::size_t, sizeof...(Sizes)> offsetsOf = [] {
  std::array<std::size_t, sizeof...(Sizes)> offsets{};
  std::size_t at = 0;
  std::size_t i = 0;
  ((offsets[i++] = at, at += Sizes), ...);
  return offsets;
}();

// Tells `failure` that it stood in component `at` of the product Access
// describes, when that is a record that names its fields.
template <class Access, std::size_t... Is>
void nameComponent(ReadFailure& failure, std::size_t at, std::index_sequence<Is...>) {
  if constexpr (requires { Access::recordName(); }) {
    (void)((at == Is &&
            (failure.addOuterField(Access::recordName(), Access::template fieldName<Is>()),
             true)) ||
           ...);
  }
}

template <class Access, class Indices>
inline constexpr bool assignableComponents = false;

template <class Access, std::size_t... Is>
inline constexpr bool assignableComponents<Access, std::index_sequence<Is...>> =
    (!std::is_const_v<std::remove_reference_t<
         decltype(Access::template component<Is>(std::declval<typename Access::Value&>()))>> &&
     ...);

// Products whose components are read in place: value-initialised, then
// each component read into.
template <class Access, std::size_t Count>
concept FilledInPlace =
    (Count > 0) && std::default_initializable<typename Access::Value>&& requires(
                       typename Access::Value& x) {
  Access::template component<0>(x);
}
&&assignableComponents<Access, std::make_index_sequence<Count>>;

template <class Access, class... Rs>
class ProductReader {
  static constexpr bool kInPlace = (FastReader<Rs> && ...) && FilledInPlace<Access, sizeof...(Rs)>;

 public:
  using value_type = typename Access::Value;
  static constexpr std::size_t minSize = (std::size_t{0} + ... + minSizeOf<Rs>);

  explicit ProductReader(Rs... readers) : readers_(std::move(readers)...) {}

  std::optional<value_type> tryRead(Input& in) const requires(FastReader<Rs>&&...) {
    if constexpr (kInPlace) {
      std::optional<value_type> value(std::in_place);
      if (!tryReadInto(in, *value)) return std::nullopt;
      return value;
    } else {
      return tryParts(in, std::index_sequence_for<Rs...>{});
    }
  }

  bool tryReadInto(Input& in, value_type& out) const requires kInPlace {
    return intoComponents(in, out, std::index_sequence_for<Rs...>{});
  }

  Task<value_type> read(Input& in) const { return readParts(in, std::index_sequence_for<Rs...>{}); }

 protected:
  using Parts = std::tuple<std::optional<typename Rs::value_type>...>;

  static value_type fromParts(Parts& parts) {
    return Access::construct([&parts](auto i) { return std::move(*std::get<i>(parts)); });
  }

  template <std::size_t... Is>
  bool intoComponents(Input& in, value_type& out, std::index_sequence<Is...> all) const {
    std::size_t at = 0;
    try {
      return (((at = Is), serial::tryReadInto(std::get<Is>(readers_), in,
                                              Access::template component<Is>(out))) &&
              ...);
    } catch (ReadFailure& failure) {
      nameComponent<Access>(failure, at, all);
      throw;
    }
  }

  template <std::size_t... Is>
  std::optional<value_type> tryParts(Input& in, std::index_sequence<Is...> all) const {
    Parts parts;
    std::size_t at = 0;
    try {
      if (!(((at = Is), (std::get<Is>(parts) = std::get<Is>(readers_).tryRead(in))) && ...)) {
        return std::nullopt;
      }
    } catch (ReadFailure& failure) {
      nameComponent<Access>(failure, at, all);
      throw;
    }
    return fromParts(parts);
  }

  template <std::size_t... Is>
  Task<value_type> readParts(Input& in, std::index_sequence<Is...> all) const {
    Parts parts;
    std::size_t at = 0;
    try {
      ((at = Is, std::get<Is>(parts).emplace(co_await serial::read(in, std::get<Is>(readers_)))),
       ...);
    } catch (ReadFailure& failure) {
      nameComponent<Access>(failure, at, all);
      throw;
    }
    co_return fromParts(parts);
  }

  std::tuple<Rs...> readers_;
};

// A product of fixed-width components: one unit of fixedSize bytes.
template <class Access, class... Rs>
class FixedProductReader : public ProductReader<Access, Rs...> {
  static constexpr std::array<std::size_t, sizeof...(Rs)> offsets = offsetsOf<Rs::fixedSize...>;

 public:
  using value_type = typename Access::Value;
  static constexpr std::size_t fixedSize = (Rs::fixedSize + ...);

  using ProductReader<Access, Rs...>::ProductReader;

  value_type decode(const std::byte* p) const {
    return Access::construct(
        [&](auto i) { return std::get<i>(this->readers_).decode(p + offsets[i]); });
  }
  std::optional<value_type> tryRead(Input& in) const { return tryReadFixed(*this, in); }
  // One unit, as tryRead reads it, rather than component by component.
  bool tryReadInto(Input& in, value_type& out) const {
    if (in.available() < fixedSize) return false;
    out = decode(in.cursor());
    in.advance(fixedSize);
    return true;
  }
  Task<value_type> read(Input& in) const {
    co_await in.demandInput(fixedSize);
    value_type value = decode(in.cursor());
    in.advance(fixedSize);
    co_return value;
  }
};

template <class Access, class... Rs>
using ProductReaderOf =
    std::conditional_t<sizeof...(Rs) != 0 && (FixedWidthReader<Rs> && ...),
                       FixedProductReader<Access, Rs...>, ProductReader<Access, Rs...>>;

template <class Access, class Components = typename Access::Components>
struct VariableProductCodec;

// put and get: the components in order, each through its own codec.
template <class Access, class... Cs>
struct VariableProductCodec<Access, std::tuple<Cs...>> {
  using Value = typename Access::Value;

  static void put(Builder& out, const Value& x) {
    Access::withComponents(x, [&](const Cs&... cs) { (serial::put(out, cs), ...); });
  }
  static auto get() {
    return ProductReaderOf<Access, decltype(serial::get<Cs>())...>(serial::get<Cs>()...);
  }
};

template <class Access, class Components = typename Access::Components>
struct FixedProductCodec;

// Fixed-width components: also fixedSize and encode, so the product is
// fixed-width itself, and written as one unit.
template <class Access, class... Cs>
struct FixedProductCodec<Access, std::tuple<Cs...>> : VariableProductCodec<Access> {
  using Value = typename Access::Value;
  static constexpr std::size_t fixedSize = (std::size_t{SerializeImpl<Cs>::fixedSize} + ...);
  static constexpr SwapLayout swapLayout = [] {
    if constexpr (requires { requires Access::inMemoryOrder; }) {
      return layoutInRow({swapLayoutOf<Cs>...});
    }
    return SwapLayout();
  }();

  static void encode(std::byte* p, const Value& x) {
    Access::withComponents(x, [p](const Cs&... cs) {
      constexpr auto offsets = offsetsOf<SerializeImpl<Cs>::fixedSize...>;
      std::size_t i = 0;
      (SerializeImpl<Cs>::encode(p + offsets[i++], cs), ...);
    });
  }
  static void put(Builder& out, const Value& x) {
    encode(out.reserve(fixedSize), x);
    out.advance(fixedSize);
  }
};

template <class Components>
inline constexpr bool allFixedWidth = false;

template <class... Cs>
inline constexpr bool allFixedWidth<std::tuple<Cs...>> = sizeof...(Cs) != 0 &&
                                                         (FixedWidthSerialize<Cs> && ...);

// The codec of the product that Access describes. Its components must have
// codecs.
template <class Access>
using ProductCodec = std::conditional_t<allFixedWidth<typename Access::Components>,
                                        FixedProductCodec<Access>, VariableProductCodec<Access>>;

}  // namespace serial::detail
