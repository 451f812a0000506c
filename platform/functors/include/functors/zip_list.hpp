// functors/zip_list.hpp: `ZipList`, a list that may also be the endless repetition of one element.
//
// The unbounded list x, x, x, ... holds x once, so it costs one element and nothing more.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace functors {

/// A list, finite or the endless repetition of one element.
template <class A>
class ZipList {
 public:
  /// The finite list of `elements`.
  explicit ZipList(std::vector<A> elements) : elements_(std::move(elements)) {}

  /// The unbounded list x, x, x, ...
  static ZipList repeat(A x) {
    std::vector<A> element;
    element.push_back(std::move(x));
    return ZipList(std::move(element), true);
  }

  /// The element count; empty for an unbounded list.
  std::optional<std::size_t> size() const {
    return repeats_ ? std::nullopt : std::optional<std::size_t>(elements_.size());
  }

  /// The element at `position`; throws std::out_of_range past the end.
  const A& at(std::size_t position) const {
    return repeats_ ? elements_.front() : elements_.at(position);
  }

 private:
  ZipList(std::vector<A> elements, bool repeats)
      : elements_(std::move(elements)), repeats_(repeats) {}

  std::vector<A> elements_;
  bool repeats_ = false;
};

}  // namespace functors
