// genericGetVector over several element types and containers, a caller's
// coroutine-only element codec, derived records of an optional, a variant
// and a map (plain, growable and versioned), elements converted in bulk,
// labels and count limits. The oracle: the input cut into chunks (sizes
// drawn from the input, from one byte up to all of it) decodes exactly as
// in one piece, and fails alike: the same message, context labels, offset
// and place in the value; and so on each instruction set of the byte-swap
// kernels, with the same outcome on each.
//
// Input layout: byte 0 picks the element type, byte 1 seeds the chunk sizes
// (and the count limit), the rest is the encoded array.
#include <arraywire/containers.hpp>
#include <arraywire/serialize.hpp>
#include <serial/array.hpp>
#include <serial/enum.hpp>
#include <serial/fields.hpp>
#include <serial/growable.hpp>
#include <serial/optional.hpp>
#include <serial/variant.hpp>
#include <serial/versioned.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <serial/detail/byte_swap.hpp>
#include <serial/serial.hpp>

namespace {

// A caller's record whose codec has only a coroutine read.
struct Point {
  std::int32_t x;
  std::int16_t y;
};

}  // namespace

template <>
struct serial::SerializeImpl<Point> {
  static void put(Builder& out, const Point& p) {
    serial::put(out, p.x);
    serial::put(out, p.y);
  }
  struct Reader {
    using value_type = Point;
    Task<Point> read(Input& in) const {
      const std::int32_t x = co_await serial::read(in, serial::get<std::int32_t>());
      const std::int16_t y = co_await serial::read(in, serial::get<std::int16_t>());
      co_return Point{x, y};
    }
  };
  static Reader get() { return {}; }
};

namespace {

// A record converted in bulk, shuffled per 16-byte block.
struct Packed {
  std::int64_t a;
  std::int32_t b;
  std::int16_t c;
  std::int8_t d;
  std::uint8_t e;
};

enum class Code : std::int32_t { none = 0, some = 7 };

}  // namespace

template <>
struct serial::SerializeImpl<Packed> : serial::Fields<Packed> {};

namespace {

// A caller's record derived field by field.
struct Entry {
  std::optional<std::int16_t> weight;
  std::variant<std::int8_t, std::string, Point> value;
  std::map<std::uint8_t, std::vector<std::int8_t>> tags;
};

}  // namespace

template <>
struct serial::SerializeImpl<Entry> : serial::Fields<Entry> {};

namespace {

// A record that gained fields, read by a program that knows some of them.
struct Grown {
  std::optional<std::string> name;
  std::map<std::uint8_t, Entry> entries;
  std::vector<std::int16_t> extra;
};

struct Known {
  std::optional<std::string> name;
  std::map<std::uint8_t, Entry> entries;
};

// Two layouts of one record, the first upgraded to the second.
struct ReadingV1 {
  std::int16_t value;
};

struct Reading {
  std::int16_t value;
  std::vector<Grown> notes;
};

Reading upgrade(ReadingV1 old) { return {old.value, {}}; }

}  // namespace

template <>
struct serial::SerializeImpl<Grown> : serial::Growable<Grown> {};
template <>
struct serial::SerializeImpl<Known> : serial::Growable<Known> {};
template <>
struct serial::SerializeImpl<Reading> : serial::Versioned<Reading, ReadingV1> {};

namespace {

// A value's outcome in comparable form: its re-encoding and the rest, or the failure.
struct Outcome {
  bool done = false;
  serial::Bytes encoded;
  serial::Bytes rest;
  serial::Fail failure;
};

bool sameFailure(const serial::Fail& a, const serial::Fail& b) {
  return a.message == b.message && a.context == b.context && a.offset == b.offset &&
         a.path == b.path;
}

template <class V>
Outcome outcomeOf(const serial::Result<V>& result) {
  if (const auto* done = std::get_if<serial::Done<V>>(&result)) {
    return {true, serial::encode(done->value), done->rest, {}};
  }
  if (const auto* fail = std::get_if<serial::Fail>(&result)) return {false, {}, {}, *fail};
  std::abort();  // runGet never leaves a read waiting
}

// A read's outcome whole and cut into chunks, which must agree.
struct Outcomes {
  Outcome whole;
  Outcome chunked;
  std::size_t fed = 0;  // bytes the chunked read was fed
};

// Runs `reader` whole and cut into chunks, and aborts if they disagree.
template <class R>
Outcomes outcomesOf(const R& reader, std::uint8_t seed, std::span<const std::byte> bytes) {
  using V = typename R::value_type;
  const serial::Bytes whole = serial::Bytes::copy(bytes);
  const Outcome expected = outcomeOf<V>(serial::runGet(reader, whole));

  // Every chunk a block of its own, so no read can run past its chunk. Most
  // chunks are small; every fourth may be as large as the whole input.
  std::uint32_t state = seed * 2654435761u + 1;
  auto nextSize = [&] {
    state = state * 1103515245u + 12345u;
    if ((state >> 30) == 0) return std::size_t{1} + (state >> 8) % (bytes.size() + 1);
    return std::size_t{1} + (state >> 16) % 13;
  };
  std::size_t at = std::min(bytes.size(), nextSize() - 1);
  auto result = serial::runGetPartial(reader, serial::Bytes::copy(bytes.first(at)));
  while (auto* partial = std::get_if<serial::Partial<V>>(&result)) {
    const std::size_t n = std::min(bytes.size() - at, nextSize());
    result = std::move(*partial).feed(serial::Bytes::copy(bytes.subspan(at, n)));
    at += n;
  }
  const Outcome chunked = outcomeOf(result);
  if (chunked.done != expected.done) std::abort();
  if (expected.done) {
    if (!(chunked.encoded == expected.encoded)) std::abort();
    // A chunked read stops being fed once done: its rest is the part of the
    // input it was fed beyond what the whole read consumed.
    const std::size_t consumed = whole.size() - expected.rest.size();
    if (at < consumed || !(chunked.rest == whole.slice(consumed, at - consumed))) std::abort();
  } else if (!sameFailure(chunked.failure, expected.failure) ||
             expected.failure.offset > bytes.size()) {
    std::abort();
  }
  return {expected, chunked, at};
}

bool sameOutcome(const Outcome& a, const Outcome& b) {
  return a.done == b.done &&
         (a.done ? a.encoded == b.encoded && a.rest == b.rest : sameFailure(a.failure, b.failure));
}

// Runs `reader` as outcomesOf does on each instruction set of the byte-swap
// kernels this processor has, which must all give the same outcomes (the
// re-encoding going through the same kernels).
template <class R>
void checkReader(const R& reader, std::uint8_t seed, std::span<const std::byte> bytes) {
  std::optional<Outcomes> first;
  for (const serial::detail::SwapPath path : serial::detail::kSwapPaths) {
    if (!serial::detail::forceSwapPath(path)) continue;
    const Outcomes outcomes = outcomesOf(reader, seed, bytes);
    if (!first) {
      first = outcomes;
    } else if (!sameOutcome(outcomes.whole, first->whole) ||
               !sameOutcome(outcomes.chunked, first->chunked) || outcomes.fed != first->fed) {
      std::abort();
    }
  }
}

template <class V>
void check(std::uint8_t seed, std::span<const std::byte> bytes) {
  checkReader(serial::get<V>(), seed, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto bytes = std::as_bytes(std::span(data + 2, size - 2));
  const std::uint8_t seed = data[1];
  switch (data[0] % 25) {
    case 0:
      check<vec::storable::Vector<std::int32_t>>(seed, bytes);
      break;
    case 1:
      check<vec::primitive::Vector<std::uint8_t>>(seed, bytes);
      break;
    case 2:
      check<vec::unboxed::Vector<std::pair<std::int16_t, bool>>>(seed, bytes);
      break;
    case 3:
      check<vec::boxed::Vector<double>>(seed, bytes);
      break;
    case 4:
      check<vec::boxed::Vector<vec::primitive::Vector<std::uint16_t>>>(seed, bytes);
      break;
    case 5:
      check<vec::boxed::Vector<vec::boxed::Vector<vec::unboxed::Vector<bool>>>>(seed, bytes);
      break;
    case 6:
      check<vec::boxed::Vector<Point>>(seed, bytes);
      break;
    case 7:
      check<vec::storable::Vector<std::int8_t>>(seed, bytes);
      break;
    case 8:
      check<vec::primitive::Vector<std::int64_t>>(seed, bytes);
      break;
    case 9:
      check<vec::unboxed::Vector<double>>(seed, bytes);
      break;
    case 10:
      check<std::vector<std::int32_t>>(seed, bytes);
      break;
    case 11:
      check<std::string>(seed, bytes);
      break;
    case 12:
      check<std::vector<std::string>>(seed, bytes);
      break;
    case 13:
      check<std::vector<bool>>(seed, bytes);
      break;
    case 14:
      checkReader(
          serial::withCountLimit(seed % 8, serial::get<std::vector<std::vector<std::uint16_t>>>()),
          seed, bytes);
      break;
    case 15:
      checkReader(arraywire::genericGetVectorWith<vec::boxed::Vector<std::int32_t>>(
                      serial::label("element", serial::get<std::int32_t>())),
                  seed, bytes);
      break;
    case 16:
      check<vec::boxed::Vector<Entry>>(seed, bytes);
      break;
    case 17:
      checkReader(serial::withCountLimit(seed % 8, serial::get<std::vector<Entry>>()), seed, bytes);
      break;
    case 18:
      // A repeated key fails from the window too, inside both labels.
      checkReader(
          serial::label("outer",
                        serial::label("inner", serial::get<std::map<std::uint8_t, std::int8_t>>())),
          seed, bytes);
      break;
    case 19:
      checkReader(serial::label("grown", serial::get<std::vector<Grown>>()), seed, bytes);
      break;
    case 20:
      checkReader(serial::withCountLimit(seed % 8, serial::get<std::vector<Known>>()), seed, bytes);
      break;
    case 21:
      check<std::vector<Reading>>(seed, bytes);
      break;
    case 22:
      check<std::vector<Packed>>(seed, bytes);
      break;
    case 23:
      check<vec::storable::Vector<std::array<std::int16_t, 3>>>(seed, bytes);
      break;
    case 24:
      check<std::vector<std::array<std::int16_t, 3>>>(seed, bytes);
      break;
    default:
      check<vec::boxed::Vector<Code>>(seed, bytes);
      break;
  }
  return 0;
}
