// arraywire: arrays of each kind written to bytes and read back from small
// chunks, as they would arrive from a socket or a file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <variant>

#include <arraywire/arraywire.hpp>

namespace {

std::string hex(const serial::Bytes& bytes) {
  std::string out;
  for (const std::byte b : bytes.span()) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", std::to_integer<unsigned>(b));
    out += out.empty() ? "" : " ";
    out += two;
  }
  return out;
}

template <class V>
std::string show(const V& v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.basicLength(); ++i) {
    if (i > 0) out += ", ";
    if constexpr (vec::GenericVector<typename V::value_type>) {
      out += show(v.basicUnsafeIndexM(i));
    } else {
      out += std::to_string(v.basicUnsafeIndexM(i));
    }
  }
  return out + "]";
}

// Runs `reader` over `input` handed in `chunkSize` bytes at a time, then ends
// the input, as a network loop would.
template <class R>
serial::Result<typename R::value_type> readInChunks(R reader, const serial::Bytes& input,
                                                    std::size_t chunkSize) {
  using T = typename R::value_type;
  std::size_t at = std::min(chunkSize, input.size());
  auto result = serial::runGetPartial(std::move(reader), input.slice(0, at));
  while (auto* more = std::get_if<serial::Partial<T>>(&result)) {
    const std::size_t n = std::min(chunkSize, input.size() - at);
    result = std::move(*more).feed(input.slice(at, n));  // empty once all is handed in
    at += n;
  }
  return result;
}

template <class T>
void report(const char* what, const serial::Result<T>& result) {
  std::cout << what << ": ";
  if (const auto* done = std::get_if<serial::Done<T>>(&result)) {
    std::cout << show(done->value) << " (" << done->rest.size() << " bytes left over)\n";
  } else if (const auto* fail = std::get_if<serial::Fail>(&result)) {
    std::cout << "Fail \"" << fail->message << "\" in";
    for (const std::string& label : fail->context) std::cout << " " << label;
    std::cout << "\n";
  }
}

}  // namespace

int main() {
  using Ints = vec::storable::Vector<std::int32_t>;
  using Row = vec::unboxed::Vector<std::int64_t>;
  using Matrix = vec::boxed::Vector<Row>;

  // The count as 8 big-endian bytes, then each element in its own codec.
  serial::Builder out;
  arraywire::genericPutVector(out, Ints{1, 2, 3});
  const serial::Bytes ints = out.toBytes();
  std::cout << "storable int32 [1, 2, 3] -> " << hex(ints) << "\n";

  // Every kind writes the same bytes, so the reader picks the kind it wants.
  report("  read 3 bytes at a time as boxed",
         readInChunks(arraywire::genericGetVector<vec::boxed::Vector<std::int32_t>>(), ints, 3));

  // The array kinds are Serialize types themselves, so they nest.
  const auto bytesOfBytes = serial::encode(vec::primitive::Vector<std::uint8_t>{0xca, 0xfe});
  std::cout << "primitive uint8 [202, 254] -> " << hex(bytesOfBytes) << "\n";
  report("  read 1 byte at a time as unboxed",
         readInChunks(serial::get<vec::unboxed::Vector<std::uint8_t>>(), bytesOfBytes, 1));

  const Matrix matrix{Row{1, 2}, Row{}, Row{-1}};
  const serial::Bytes matrixBytes = serial::encode(matrix);
  std::cout << "boxed array of 3 unboxed int64 arrays -> " << matrixBytes.size() << " bytes\n";
  const auto decoded = readInChunks(serial::get<Matrix>(), matrixBytes, 5);
  report("  read 5 bytes at a time", decoded);
  const auto* done = std::get_if<serial::Done<Matrix>>(&decoded);
  if (done == nullptr || !(done->value == matrix)) return 1;

  // Truncated input: the read fails once the input ends, with the message and
  // the context labels of the step that ran out, outermost first.
  const serial::Bytes truncated = matrixBytes.slice(0, matrixBytes.size() - 3);
  report("  truncated by 3 bytes",
         readInChunks(serial::label("matrix", serial::get<Matrix>()), truncated, 5));

  // The raw codec: the count, then the array's memory as it is (host order).
  serial::Builder rawOut;
  arraywire::unsafePutVector(rawOut, vec::storable::Vector<std::uint16_t>{1, 2, 258});
  const serial::Bytes raw = rawOut.toBytes();
  std::cout << "raw uint16 [1, 2, 258] -> " << hex(raw) << "\n";
  const auto rawResult = serial::runGet(arraywire::unsafeGetVector<std::uint16_t>(), raw);
  report("  read back", rawResult);
  // No copy: the array views the input buffer, 8 bytes past the count.
  const auto* rawDone = std::get_if<serial::Done<vec::storable::Vector<std::uint16_t>>>(&rawResult);
  if (rawDone == nullptr || rawDone->value.bytes().data() != raw.data() + 8) return 1;
  std::cout << "  views the input buffer, no copy made\n";
  return 0;
}
