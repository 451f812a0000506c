// genericGetVector over several element types. The oracle: the input cut
// into chunks (sizes drawn from the input) decodes exactly as in one piece.
//
// Input layout: byte 0 picks the element type, byte 1 seeds the chunk sizes,
// the rest is the encoded array.
#include <arraywire/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include <serial/serial.hpp>

namespace {

// A value's outcome in comparable form: its re-encoding and the rest, or the failure.
struct Outcome {
  bool done = false;
  serial::Bytes encoded;
  serial::Bytes rest;
  serial::Fail failure;
};

template <class V>
Outcome outcomeOf(const serial::Result<V>& result) {
  if (const auto* done = std::get_if<serial::Done<V>>(&result)) {
    return {true, serial::encode(done->value), done->rest, {}};
  }
  if (const auto* fail = std::get_if<serial::Fail>(&result)) return {false, {}, {}, *fail};
  std::abort();  // runGet never leaves a read waiting
}

template <class V>
void check(std::uint8_t seed, std::span<const std::byte> bytes) {
  const serial::Bytes whole = serial::Bytes::copy(bytes);
  const Outcome expected = outcomeOf<V>(serial::runGet(serial::get<V>(), whole));

  // Every chunk a block of its own, so no read can run past its chunk.
  std::uint32_t state = seed * 2654435761u + 1;
  auto nextSize = [&] {
    state = state * 1103515245u + 12345u;
    return std::size_t{1} + (state >> 16) % 13;
  };
  std::size_t at = std::min(bytes.size(), nextSize() - 1);
  auto result = serial::runGetPartial(serial::get<V>(), serial::Bytes::copy(bytes.first(at)));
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
  } else if (!(chunked.failure == expected.failure)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto bytes = std::as_bytes(std::span(data + 2, size - 2));
  const std::uint8_t seed = data[1];
  switch (data[0] % 6) {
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
    default:
      check<vec::boxed::Vector<vec::boxed::Vector<vec::unboxed::Vector<bool>>>>(seed, bytes);
      break;
  }
  return 0;
}
