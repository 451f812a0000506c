// The stream drivers' calls on the streams, out of line: they are the same
// for every reader, and keep <istream>, <ostream> and <fstream> out of the
// code that reads bytes.
#include <serial/stream.hpp>

#include <cerrno>
#include <cstddef>
#include <fstream>
#include <ios>
#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace serial {

namespace {

// The cause is errno where the failing operation set it, else the stream's.
[[noreturn]] void throwStreamFailure(const std::string& what, int error) {
  throw std::ios_base::failure(what, error != 0 ? std::error_code(error, std::generic_category())
                                                : std::make_error_code(std::io_errc::stream));
}

// Refuses a stream that has failed before `who` touches it.
void requireGood(const std::ios& stream, const std::string& who) {
  if (!stream.fail()) return;
  const auto* file = dynamic_cast<const std::filebuf*>(stream.rdbuf());
  if (file != nullptr && !file->is_open()) {
    throwStreamFailure(who + ": the file stream is not open (the file could not be opened)", 0);
  }
  throwStreamFailure(who + ": the stream has already failed", 0);
}

// Reads up to `n` bytes, fewer only at the end of the stream. The end is no
// error even when the stream's exceptions() include eofbit or failbit.
std::size_t readUpTo(std::istream& in, std::byte* p, std::size_t n) {
  errno = 0;
  try {
    in.read(reinterpret_cast<char*>(p), static_cast<std::streamsize>(n));
  } catch (const std::ios_base::failure&) {
    if (in.bad() || !in.eof()) throw;
  }
  if (in.bad()) throwStreamFailure("serial::readFrom: reading the stream failed", errno);
  return static_cast<std::size_t>(in.gcount());
}

}  // namespace

void detail::startReading(std::istream& in, std::size_t chunkSize) {
  if (chunkSize == 0) throw std::invalid_argument("serial::readFrom: chunkSize must be at least 1");
  requireGood(in, "serial::readFrom");
}

Bytes detail::readChunk(std::istream& in, std::size_t chunkSize) {
  std::shared_ptr<std::byte[]> block = std::make_shared_for_overwrite<std::byte[]>(chunkSize);
  const std::size_t got = readUpTo(in, block.get(), chunkSize);
  if (got == 0) return {};
  const std::byte* data = block.get();
  return Bytes(std::move(block), data, got);
}

void writeTo(std::ostream& os, const Builder& out) {
  requireGood(os, "serial::writeTo");
  errno = 0;
  for (const Bytes& chunk : out.chunks()) {
    if (!os.write(reinterpret_cast<const char*>(chunk.data()),
                  static_cast<std::streamsize>(chunk.size()))) {
      break;
    }
  }
  if (os) os.flush();
  if (!os) throwStreamFailure("serial::writeTo: writing to the stream failed", errno);
}

}  // namespace serial
