// serial/reader.hpp: reader actions: the Reader concept and its optional facets, awaiting a reader
// inside a coroutine, `label`, `withCountLimit` and `getBytes`.
//
// The optional facets let a read whose bytes are at hand run as a plain call: through the window,
// without a coroutine, into values where they lie, or as one loop over a run of fixed-width values.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <serial/bytes.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/task.hpp>

namespace serial {

/// A reader action yielding R::value_type: a small value, copied freely, with these facets:
/// - `read(in)`, required: a Task that reads one value, waiting for input as needed;
/// - `tryRead(in)`, optional: reads the value from the current window alone or returns nothing
///   (the caller then rewinds and falls back to `read`); it lets a read that has its bytes at
///   hand run without a coroutine. It may throw a ReadFailure where `read` would fail on the same
///   bytes, or return nothing and leave the failure to `read`;
/// - `tryReadInto(in, out)`, optional beside tryRead: the same read, into an existing value that
///   it replaces, returning whether it read one (out is then left valid but unspecified). Lets
///   containers and records fill their elements and fields where they lie instead of moving them
///   in;
/// - `fixedSize` with `decode(p)`, optional: the value always takes exactly fixedSize >= 1 bytes,
///   decoded from p without failing; the only failure is missing input, reported as
///   `demandInput` reports it. Lets arrays decode runs of such values in one loop;
/// - `minSize`, optional: no value takes fewer bytes. Once the window holds count * minSize
///   bytes, an array may reserve its count at once: the input in hand bounds it.
///
/// A read fails by throwing ReadFailure (see fail). A reader is pure: the same bytes give the same
/// value or the same failure, however the input is cut into chunks, which arrays rely on.
template <class R>
concept Reader = std::copy_constructible<R> && requires(const R& r, Input& in) {
  typename R::value_type;
  { r.read(in) } -> std::same_as<Task<typename R::value_type>>;
};

/// A reader that can try to read from the current window without suspending (`tryRead`).
template <class R>
concept FastReader = Reader<R> && requires(const R& r, Input& in) {
  { r.tryRead(in) } -> std::same_as<std::optional<typename R::value_type>>;
};

/// A reader whose values, plain default-constructible values, take a fixed number of bytes
/// (`fixedSize`, at least 1) and cannot fail to decode (`decode`).
template <class R>
concept FixedWidthReader = FastReader<R> && std::default_initializable<typename R::value_type> &&
    requires(const R& r, const std::byte* p) {
  { R::fixedSize } -> std::convertible_to<std::size_t>;
  { r.decode(p) } -> std::same_as<typename R::value_type>;
} &&(R::fixedSize >= 1);

/// A fast reader that reads into an existing value itself (`tryReadInto`).
template <class R>
concept ReadsInto = FastReader<R> && requires(const R& r, Input& in, typename R::value_type& out) {
  { r.tryReadInto(in, out) } -> std::same_as<bool>;
};

/// The fewest bytes a value of reader R takes: its minSize, its fixedSize, or 0.
template <class R>
inline constexpr std::size_t minSizeOf = [] {
  if constexpr (requires { R::minSize; }) {
    return std::size_t{R::minSize};
  } else if constexpr (FixedWidthReader<R>) {
    return std::size_t{R::fixedSize};
  } else {
    return std::size_t{0};
  }
}();

/// Reads a value of `r` from the window into `out`, replacing it: through r.tryReadInto where r
/// has one, else by moving tryRead's value in. Returns whether it read one; the caller rewinds
/// when not. Throws what r throws.
template <FastReader R>
bool tryReadInto(const R& r, Input& in, typename R::value_type& out) {
  if constexpr (ReadsInto<R>) {
    return r.tryReadInto(in, out);
  } else {
    std::optional<typename R::value_type> value = r.tryRead(in);
    if (!value) return false;
    out = std::move(*value);
    return true;
  }
}

/// Tries `r` on the current window: its value, or none, the window then left as it was. Throws
/// what r's tryRead throws.
template <FastReader R>
std::optional<typename R::value_type> attempt(const R& r, Input& in) {
  const std::byte* start = in.cursor();
  std::optional<typename R::value_type> value = r.tryRead(in);
  if (!value) in.rewind(start);
  return value;
}

/// Awaitable running reader `r` inside a reader's coroutine: `T x = co_await read(in, r)`. Takes
/// the fast path when the bytes are at hand, else runs `r.read`, suspending as it waits for input.
/// A failure of `r` is thrown at the co_await.
template <Reader R>
auto read(Input& in, R r) {
  using T = typename R::value_type;
  struct Awaiter {
    Input& in;
    R reader;
    std::optional<T> value;
    std::optional<Task<T>> slow;

    bool await_ready() {
      if constexpr (FastReader<R>) value = attempt(reader, in);
      return value.has_value();
    }
    bool await_suspend(std::coroutine_handle<> awaiting) {
      slow.emplace(reader.read(in));
      return slow->await_suspend(awaiting);
    }
    T await_resume() { return value ? std::move(*value) : slow->await_resume(); }
  };
  return Awaiter{in, std::move(r), std::nullopt, std::nullopt};
}

namespace detail {

// The tryRead of a reader of `fixedSize`-byte values with `decode`: the
// value, when the window holds its bytes. Each such reader keeps a read
// coroutine of its own: one coroutine template shared by them fails to
// assemble under Clang 14 with the sanitizers and -O2 -g ("Cannot represent
// a difference across sections").
template <class R>
std::optional<typename R::value_type> tryReadFixed(const R& reader, Input& in) {
  if (in.available() < R::fixedSize) return std::nullopt;
  std::optional<typename R::value_type> value(reader.decode(in.cursor()));
  in.advance(R::fixedSize);
  return value;
}

template <Reader R>
class Labelled {
 public:
  using value_type = typename R::value_type;
  static constexpr std::size_t minSize = minSizeOf<R>;

  Labelled(std::string name, R inner) : name_(std::move(name)), inner_(std::move(inner)) {}

  // A read from the window can fail too (a check on values it has read), and
  // must carry the label as the read that waited for its input would.
  std::optional<value_type> tryRead(Input& in) const requires FastReader<R> {
    try {
      return inner_.tryRead(in);
    } catch (ReadFailure& failure) {
      failure.addOuterContext(name_);
      throw;
    }
  }

  Task<value_type> read(Input& in) const {
    try {
      co_return co_await inner_.read(in);
    } catch (ReadFailure& failure) {
      failure.addOuterContext(name_);
      throw;
    }
  }

 private:
  std::string name_;
  R inner_;
};

template <Reader R>
class CountLimited {
 public:
  using value_type = typename R::value_type;
  static constexpr std::size_t minSize = minSizeOf<R>;

  CountLimited(std::uint64_t limit, R inner) : limit_(limit), inner_(std::move(inner)) {}

  std::optional<value_type> tryRead(Input& in) const requires FastReader<R> {
    const Input::CountLimitScope scope(in, limit_);
    return inner_.tryRead(in);
  }

  Task<value_type> read(Input& in) const {
    const Input::CountLimitScope scope(in, limit_);
    co_return co_await inner_.read(in);
  }

 private:
  std::uint64_t limit_;
  R inner_;
};

class GetBytes {
 public:
  using value_type = Bytes;

  explicit GetBytes(std::int64_t length) : length_(length) {}

  // A template of its result type, as BoolReader's (serial/codec.hpp).
  template <std::same_as<std::optional<Bytes>> Result = std::optional<Bytes>>
  Result tryRead(Input& in) const {
    if (length_ < 0 || in.available() < static_cast<std::size_t>(length_)) return Result();
    return Result(in.take(static_cast<std::size_t>(length_)));
  }

  // Compiled in the library, as BoolReader's (serial/codec.hpp).
  Task<Bytes> read(Input& in) const;

 private:
  std::int64_t length_;
};

}  // namespace detail

/// `r` with context label `name` added to its failures, outside the labels they carry.
template <Reader R>
detail::Labelled<R> label(std::string name, R r) {
  return detail::Labelled<R>(std::move(name), std::move(r));
}

/// `r` with every array read inside it limited to `maxCount` elements: a larger count fails at
/// once, before anything is allocated for it, with "Failed reading: element count N exceeds the
/// limit of M". Limits nest; the smallest one in force applies. A negative maxCount throws
/// std::invalid_argument: a limit is often a run-time setting, so it is checked when the reader
/// is made rather than refused by type.
template <std::integral N, Reader R>
requires(!std::same_as<N, bool>) detail::CountLimited<R> withCountLimit(N maxCount, R r) {
  if constexpr (std::is_signed_v<N>) {
    if (maxCount < 0) {
      throw std::invalid_argument("serial::withCountLimit: the limit must not be negative, got " +
                                  std::to_string(maxCount));
    }
  }
  return detail::CountLimited<R>(static_cast<std::uint64_t>(maxCount), std::move(r));
}

/// Reads a run of `length` bytes. From a single chunk the run shares the chunk; a run spanning
/// chunks is joined into one block. A negative length fails with "Failed reading: getBytes:
/// negative length requested"; input that ends first fails as demandInput does.
inline detail::GetBytes getBytes(std::int64_t length) { return detail::GetBytes(length); }

}  // namespace serial
