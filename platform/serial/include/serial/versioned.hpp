// serial/versioned.hpp: Versioned, a record's codec that also reads the layouts that earlier
// versions of the program wrote, through upgrades the caller writes.
//
//   struct SampleV1 { std::string name; double v; };
//   struct Sample { std::string name; std::optional<double> v; std::int32_t unit; };
//   Sample upgrade(SampleV1 old) { return {std::move(old.name), old.v, 1}; }
//   template <> struct serial::SerializeImpl<Sample>
//       : serial::Versioned<Sample, SampleV1> {};
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <generics/names.hpp>
#include <serial/builder.hpp>
#include <serial/codec.hpp>
#include <serial/detail/product.hpp>
#include <serial/detail/record_rejection.hpp>
#include <serial/failure.hpp>
#include <serial/fields.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace serial {

namespace detail {

inline constexpr std::size_t kVersionSize = 4;

// The reader of a layout's fields, as serial::Fields reads them.
template <class V>
using LayoutReader = decltype(ProductCodec<RecordAccess<V>>::get());

// Versions... in order, the last being the current one.
template <class... Versions>
class VersionedReader {
  using Layouts = std::tuple<Versions...>;
  static constexpr std::size_t kCount = sizeof...(Versions);
  template <std::size_t I>
  using Layout = std::tuple_element_t<I, Layouts>;

 public:
  using value_type = Layout<kCount - 1>;
  static constexpr std::size_t minSize = kVersionSize;

  VersionedReader() : readers_(ProductCodec<RecordAccess<Versions>>::get()...) {}

  std::optional<value_type> tryRead(Input& in) const
      requires(FastReader<LayoutReader<Versions>>&&...) {
    if (in.available() < kVersionSize) return std::nullopt;
    const auto version = decodeBigEndian<std::uint32_t>(in.cursor());
    if (version == 0 || version > kCount) return std::nullopt;
    in.advance(kVersionSize);
    return tryLayout(version - 1, in);
  }

  Task<value_type> read(Input& in) const {
    co_await in.demandInput(kVersionSize);
    const auto version = decodeBigEndian<std::uint32_t>(in.cursor());
    if (version == 0 || version > kCount) {
      fail(std::string(generics::typeName<value_type>()) + ": unknown version " +
           std::to_string(version) + " (reads 1 to " + std::to_string(kCount) + ")");
    }
    in.advance(kVersionSize);
    co_return co_await readLayout(version - 1, in);
  }

 private:
  // Layout `index`, found by a chain of comparisons as the variant's
  // alternatives are.
  template <std::size_t I = 0>
  std::optional<value_type> tryLayout(std::size_t index, Input& in) const {
    if constexpr (I + 1 < kCount) {
      if (index != I) return tryLayout<I + 1>(index, in);
    }
    auto old = std::get<I>(readers_).tryRead(in);
    if (!old) return std::nullopt;
    return upgradeFrom<I>(std::move(*old));
  }

  template <std::size_t I = 0>
  Task<value_type> readLayout(std::size_t index, Input& in) const {
    if constexpr (I + 1 < kCount) {
      if (index != I) return readLayout<I + 1>(index, in);
    }
    return readIndex<I>(in);
  }

  template <std::size_t I>
  Task<value_type> readIndex(Input& in) const {
    co_return upgradeFrom<I>(co_await serial::read(in, std::get<I>(readers_)));
  }

  // A value of layout I, upgraded through every version after it.
  template <std::size_t I>
  static value_type upgradeFrom(Layout<I>&& old) {
    if constexpr (I + 1 == kCount) {
      return std::move(old);
    } else {
      return upgradeFrom<I + 1>(upgrade(std::move(old)));
    }
  }

  std::tuple<LayoutReader<Versions>...> readers_;
};

// upgrade(From) returns To.
template <class From, class To>
concept UpgradesTo = requires(From&& old) {
  { upgrade(std::move(old)) } -> std::same_as<To>;
};

template <class Layouts, class Indices>
inline constexpr bool upgradesInTurn = false;

// Each layout but the last upgrades to the next one.
template <class... Versions, std::size_t... Is>
inline constexpr bool upgradesInTurn<std::tuple<Versions...>, std::index_sequence<Is...>> =
    (UpgradesTo<std::tuple_element_t<Is, std::tuple<Versions...>>,
                std::tuple_element_t<Is + 1, std::tuple<Versions...>>> &&
     ...);

template <class... Versions>
concept VersionedRecords =
    (DerivableRecord<Versions> && ...) &&
    upgradesInTurn<std::tuple<Versions...>, std::make_index_sequence<sizeof...(Versions) - 1>>;

template <class T, class... Older>
struct VersionedCodec {
  static void put(Builder& out, const T& x) {
    encodeBigEndian(out.reserve(kVersionSize), static_cast<std::uint32_t>(sizeof...(Older) + 1));
    out.advance(kVersionSize);
    ProductCodec<RecordAccess<T>>::put(out, x);
  }
  static VersionedReader<Older..., T> get() { return {}; }
};

template <class Record, class... Older>
struct VersionsWithoutUpgrades {
  static_assert(RecordServed<false, Record, Older...>,
                "serial: serial::Versioned<T, Older...> needs, for each older layout, an "
                "upgrade(older) found by argument-dependent lookup (declare it beside the "
                "types) that returns the next version, the last one returning T");
};

template <class V>
void rejectLayout() {
  if constexpr (!DerivableRecord<V>) rejectRecord<V>();
}

template <class T, class... Older>
auto rejectVersioned() {
  if constexpr (!(DerivableRecord<Older> && ... && DerivableRecord<T>)) {
    (rejectLayout<Older>(), ..., rejectLayout<T>());
  } else {
    (void)VersionsWithoutUpgrades<T, Older...>{};
  }
}

}  // namespace detail

/// A record's codec that reads the older layouts Older... too: `SerializeImpl<T>` derives from
/// `Versioned<T, Older...>`. The older layouts are versions 1, 2, ... in order and T is the last,
/// version sizeof...(Older) + 1; each older layout has an upgrade(older) found by
/// argument-dependent lookup that returns the next version, so that a value read as version k
/// goes through every upgrade after it. The bytes are the version (4 bytes, unsigned, big-endian),
/// then the fields of that version's record as serial::Fields writes them; values are always
/// written as T's version.
///
/// A version the program does not know fails the read with "Failed reading: Sample: unknown
/// version 7 (reads 1 to 3)". T and the older layouts are records serial::Fields derives; the
/// older ones need no codec of their own. For records it cannot derive, or layouts without their
/// upgrades, the build fails with an error starting "serial:" that says why.
template <class T, class... Older>
struct Versioned {
  /// Fails the build, saying why T and Older... cannot have this codec.
  using Rejected = decltype(detail::rejectVersioned<T, Older...>());
};

/// The codec of records Versioned can derive, with the upgrades between them: `put` and `get`.
template <class T, class... Older>
requires detail::VersionedRecords<Older..., T>
struct Versioned<T, Older...> : detail::VersionedCodec<T, Older...> {
};

}  // namespace serial
