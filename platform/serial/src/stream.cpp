// The stream drivers' calls on the streams, out of line: they are the same
// for every reader, and keep <istream>, <ostream> and <fstream> out of the
// code that reads bytes.
#include <serial/stream.hpp>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <exception>
#include <fstream>
#include <ios>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <retain/shared.hpp>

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

// Throws `what` as std::ios_base::failure with the exception being handled
// nested in it; a std::ios_base::failure passes as it is.
[[noreturn]] void throwWithCause(const std::string& what) {
  try {
    throw;
  } catch (const std::ios_base::failure&) {
    throw;
  } catch (...) {
    std::throw_with_nested(
        std::ios_base::failure(what, std::make_error_code(std::io_errc::stream)));
  }
}

// Reads up to `n` bytes, fewer only at the end of the stream. The end is no
// error even when the stream's exceptions() include eofbit or failbit.
std::size_t readUpTo(std::istream& in, std::byte* p, std::size_t n) {
  constexpr const char* kFailed = "serial::readFrom: reading the stream failed";
  errno = 0;
  try {
    in.read(reinterpret_cast<char*>(p), static_cast<std::streamsize>(n));
  } catch (const std::ios_base::failure&) {
    if (in.bad() || !in.eof()) throw;
  } catch (...) {
    // The stream buffer's own exception, rethrown because exceptions()
    // include badbit.
    throwWithCause(kFailed);
  }
  if (in.bad()) throwStreamFailure(kFailed, errno);
  return static_cast<std::size_t>(in.gcount());
}

}  // namespace

void detail::startReading(std::istream& in, std::size_t chunkSize) {
  if (chunkSize == 0) throw std::invalid_argument("serial::readFrom: chunkSize must be at least 1");
  requireGood(in, "serial::readFrom");
}

Bytes detail::readChunk(std::istream& in, std::size_t chunkSize) {
  // The block grows with the bytes the stream gives, from at most the
  // default chunk size: a chunk size far beyond the stream (up to SIZE_MAX,
  // for "all of it") then costs what the stream holds, not what was asked.
  std::size_t capacity = std::min(chunkSize, kStreamChunkSize);
  retain::ByteBlock block = retain::ByteBlock::allocate(capacity);
  std::size_t got = readUpTo(in, block.bytes, capacity);
  while (got == capacity && capacity < chunkSize) {
    capacity = capacity > chunkSize / 2 ? chunkSize : 2 * capacity;
    retain::ByteBlock larger = retain::ByteBlock::allocate(capacity);
    std::memcpy(larger.bytes, block.bytes, got);
    block = std::move(larger);
    got += readUpTo(in, block.bytes + got, capacity - got);
  }
  if (got == 0) return {};
  return Bytes(std::move(block.keeper), block.bytes, got);
}

void writeTo(std::ostream& os, const Builder& out) {
  constexpr const char* kFailed = "serial::writeTo: writing to the stream failed";
  requireGood(os, "serial::writeTo");
  const std::vector<Bytes> chunks = out.chunks();
  errno = 0;
  try {
    for (const Bytes& chunk : chunks) {
      if (!os.write(reinterpret_cast<const char*>(chunk.data()),
                    static_cast<std::streamsize>(chunk.size()))) {
        break;
      }
    }
    if (os) os.flush();
  } catch (...) {
    throwWithCause(kFailed);
  }
  if (!os) throwStreamFailure(kFailed, errno);
}

}  // namespace serial
