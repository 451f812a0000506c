// serial/duration.hpp: the codec of std::chrono::duration<Rep, Period>: its count, a Rep.
//
// The period is part of the type and is not written: read the bytes back as the same duration
// type.
#pragma once

#include <chrono>

#include <serial/codec.hpp>
#include <serial/detail/converted.hpp>

namespace serial {

namespace detail {

template <class Rep, class Period>
struct DurationConversion {
  using Value = std::chrono::duration<Rep, Period>;
  using Stored = Rep;
  // A duration holds its count and nothing else.
  static constexpr bool keepsMemory = true;
  static Rep store(const Value& d) { return d.count(); }
  static Value load(Rep count) { return Value(count); }
};

}  // namespace detail

/// std::chrono::duration<Rep, Period>: the count through Rep's codec, fixed-width as that one is.
template <Serialize Rep, class Period>
struct SerializeImpl<std::chrono::duration<Rep, Period>>
    : detail::ConvertedCodec<detail::DurationConversion<Rep, Period>> {};

}  // namespace serial
