// functors/zip_list.hpp
//
// A list wrapper that may also be unbounded. An unbounded ZipList is a finite
// run of elements repeated forever, so it costs the run and nothing more.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace functors {

// A list, finite or an endless repetition of a finite non-empty run.
template <class A>
class ZipList {
 public:
  // The finite list of `elements`.
  explicit ZipList(std::vector<A> elements) : run_(std::move(elements)) {}

  // The unbounded list x, x, x, ...
  static ZipList repeat(A x) {
    std::vector<A> run;
    run.push_back(std::move(x));
    return ZipList(std::move(run), true);
  }

  // The element count; empty for an unbounded list.
  std::optional<std::size_t> size() const {
    return repeats_ ? std::nullopt : std::optional<std::size_t>(run_.size());
  }

  // The element at `position`; throws std::out_of_range past the end.
  const A& at(std::size_t position) const {
    if (repeats_) return run_[position % run_.size()];
    return run_.at(position);
  }

 private:
  ZipList(std::vector<A> run, bool repeats) : run_(std::move(run)), repeats_(repeats) {}

  std::vector<A> run_;
  bool repeats_ = false;
};

}  // namespace functors
