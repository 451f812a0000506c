// serial/stream.hpp: the stream drivers: a read from a std::istream, a Builder's output to a
// std::ostream.
//
// Either way a failing stream is an error, thrown as std::ios_base::failure
// whose message and code name the cause, and never taken for the end of the
// input or for success; an exception that the stream buffer itself throws
// through a stream whose exceptions() include badbit is nested in it
// (std::rethrow_if_nested recovers it). A read that ends in Fail is the
// reader's verdict on the bytes, returned as runGet returns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <utility>

#include <serial/builder.hpp>
#include <serial/bytes.hpp>
#include <serial/chunks.hpp>
#include <serial/reader.hpp>
#include <serial/run.hpp>

namespace serial {

/// The chunk size readFrom and decode read by default.
inline constexpr std::size_t kStreamChunkSize = 64 * 1024;

namespace detail {

// Refuses a chunk size of 0 and a stream that has failed before the read.
void startReading(std::istream& in, std::size_t chunkSize);
// The next chunk of up to `chunkSize` bytes, fewer only at the end of the
// stream (none there).
Bytes readChunk(std::istream& in, std::size_t chunkSize);

// The chunks of a stream, `chunkSize` bytes at a time, as runGetFrom asks
// for them: an empty chunk once the stream has ended.
class StreamChunks {
 public:
  StreamChunks(std::istream& in, std::size_t chunkSize) : in_(in), chunkSize_(chunkSize) {
    startReading(in, chunkSize);
  }

  Bytes operator()() {
    if (ended_) return {};
    Bytes chunk = readChunk(in_, chunkSize_);
    ended_ = chunk.size() < chunkSize_;
    bytesRead_ += chunk.size();
    return chunk;
  }
  // The bytes taken from the stream so far.
  std::uint64_t bytesRead() const noexcept { return bytesRead_; }

 private:
  std::istream& in_;
  std::size_t chunkSize_;
  bool ended_ = false;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace detail

/// Runs reader `r` over the bytes of `in`, read `chunkSize` bytes at a time (each read waits until
/// it has them or the stream ends; a chunk's memory grows with the bytes that arrive, so a
/// chunkSize up to SIZE_MAX reads the whole stream as one chunk), and ends the input at the end of
/// the stream: Done or Fail, never Partial. Reading stops once the value is complete: Done's rest
/// holds the bytes taken from the stream past the value, and the stream stands after them. Throws
/// std::ios_base::failure when the stream has failed before the read (a file that did not open)
/// or fails during it, std::invalid_argument for a chunkSize of 0.
template <Reader R>
Result<typename R::value_type> readFrom(std::istream& in, R r,
                                        std::size_t chunkSize = kStreamChunkSize) {
  detail::StreamChunks next(in, chunkSize);
  return detail::runGetFrom(std::move(r), next);
}

/// Writes the output of `out` to `os` chunk by chunk, without joining the chunks, then flushes
/// `os`. Throws std::ios_base::failure when the stream has failed before or fails while writing or
/// flushing (a full disk, for instance), naming the cause, with the stream buffer's own exception
/// nested as readFrom does.
void writeTo(std::ostream& os, const Builder& out);

}  // namespace serial
