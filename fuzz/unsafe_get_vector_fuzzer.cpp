// unsafeGetVector with random chunking. The oracle: the input cut into
// chunks (sizes drawn from the input, up to all of it) decodes exactly as in
// one piece or fails alike (the same message, context labels and offset),
// and a decoded array's bytes are the input's bytes after the count.
//
// Input layout: byte 0 picks the element type, byte 1 seeds the chunk sizes,
// the rest is the encoded array.
#include <arraywire/unsafe_serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>
#include <variant>

#include <serial/serial.hpp>

namespace {

template <class A>
void check(std::uint8_t seed, std::span<const std::byte> bytes) {
  using V = vec::storable::Vector<A>;
  const serial::Bytes whole = serial::Bytes::copy(bytes);
  const auto expected = serial::runGet(arraywire::unsafeGetVector<A>(), whole);

  std::uint32_t state = seed * 2654435761u + 1;
  auto nextSize = [&] {
    state = state * 1103515245u + 12345u;
    if ((state >> 30) == 0) return std::size_t{1} + (state >> 8) % (bytes.size() + 1);
    return std::size_t{1} + (state >> 16) % 29;
  };
  std::size_t at = std::min(bytes.size(), nextSize() - 1);
  auto result =
      serial::runGetPartial(arraywire::unsafeGetVector<A>(), serial::Bytes::copy(bytes.first(at)));
  while (auto* partial = std::get_if<serial::Partial<V>>(&result)) {
    const std::size_t n = std::min(bytes.size() - at, nextSize());
    result = std::move(*partial).feed(serial::Bytes::copy(bytes.subspan(at, n)));
    at += n;
  }

  if (const auto* fail = std::get_if<serial::Fail>(&expected)) {
    const auto* chunkedFail = std::get_if<serial::Fail>(&result);
    if (chunkedFail == nullptr || chunkedFail->message != fail->message ||
        chunkedFail->context != fail->context || chunkedFail->offset != fail->offset) {
      std::abort();
    }
    return;
  }
  const auto& done = std::get<serial::Done<V>>(expected);
  const auto* chunked = std::get_if<serial::Done<V>>(&result);
  if (chunked == nullptr || chunked->value.basicLength() != done.value.basicLength()) std::abort();
  const auto memory = done.value.bytes();
  if (memory.size() != chunked->value.bytes().size()) std::abort();
  if (!memory.empty()) {
    // In one piece the array views the input itself, after the count.
    if (memory.data() != whole.data() + 8) std::abort();
    if (std::memcmp(memory.data(), chunked->value.bytes().data(), memory.size()) != 0) std::abort();
  }
  // Touch every element, as a caller would.
  for (std::size_t i = 0; i < chunked->value.basicLength() && i < 4096; ++i) {
    volatile A x = chunked->value.basicUnsafeIndexM(i);
    (void)x;
  }
  const std::size_t consumed = whole.size() - done.rest.size();
  if (at < consumed || !(chunked->rest == whole.slice(consumed, at - consumed))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto bytes = std::as_bytes(std::span(data + 2, size - 2));
  switch (data[0] % 4) {
    case 0:
      check<std::int32_t>(data[1], bytes);
      break;
    case 1:
      check<std::uint8_t>(data[1], bytes);
      break;
    case 2:
      check<double>(data[1], bytes);
      break;
    default:
      check<std::int64_t>(data[1], bytes);
      break;
  }
  return 0;
}
