// tallyline/tracked_range.hpp: a range whose iteration moves a bar, as track(range) and
// console.track(range) make it.
//
// The bar takes one step for every element the loop goes past, and is finished when the loop
// ends, by break or by an exception too. A range with a size gives the bar its total; one without
// gets kUnknownTotal, a spinner.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <variant>

#include <tallyline/default_style.hpp>
#include <tallyline/handle.hpp>
#include <tallyline/records.hpp>
#include <tallyline/spinner.hpp>
#include <tallyline/style.hpp>

namespace tallyline {

namespace detail {

// std::ranges::input_range and sized_range, spelled with the range access
// that <iterator> provides: <ranges> would add its views, about 7% of the
// build of a unit that renders one bar, to every console user's build.
template <class R>
using IteratorOf = decltype(std::ranges::begin(std::declval<R&>()));
template <class R>
using SentinelOf = decltype(std::ranges::end(std::declval<R&>()));
template <class R>
concept InputRange = requires(R& r) {
  { std::ranges::begin(r) } -> std::input_iterator;
  std::ranges::end(r);
};
template <class R>
concept SizedRange = requires(R& r) {
  std::ranges::begin(r);
  std::ranges::end(r);
  std::ranges::size(r);
};

}  // namespace detail

/// The range's elements, in order, with a bar that counts them. Made by track; meant for one
/// range-for loop (it finishes its bar when it goes).
template <detail::InputRange R, class S = std::monostate>
class TrackedRange {
  // The range itself where it was given as a temporary, a pointer to it
  // otherwise. (Not std::views::all: Clang 14 cannot compile libstdc++'s
  // views.)
  static constexpr bool kBorrowed = std::is_lvalue_reference_v<R>;
  using Range = std::conditional_t<kBorrowed, std::remove_reference_t<R>, std::remove_cvref_t<R>>;
  using Stored = std::conditional_t<kBorrowed, Range*, Range>;

 public:
  /// The end of the loop.
  class Sentinel {
   public:
    detail::SentinelOf<Range> end;  ///< The range's own end.
  };

  /// An input iterator over the range's elements that moves the bar.
  class Iterator {
   public:
    /// The range's difference type.
    using difference_type = std::iter_difference_t<detail::IteratorOf<Range>>;
    /// The range's value type.
    using value_type = std::iter_value_t<detail::IteratorOf<Range>>;

    /// The element, as the range's own iterator gives it.
    decltype(auto) operator*() const { return *at_; }
    /// On to the next element: the one before is done, one more on the bar.
    Iterator& operator++() {
      ++at_;
      incProgress(*bar_, 1);
      return *this;
    }
    /// As ++it.
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& it, const Sentinel& end) { return it.at_ == end.end; }

   private:
    friend class TrackedRange;
    Iterator(detail::IteratorOf<Range> at, const ProgressBar<S>* bar)
        : at_(std::move(at)), bar_(bar) {}

    detail::IteratorOf<Range> at_;
    const ProgressBar<S>* bar_;
  };

  /// Tracks `range` on the bar that `makeBar` makes from the initial progress, with the range's
  /// size as its total where it has one. Meant for track, which passes a console's newProgressBar.
  template <class MakeBar>
  TrackedRange(R&& range, MakeBar&& makeBar)
      : stored_(store(std::forward<R>(range))),
        bar_(makeBar(Progress<S>{0, totalOf(this->range()), S{}})) {}
  TrackedRange(const TrackedRange&) = delete;
  TrackedRange& operator=(const TrackedRange&) = delete;
  ~TrackedRange() {
    try {
      finishProgressBar(bar_);
    } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor has no one to tell
    }
  }

  /// The first element.
  Iterator begin() { return Iterator(std::ranges::begin(range()), &bar_); }
  /// The end of the range.
  Sentinel end() { return Sentinel{std::ranges::end(range())}; }

  /// The bar that counts the elements.
  const ProgressBar<S>& bar() const noexcept { return bar_; }

 private:
  static Stored store(R&& range) {
    if constexpr (kBorrowed) {
      return __builtin_addressof(range);
    } else {
      return Stored(std::move(range));
    }
  }
  Range& range() {
    if constexpr (kBorrowed) {
      return *stored_;
    } else {
      return stored_;
    }
  }
  static std::int64_t totalOf(Range& range) {
    if constexpr (detail::SizedRange<Range>) {
      return static_cast<std::int64_t>(std::ranges::size(range));
    } else {
      return kUnknownTotal;
    }
  }

  Stored stored_;
  ProgressBar<S> bar_;
};

namespace detail {

// defStyle for a range with a size, a spinner for one without.
template <class R, class S>
Style<S> trackStyle() {
  if constexpr (detail::SizedRange<R>) {
    return defStyle;
  } else {
    return spinnerStyle<S>("");
  }
}

}  // namespace detail

}  // namespace tallyline
