// serial stream drivers: a read from a std::istream, a Builder's output to a
// std::ostream.
//
// Either way a failing stream is an error, thrown as std::ios_base::failure
// whose message and code name the cause, and never taken for the end of the
// input or for success; an exception that the stream buffer itself throws
// through a stream whose exceptions() include badbit is nested in it
// (std::rethrow_if_nested recovers it). A read that ends in Fail is the
// reader's verdict on the bytes, returned as runGet returns it.
#pragma once

#include <cerrno>
#include <cstddef>
#include <exception>
#include <fstream>
#include <ios>
#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <serial/builder.hpp>
#include <serial/bytes.hpp>
#include <serial/chunks.hpp>
#include <serial/reader.hpp>
#include <serial/run.hpp>

namespace serial {

// The chunk size readFrom reads by default.
inline constexpr std::size_t kStreamChunkSize = 64 * 1024;

namespace detail {

// The cause is errno where the failing operation set it, else the stream's.
[[noreturn]] inline void throwStreamFailure(const std::string& what, int error) {
  throw std::ios_base::failure(what, error != 0 ? std::error_code(error, std::generic_category())
                                                : std::make_error_code(std::io_errc::stream));
}

// Refuses a stream that has failed before `who` touches it.
inline void requireGood(const std::ios& stream, const std::string& who) {
  if (!stream.fail()) return;
  const auto* file = dynamic_cast<const std::filebuf*>(stream.rdbuf());
  if (file != nullptr && !file->is_open()) {
    throwStreamFailure(who + ": the file stream is not open (the file could not be opened)", 0);
  }
  throwStreamFailure(who + ": the stream has already failed", 0);
}

// Throws `what` as std::ios_base::failure with the exception being handled
// nested in it; a std::ios_base::failure passes as it is.
[[noreturn]] inline void throwWithCause(const std::string& what) {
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
inline std::size_t readChunk(std::istream& in, std::byte* p, std::size_t n) {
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

}  // namespace detail

// Runs reader `r` over the bytes of `in`, read `chunkSize` bytes at a time
// (each read waits until it has them or the stream ends), and ends the input
// at the end of the stream: Done or Fail, never Partial. Reading stops once
// the value is complete: Done's rest holds the bytes taken from the stream
// past the value, and the stream stands after them. Throws
// std::ios_base::failure when the stream has failed before the read (a file
// that did not open) or fails during it (with the stream buffer's own
// exception nested, if it threw one that the stream let through),
// std::invalid_argument for a chunkSize of 0. An exception from `r` passes
// through unchanged.
template <Reader R>
Result<typename R::value_type> readFrom(std::istream& in, R r,
                                        std::size_t chunkSize = kStreamChunkSize) {
  if (chunkSize == 0) throw std::invalid_argument("serial::readFrom: chunkSize must be at least 1");
  detail::requireGood(in, "serial::readFrom");
  bool ended = false;
  auto next = [&]() -> Bytes {
    if (ended) return {};
    std::shared_ptr<std::byte[]> block = std::make_shared_for_overwrite<std::byte[]>(chunkSize);
    const std::size_t got = detail::readChunk(in, block.get(), chunkSize);
    ended = got < chunkSize;
    if (got == 0) return {};
    const std::byte* data = block.get();
    return Bytes(std::move(block), data, got);
  };
  return detail::runGetFrom(std::move(r), next);
}

// Writes the output of `out` to `os` chunk by chunk, without joining the
// chunks, then flushes `os`. Throws std::ios_base::failure when the stream
// has failed before or fails while writing or flushing (a full disk, for
// instance), naming the cause, with the stream buffer's own exception nested
// as readFrom does.
inline void writeTo(std::ostream& os, const Builder& out) {
  constexpr const char* kFailed = "serial::writeTo: writing to the stream failed";
  detail::requireGood(os, "serial::writeTo");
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
    detail::throwWithCause(kFailed);
  }
  if (!os) detail::throwStreamFailure(kFailed, errno);
}

}  // namespace serial
