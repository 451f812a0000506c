// tallyline/track.hpp: a range whose iteration moves a bar. Iterating
// track(range, style) (or console.track(range, style)) advances the bar by
// one for every element the loop goes past, and finishes it when the loop
// ends, by break or by an exception too. A range with a size gives the bar
// its total; one without gets kUnknownTotal, a spinner.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>
#include <variant>

#include <tallyline/default_style.hpp>
#include <tallyline/handle.hpp>
#include <tallyline/records.hpp>
#include <tallyline/spinner.hpp>
#include <tallyline/style.hpp>

namespace tallyline {

// The range's elements, in order, with a bar that counts them. Made by
// track; meant for one range-for loop (it finishes its bar when it goes).
template <std::ranges::input_range R, class S = std::monostate>
class TrackedRange {
  // The range itself where it was given as a temporary, a pointer to it
  // otherwise. (Not std::views::all: Clang 14 cannot compile libstdc++'s
  // views.)
  static constexpr bool kBorrowed = std::is_lvalue_reference_v<R>;
  using Range = std::conditional_t<kBorrowed, std::remove_reference_t<R>, std::remove_cvref_t<R>>;
  using Stored = std::conditional_t<kBorrowed, Range*, Range>;

 public:
  class Sentinel {
   public:
    std::ranges::sentinel_t<Range> end;
  };

  class Iterator {
   public:
    using difference_type = std::ranges::range_difference_t<Range>;
    using value_type = std::ranges::range_value_t<Range>;

    decltype(auto) operator*() const { return *at_; }
    // The element before is done: one more on the bar.
    Iterator& operator++() {
      ++at_;
      incProgress(*bar_, 1);
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& it, const Sentinel& end) { return it.at_ == end.end; }

   private:
    friend class TrackedRange;
    Iterator(std::ranges::iterator_t<Range> at, const ProgressBar<S>* bar)
        : at_(std::move(at)), bar_(bar) {}

    std::ranges::iterator_t<Range> at_;
    const ProgressBar<S>* bar_;
  };

  // `makeBar` makes the bar from the initial progress.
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

  Iterator begin() { return Iterator(std::ranges::begin(range()), &bar_); }
  Sentinel end() { return Sentinel{std::ranges::end(range())}; }

  // The bar that counts the elements.
  const ProgressBar<S>& bar() const noexcept { return bar_; }

 private:
  static Stored store(R&& range) {
    if constexpr (kBorrowed) {
      return std::addressof(range);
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
    if constexpr (std::ranges::sized_range<Range>) {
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
  if constexpr (std::ranges::sized_range<R>) {
    return defStyle;
  } else {
    return spinnerStyle<S>("");
  }
}

}  // namespace detail

// A bar of its own on standard error (as newProgressBar) that counts the
// range's elements; see TrackedRange. `refreshRate` as for newProgressBar.
template <std::ranges::input_range R, class S = std::monostate>
TrackedRange<R, S> track(R&& range,
                         std::type_identity_t<Style<S>> style = detail::trackStyle<R, S>(),
                         double refreshRate = 10) {
  return TrackedRange<R, S>(std::forward<R>(range), [&](Progress<S> initial) {
    return newProgressBar<S>(std::move(style), refreshRate, std::move(initial));
  });
}

}  // namespace tallyline
