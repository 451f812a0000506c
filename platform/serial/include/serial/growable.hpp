// serial/growable.hpp: Growable, a record's codec that lets the record gain fields at its end, in
// one line.
//
//   template <> struct serial::SerializeImpl<Sample> : serial::Growable<Sample> {};
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include <generics/generic.hpp>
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

inline constexpr std::size_t kGrowableLengthSize = 8;

// The fields of a growable record from its own bytes, all of them at hand:
// each field while bytes are left, the rest as a value-initialised record
// holds them.
template <class Access, class... Rs>
class OwnFields {
 public:
  using value_type = typename Access::Value;

  explicit OwnFields(Rs... readers) : readers_(std::move(readers)...) {}

  std::optional<value_type> tryRead(Input& own) const requires(FastReader<Rs>&&...) {
    std::optional<value_type> value(std::in_place);
    if (!tryFields(own, *value, std::index_sequence_for<Rs...>{})) return std::nullopt;
    return value;
  }

  Task<value_type> read(Input& own) const {
    return readFields(own, std::index_sequence_for<Rs...>{});
  }

 private:
  template <std::size_t... Is>
  bool tryFields(Input& own, value_type& out, std::index_sequence<Is...> all) const {
    std::size_t at = 0;
    try {
      return (((at = Is),
               own.available() == 0 || serial::tryReadInto(std::get<Is>(readers_), own,
                                                           Access::template component<Is>(out))) &&
              ...);
    } catch (ReadFailure& failure) {
      nameComponent<Access>(failure, at, all);
      throw;
    }
  }

  template <std::size_t... Is>
  Task<value_type> readFields(Input& own, std::index_sequence<Is...> all) const {
    value_type value{};
    std::size_t at = 0;
    try {
      ((void)(at = Is, own.available() != 0 &&
                           ((void)(Access::template component<Is>(value) =
                                       co_await serial::read(own, std::get<Is>(readers_))),
                            true)),
       ...);
    } catch (ReadFailure& failure) {
      nameComponent<Access>(failure, at, all);
      throw;
    }
    co_return value;
  }

  std::tuple<Rs...> readers_;
};

// The length, then the fields read from the bytes it counts.
template <class Fields>
class GrowableReader {
 public:
  using value_type = typename Fields::value_type;
  static constexpr std::size_t minSize = kGrowableLengthSize;

  explicit GrowableReader(Fields fields) : fields_(std::move(fields)) {}

  std::optional<value_type> tryRead(Input& in) const requires FastReader<Fields> {
    if (in.available() < kGrowableLengthSize) return std::nullopt;
    const auto length = decodeBigEndian<std::int64_t>(in.cursor());
    if (length < 0 || in.available() - kGrowableLengthSize < static_cast<std::uint64_t>(length)) {
      return std::nullopt;
    }
    in.advance(kGrowableLengthSize);
    const std::uint64_t base = in.position();
    Input own(in.take(static_cast<std::size_t>(length)), in);
    try {
      return fields_.tryRead(own);
    } catch (ReadFailure& failure) {
      placeIn(failure, base, own);
      throw;
    }
  }

  Task<value_type> read(Input& in) const {
    co_await in.demandInput(kGrowableLengthSize);
    const auto length = decodeBigEndian<std::int64_t>(in.cursor());
    if (length < 0) fail("growable: negative length " + std::to_string(length));
    in.advance(kGrowableLengthSize);
    const std::uint64_t base = in.position();
    Input own(co_await serial::read(in, getBytes(length)), in);
    try {
      co_return co_await serial::read(own, fields_);
    } catch (ReadFailure& failure) {
      placeIn(failure, base, own);
      throw;
    }
  }

 private:
  // A failure on the record's own bytes, placed in the input they came
  // from, which starts `base` bytes into that input.
  static void placeIn(ReadFailure& failure, std::uint64_t base, const Input& own) {
    failure.setOffset(base + failure.offset().value_or(own.position()));
  }

  Fields fields_;
};

// A record Growable derives: as serial::Fields does, and filled in place
// from a value-initialised record.
template <class T>
concept GrowableRecord = DerivableRecord<T> && generics::FieldWise<T> &&
    FilledInPlace<AggregateAccess<T>, generics::Generic<T>::fieldCount>;

template <class T, class Fields = RecordFields<T>>
struct GrowableCodec;

template <class T, class... Fs>
struct GrowableCodec<T, std::tuple<Fs...>> {
  static void put(Builder& out, const T& x) {
    std::byte* const length = out.hold(kGrowableLengthSize);
    const std::uint64_t start = out.size();
    struct Release {
      Builder& out;
      ~Release() { out.release(); }
    } release{out};
    ProductCodec<AggregateAccess<T>>::put(out, x);
    encodeBigEndian(length, static_cast<std::int64_t>(out.size() - start));
  }
  static auto get() {
    using Fields = OwnFields<AggregateAccess<T>, decltype(serial::get<Fs>())...>;
    return GrowableReader<Fields>(Fields(serial::get<Fs>()...));
  }
};

template <class Record>
struct GrowableNotFilledInPlace {
  static_assert(RecordServed<false, Record>,
                "serial: serial::Growable needs an aggregate that can be value-initialised, "
                "without const fields: fields missing from older bytes keep the values of a "
                "value-initialised record");
};

template <class T>
auto rejectGrowable() {
  if constexpr (!DerivableRecord<T>) {
    return rejectRecord<T>();
  } else {
    (void)GrowableNotFilledInPlace<T>{};
  }
}

}  // namespace detail

/// A record's codec whose record may gain fields at its end: `SerializeImpl<T>` derives from
/// `Growable<T>`. The bytes are the length of the fields' bytes (8 bytes, signed, big-endian, as
/// an array's count), then the fields as serial::Fields writes them. A reader takes from those
/// bytes the fields it knows, in order: a program that appended fields reads what it wrote
/// before, its new fields keeping the values of a value-initialised record (default member
/// initialisers apply), and an older program reads what the newer one writes, skipping the bytes
/// of the fields it does not know. The fields already there keep their order and their types; only
/// new fields at the end may come.
///
/// A negative length fails the read with "Failed reading: growable: negative length N"; a field
/// that the length cuts fails as the end of the input does, "too few bytes" under "demandInput",
/// at the byte where it ran out. The record's bytes are read as one block, joined when they span
/// chunks. For aggregates that can be value-initialised and whose fields are not const; any other
/// record is rejected when the program is built, with an error starting "serial:".
template <class T>
struct Growable {
  /// Fails the build, saying why T cannot have this codec.
  using Rejected = decltype(detail::rejectGrowable<T>());
};

/// The codec of a record Growable can derive: `put` and `get`.
template <detail::GrowableRecord T>
struct Growable<T> : detail::GrowableCodec<T> {};

}  // namespace serial
