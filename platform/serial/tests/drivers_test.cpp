/*
 * Checks the functions that run a reader over a list of chunks or a stream, and the one that
 * writes a Builder to a stream. Bytes after the value are no failure here: they come back as the
 * rest, or stay in the stream. Input that ends too early is returned as a Fail, while a stream
 * that breaks is thrown as std::ios_base::failure, with the cause nested where the stream lets it
 * through. Small stream buffers play the failing devices and record what is written.
 */
#include <serial/serial.hpp>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <ios>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <testsupport/temp_dir.hpp>

namespace {

// Reads an int32, then a uint16: six bytes.
struct Pair {
  using value_type = std::pair<std::int32_t, std::uint16_t>;
  // Each of the two reads may run out of bytes on its own, so a chunk may end inside either field
  // and the read goes on with the next one.
  serial::Task<value_type> read(serial::Input& in) const {
    const auto a = co_await serial::read(in, serial::get<std::int32_t>());
    const auto b = co_await serial::read(in, serial::get<std::uint16_t>());
    co_return value_type{a, b};
  }
};
using Value = Pair::value_type;
const Value kValue{-2, 0xBEEF};

// The six bytes of kValue followed by `trailing`.
std::string encoded(const std::string& trailing = "") {
  // The order of the puts must match the order in Pair::read, the int32 first.
  serial::Builder out;
  serial::put(out, kValue.first);
  serial::put(out, kValue.second);
  const auto bytes = out.toBytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()) + trailing;
}

serial::Bytes bytes(const std::string& s) { return serial::Bytes::copy(s); }

// The failure of a read that ran out of input.
template <class T>
bool ranOut(const serial::Result<T>& result) {
  // A result that holds a value gives a null pointer and so counts as not having run out.
  const auto* fail = std::get_if<serial::Fail>(&result);
  return fail != nullptr && fail->message == "too few bytes" &&
         fail->context == std::vector<std::string>{"demandInput"};
}

TEST(RunGetChunks, AnyCuttingReadsAsOnePiece) {
  const std::string all = encoded("xy");
  // The input is eight bytes long. The second cutting makes pieces of 1, 4 and 3 bytes, so one cut
  // falls inside the int32 and the other inside the uint16.
  const std::vector<std::vector<std::string>> cuttings = {
      {all},
      {all.substr(0, 1), all.substr(1, 4), all.substr(5)},
      // Empty chunks are passed over, not taken for the end of the input.
      {"", all.substr(0, 3), "", "", all.substr(3), ""},
  };
  for (const auto& cutting : cuttings) {
    std::vector<serial::Bytes> chunks;
    for (const std::string& c : cutting) chunks.push_back(bytes(c));
    SCOPED_TRACE(chunks.size());
    const auto done = std::get<serial::Done<Value>>(serial::runGetChunks(Pair{}, chunks));
    EXPECT_EQ(done.value, kValue);
    EXPECT_EQ(done.rest, bytes("xy"));
  }
}

TEST(RunGetChunks, RestHoldsEveryChunkNotReached) {
  const std::string value = encoded();
  // The value ends inside the first chunk, which leaves "a" over. The rest has to join that with
  // the three unread chunks, one of them empty, in their order.
  const std::vector<serial::Bytes> joined{bytes(value + "a"), bytes("bc"), bytes(""), bytes("d")};
  EXPECT_EQ(std::get<serial::Done<Value>>(serial::runGetChunks(Pair{}, joined)).rest,
            bytes("abcd"));
  // A single unread chunk is handed back as it is.
  const std::vector<serial::Bytes> single{bytes(value), bytes("tail")};
  const auto done = std::get<serial::Done<Value>>(serial::runGetChunks(Pair{}, single));
  // Comparing addresses rather than contents shows that the unread chunk was not copied.
  EXPECT_EQ(done.rest.data(), single[1].data());
}

TEST(RunGetChunks, EndsTheInputAfterTheLastChunk) {
  const std::string value = encoded();
  // The chunks hold 2 and 3 bytes, one short of the six needed, so the uint16 is left incomplete
  // at the end.
  EXPECT_TRUE(ranOut(serial::runGetChunks(
      Pair{}, std::vector{bytes(value.substr(0, 2)), bytes(value.substr(2, 3))})));
  // A list without chunks is an empty input, not an error of its own kind.
  EXPECT_TRUE(ranOut(serial::runGetChunks(Pair{}, std::vector<serial::Bytes>{})));
}

TEST(ReadFrom, ReadsInChunksAndStopsAfterTheValue) {
  for (const std::size_t chunkSize : {std::size_t{1}, std::size_t{4}, serial::kStreamChunkSize}) {
    SCOPED_TRACE(chunkSize);
    std::istringstream in(encoded("0123456789"));
    const auto done = std::get<serial::Done<Value>>(serial::readFrom(in, Pair{}, chunkSize));
    EXPECT_EQ(done.value, kValue);
    // Taken from the stream in whole chunks: what the read did not need is
    // the rest, and the stream goes on after it.
    const std::size_t taken =
        std::min<std::size_t>((6 + chunkSize - 1) / chunkSize * chunkSize, 16);
    // With chunks of 4, two are needed for the six bytes, so (6 + 3) / 4 * 4 = 8 bytes are taken:
    // the rest is "01" and the stream goes on at "23456789". With chunks of 1 exactly six are
    // taken and the rest is empty.
    EXPECT_EQ(done.rest, bytes(std::string("0123456789").substr(0, taken - 6)));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              std::string("0123456789").substr(taken - 6));
  }
}

// A chunk size beyond the stream, up to SIZE_MAX, takes the whole stream as
// one chunk and allocates for what it holds.
TEST(ReadFrom, AChunkSizeBeyondTheStreamTakesAllOfIt) {
  // The trailing text spans several default chunks, so taking it all cannot be the effect of one
  // read of the default size.
  const std::string trailing(3 * serial::kStreamChunkSize, 'x');
  for (const std::size_t chunkSize : {std::numeric_limits<std::size_t>::max(), std::size_t{1} << 62,
                                      4 * serial::kStreamChunkSize + 1}) {
    SCOPED_TRACE(chunkSize);
    std::istringstream in(encoded(trailing));
    const auto done = std::get<serial::Done<Value>>(serial::readFrom(in, Pair{}, chunkSize));
    EXPECT_EQ(done.value, kValue);
    EXPECT_EQ(done.rest, bytes(trailing));
    // Nothing may be left behind in the stream, as the rest already holds every trailing byte.
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
  }
}

TEST(ReadFrom, TheEndOfTheStreamEndsTheInput) {
  std::istringstream truncated(encoded().substr(0, 5));
  // Chunks of 2 divide the five bytes into 2, 2 and 1, so the last chunk comes up short and its
  // byte still has to be counted as input.
  EXPECT_TRUE(ranOut(serial::readFrom(truncated, Pair{}, 2)));
  std::istringstream empty;
  EXPECT_TRUE(ranOut(serial::readFrom(empty, Pair{})));
  // A stream that reports its end by throwing still just ends.
  std::istringstream strict(encoded());
  // The second chunk asks for 4 bytes and finds 2. A plain istream::read would then set eofbit and
  // failbit, and with this mask that throws.
  strict.exceptions(std::ios::badbit | std::ios::failbit | std::ios::eofbit);
  EXPECT_EQ(std::get<serial::Done<Value>>(serial::readFrom(strict, Pair{}, 4)).value, kValue);
}

// Hands out `good` bytes, then fails the way a device does.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string good) : good_(std::move(good)) {
    // The get area points into the member's own storage, so it is set only after good_ has been
    // initialised, and good_ must not change afterwards.
    setg(good_.data(), good_.data(), good_.data() + good_.size());
  }

 protected:
  // The stream calls this only once the get area is used up, so the good bytes are delivered
  // before the failure.
  int_type underflow() override { throw std::runtime_error("device gone"); }

 private:
  std::string good_;
};

// The returned copy keeps only the std::ios_base::failure part of what was thrown. An exception
// nested in it is lost, which is why nestedCauseOf looks for the cause inside its own handler.
template <class F>
std::ios_base::failure failureOf(F&& f) {
  try {
    f();
  } catch (const std::ios_base::failure& e) {
    return e;
  }
  ADD_FAILURE() << "no std::ios_base::failure thrown";
  return std::ios_base::failure("none");
}

void expectFailure(const std::ios_base::failure& e, const std::string& text, std::error_code code) {
  // The text is looked for as a part of what(), since the library may add the error code's message
  // to it.
  EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
  EXPECT_EQ(e.code(), code) << e.what();
}

// The message of the std::runtime_error nested in the std::ios_base::failure
// that f throws, or "" if none is.
template <class F>
std::string nestedCauseOf(F&& f) {
  try {
    f();
  } catch (const std::ios_base::failure& e) {
    try {
      // This does nothing when no exception is nested, and control then falls through to the empty
      // string. A nested exception of another type would leave the function.
      std::rethrow_if_nested(e);
    } catch (const std::runtime_error& cause) {
      return cause.what();
    }
    return "";
  }
  ADD_FAILURE() << "no std::ios_base::failure thrown";
  return "";
}

TEST(ReadFrom, AFailingStreamIsAnErrorNamingTheCause) {
  const testsupport::TempDir dir;
  // This is the general code expected where the system reported no cause of its own.
  const auto stream = std::make_error_code(std::io_errc::stream);

  std::ifstream missing(dir.path() / "missing", std::ios::binary);
  expectFailure(failureOf([&] { (void)serial::readFrom(missing, Pair{}); }),
                "serial::readFrom: the file stream is not open", stream);

  std::istringstream failed(encoded());
  // The bytes are there, but the stream is already marked as failed, so the error must come from
  // the check made before reading.
  failed.setstate(std::ios::failbit);
  expectFailure(failureOf([&] { (void)serial::readFrom(failed, Pair{}); }),
                "serial::readFrom: the stream has already failed", stream);

  // Fails after the first chunk, where the end would have made a Fail.
  FailingBuffer device(encoded().substr(0, 4));
  // The first chunk of 4 satisfies the int32. The uint16 needs a second one, which reaches
  // underflow. With the default mask the stream swallows the exception and only sets badbit, so
  // readFrom has to tell this from a plain end of input.
  std::istream fromDevice(&device);
  expectFailure(failureOf([&] { (void)serial::readFrom(fromDevice, Pair{}, 4); }),
                "serial::readFrom: reading the stream failed", stream);

  // A stream that lets the buffer's exception through: still a failure of
  // the stream, with that exception as its cause.
  for (const auto mask : {std::ios::badbit, std::ios::badbit | std::ios::failbit}) {
    FailingBuffer throwing(encoded().substr(0, 4));
    std::istream strict(&throwing);
    strict.exceptions(mask);
    const auto read = [&] { (void)serial::readFrom(strict, Pair{}, 4); };
    expectFailure(failureOf(read), "serial::readFrom: reading the stream failed", stream);
    // The failed read left its error bits set. Without clearing them the second call would stop at
    // "the stream has already failed" and carry no nested cause.
    strict.clear();
    EXPECT_EQ(nestedCauseOf(read), "device gone");
  }

  // The system's own cause where there is one.
  std::ifstream directory(dir.path(), std::ios::binary);
  // Opening a directory for reading succeeds; only the first read from it fails, which is the case
  // wanted here.
  ASSERT_TRUE(directory.is_open());
  expectFailure(failureOf([&] { (void)serial::readFrom(directory, Pair{}); }),
                "serial::readFrom: reading the stream failed",
                std::make_error_code(std::errc::is_a_directory));

  std::istringstream any(encoded());
  EXPECT_THROW((void)serial::readFrom(any, Pair{}, 0), std::invalid_argument);
}

// Records each write it is handed, unbuffered.
class RecordingBuffer : public std::streambuf {
 public:
  // The pointers are kept as handed over, so a test can compare them with the addresses of the
  // Builder's chunks.
  std::vector<std::pair<const char*, std::streamsize>> writes;
  std::string written;

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    writes.emplace_back(s, n);
    written.append(s, static_cast<std::size_t>(n));
    return n;
  }
  // Single characters are added to the text but not to the list of writes, so chunks sent byte by
  // byte would make the counts differ.
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) written += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
};

// Takes `room` bytes, then fails the way a device does.
class ThrowingSink : public std::streambuf {
 public:
  explicit ThrowingSink(std::size_t room) : room_(room) {}

 protected:
  // A write larger than the room left throws without taking a part of it, so room_ is unchanged
  // after the failure.
  std::streamsize xsputn(const char*, std::streamsize n) override {
    if (static_cast<std::size_t>(n) > room_) throw std::runtime_error("device gone");
    room_ -= static_cast<std::size_t>(n);
    return n;
  }

 private:
  std::size_t room_;
};

TEST(WriteTo, WritesEachChunkWhereItLies) {
  // One byte over the copy limit makes putShared keep the run as a chunk of its own instead of
  // copying it in. The two integers around it then end up in separate chunks, three in all.
  const serial::Bytes longRun =
      serial::Bytes::copy(std::string(serial::Builder::kMaxCopySize + 1, 'r'));
  serial::Builder out;
  serial::put(out, std::int32_t{7});
  out.putShared(longRun);
  serial::put(out, std::int32_t{8});
  const auto chunks = out.chunks();
  ASSERT_EQ(chunks.size(), 3u);

  RecordingBuffer sink;
  std::ostream os(&sink);
  serial::writeTo(os, out);
  ASSERT_EQ(sink.writes.size(), chunks.size());
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    // Equal addresses show that the bytes went from the Builder's memory straight to the stream
    // buffer.
    EXPECT_EQ(sink.writes[i].first, reinterpret_cast<const char*>(chunks[i].data()));
    EXPECT_EQ(sink.writes[i].second, static_cast<std::streamsize>(chunks[i].size()));
  }
  EXPECT_EQ(serial::Bytes::copy(sink.written), out.toBytes());
}

TEST(WriteTo, AFailingStreamIsAnErrorNamingTheCause) {
  serial::Builder out;
  serial::put(out, std::int64_t{1});
  const auto stream = std::make_error_code(std::io_errc::stream);

  const testsupport::TempDir dir;
  // The parent directory does not exist and opening a file does not create it, so the stream stays
  // closed.
  std::ofstream unopened(dir.path() / "missing" / "file", std::ios::binary);
  expectFailure(failureOf([&] { serial::writeTo(unopened, out); }),
                "serial::writeTo: the file stream is not open", stream);

  std::ostringstream failed;
  failed.setstate(std::ios::badbit);
  expectFailure(failureOf([&] { serial::writeTo(failed, out); }),
                "serial::writeTo: the stream has already failed", stream);

  for (const bool strict : {false, true}) {
    SCOPED_TRACE(strict);
    // The int64 takes eight bytes and the sink has room for four, so the write fails.
    ThrowingSink sink(4);
    std::ostream os(&sink);
    if (strict) os.exceptions(std::ios::badbit);
    const auto write = [&] { serial::writeTo(os, out); };
    expectFailure(failureOf(write), "serial::writeTo: writing to the stream failed", stream);
    // Clearing lets the second write reach the sink again instead of being refused at the start.
    // Only the strict stream passes the sink's exception on; the other turns it into badbit, so no
    // cause can be nested.
    os.clear();
    EXPECT_EQ(nestedCauseOf(write), strict ? "device gone" : "");
  }

  // The bytes fit the stream's buffer: only the flush meets the full disk.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // On Linux this device can be opened, but writes to it fail for lack of space. The eight bytes
  // first sit in the file buffer, so writeTo has to flush before it can report success.
  std::ofstream full("/dev/full", std::ios::binary);
  ASSERT_TRUE(full.is_open());
  expectFailure(failureOf([&] { serial::writeTo(full, out); }),
                "serial::writeTo: writing to the stream failed",
                std::make_error_code(std::errc::no_space_on_device));
}

}  // namespace
