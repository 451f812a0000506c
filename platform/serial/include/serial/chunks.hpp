// serial/chunks.hpp: runGetChunks, a read run over a sequence of chunks.
//
// The input is handed to the read chunk by chunk and then ended, so the
// caller gets Done or Fail and never handles Partial.
#pragma once

#include <concepts>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include <serial/bytes.hpp>
#include <serial/reader.hpp>
#include <serial/run.hpp>

namespace serial {

namespace detail {

// std::ranges::input_range and its iterator, spelled with the range access
// and the iterator concepts that <span> brings in libstdc++ and libc++:
// <ranges> would add its views to every reader's build, and <iterator> its
// stream iterators and <streambuf>.
template <class Range>
using IteratorOf = decltype(std::ranges::begin(std::declval<Range&>()));
template <class Range>
concept InputRange = requires(Range& r) {
  { std::ranges::begin(r) } -> std::input_iterator;
  std::ranges::end(r);
};

// Runs `r` over the chunks `next()` returns, none of them empty, until it
// returns an empty chunk: the end of the input. Never Partial.
template <Reader R, class Next>
Result<typename R::value_type> runGetFrom(R r, Next& next) {
  using T = typename R::value_type;
  Result<T> result = runGetPartial(std::move(r), next());
  if (auto* partial = std::get_if<Partial<T>>(&result)) {
    result = std::move(*partial).feedFrom(
        ChunkSource{&next, [](void* source) -> Bytes { return (*static_cast<Next*>(source))(); }});
  }
  return result;
}

// `parts` as one block, without a copy when at most one part has bytes.
Bytes join(const std::vector<Bytes>& parts);

}  // namespace detail

/// Runs reader `r` over `chunks`, any input range of Bytes, in order, then ends the input: Done or
/// Fail, never Partial. Empty chunks are passed over (they do not end the input). When the value
/// is complete before the last chunk, Done's rest holds all the input left unread, joined into one
/// block if it spans chunks. An exception other than a read failure passes to the caller.
template <Reader R, detail::InputRange Chunks>
requires std::constructible_from<Bytes, std::iter_reference_t<detail::IteratorOf<Chunks>>>
    Result<typename R::value_type> runGetChunks(R r, Chunks&& chunks) {
  using T = typename R::value_type;
  auto it = std::ranges::begin(chunks);
  const auto end = std::ranges::end(chunks);
  auto next = [&]() -> Bytes {
    for (; it != end; ++it) {
      Bytes chunk(*it);
      if (!chunk.empty()) {
        ++it;
        return chunk;
      }
    }
    return {};
  };
  Result<T> result = detail::runGetFrom(std::move(r), next);
  if (auto* done = std::get_if<Done<T>>(&result); done != nullptr && it != end) {
    std::vector<Bytes> unread{std::move(done->rest)};
    for (; it != end; ++it) unread.emplace_back(*it);
    done->rest = detail::join(unread);
  }
  return result;
}

}  // namespace serial
