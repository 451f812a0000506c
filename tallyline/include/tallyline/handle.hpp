// tallyline/handle.hpp: the progress bar handle: making a bar, reporting its progress from any
// thread, and finishing it.
//
// A ProgressBar draws its first line when it is made, keeps the latest progress reported under its
// lock, redraws the line in place at most as often as its refresh rate allows (and always once the
// progress is complete), and ends the line as its style says. A bar has no thread or timer of its
// own: a throttled progress is drawn by a later update, by finishing the bar (finishProgressBar, or
// a ProgressBarGuard going out of scope), or by the steady tick of a console made with a tick
// interval, the one thread the library starts, and only when asked.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <tallyline/detail/console_tick.hpp>
#include <tallyline/detail/draw_target.hpp>
#include <tallyline/detail/handle_lock.hpp>
#include <tallyline/detail/handle_message.hpp>
#include <tallyline/detail/handle_throttle.hpp>
#include <tallyline/detail/shared_ref.hpp>
#include <tallyline/detail/system_seam.hpp>
#include <tallyline/records.hpp>
#include <tallyline/style.hpp>

namespace tallyline {

/// The mutable part of a bar: the latest progress reported and when the bar was last drawn.
template <class S = std::monostate>
struct State {
  Progress<S> stProgress;  ///< The latest progress reported.
  Timestamp stRenderTime;  ///< The last render; the bar's creation until a later one.
};

namespace detail {
struct ProgressBarAccess;

// What updateProgress accepts: a function from the stored progress to the new one.
template <class F, class S>
concept ProgressFunction = std::is_invocable_r_v<Progress<S>, F&, const Progress<S>&>;
}  // namespace detail

/// A State guarded by a lock. Every copy of a bar refers to the same one.
template <class S = std::monostate>
class LockedState {
 public:
  /// A state that starts as `initial`.
  explicit LockedState(State<S> initial) : state_(std::move(initial)) {}
  LockedState(const LockedState&) = delete;
  LockedState& operator=(const LockedState&) = delete;

  /// A copy of the state, taken under the lock (it waits for a running update).
  State<S> read() const {
    std::lock_guard lock(lock_);
    return state_;
  }

 private:
  friend struct detail::ProgressBarAccess;

  mutable detail::BarLock lock_;
  State<S> state_;
};

/// The handle an application holds while a task runs. Cheap to copy; copies share the state and the
/// stream, which the caller owns and must keep alive.
template <class S = std::monostate>
class ProgressBar {
 public:
  /// The style of every render, its TerminalWidth already resolved (a console bar on a terminal
  /// follows later resizes of it at every draw).
  const Style<S>& pbStyle() const noexcept { return shared_->style; }
  /// The lock-protected state shared by all copies.
  LockedState<S>& pbStateMv() const noexcept { return shared_->state; }
  /// Seconds that must pass, strictly, before time alone triggers a render.
  double pbRefreshDelay() const noexcept { return shared_->throttle.delay(); }
  /// When the bar was made: the timingStart of every render.
  Timestamp pbStartTime() const noexcept { return shared_->startTime; }
  /// The stream the bar is written to.
  std::ostream& pbHandle() const noexcept { return shared_->handle; }

 private:
  friend struct detail::ProgressBarAccess;

  // Laid out for many threads on one bar: what every update reads before
  // its lock is on a cache line of its own, apart from the line of the lock,
  // the state and the status, which every update writes.
  struct alignas(64) Shared final : detail::TickTarget {
    template <class Target, class... On>
    Shared(Style<S> s, State<S> initial, double delay, Timestamp start, std::ostream& stream,
           const detail::System& sys, std::in_place_type_t<Target> kind, On&&... on)
        : system(sys),
          throttle(delay),
          startTime(start),
          handle(stream),
          state(std::move(initial)),
          style(std::move(s)),
          target(kind, style, std::forward<On>(on)...) {}

    // Draws `progress` at `timing` through the target, with the bar's
    // message; finishing ends the line even when the progress is
    // incomplete. Throws what a label, an escape or the stream throws; the
    // status is unchanged then. Kept out of line so that an update which
    // does not draw stays a short function.
    [[gnu::noinline]] void draw(const Progress<S>& progress, const Timing& timing,
                                detail::DrawCall call) {
      const detail::DrawnMessage drawn(message.view());
      std::visit([&](auto& to) { to.draw(style, progress, timing, call); }, target);
      status.drawn(isComplete(progress) || call == detail::DrawCall::kFinish);
    }

    void tick() noexcept override;

    // Read-only after creation.
    const detail::System& system;
    const detail::RefreshThrottle throttle;
    const Timestamp startTime;
    std::ostream& handle;
    // Written by every update.
    alignas(64) LockedState<S> state;
    detail::DrawStatus status;    // guarded by the state's lock
    detail::MessageSlot message;  // guarded by the state's lock; set by setMessage
    // Used by draws only.
    const Style<S> style;
    detail::DrawTarget<S> target;  // guarded by the state's lock
  };

  explicit ProgressBar(detail::SharedRef<Shared> shared) : shared_(std::move(shared)) {}

  detail::SharedRef<Shared> shared_;
};

namespace detail {

// The one door to a bar's insides, for the operations below.
struct ProgressBarAccess {
  // A bar whose state starts at {initial, start}, after its first draw
  // through a `Target` made from the style and `on`. `ticker`, where a
  // console ticks, redraws it from then on.
  template <class S, class Target, class... On>
  static ProgressBar<S> make(Style<S> style, Progress<S> initial, double refreshDelay,
                             Timestamp start, std::ostream& stream, const System& system,
                             Ticker* ticker, std::in_place_type_t<Target> kind, On&&... on) {
    using Shared = typename ProgressBar<S>::Shared;
    SharedRef<Shared> shared(new Shared(std::move(style), State<S>{std::move(initial), start},
                                        refreshDelay, start, stream, system, kind,
                                        std::forward<On>(on)...));
    // Nobody else sees the bar yet: no lock.
    shared->draw(shared->state.state_.stProgress, Timing{start, start}, DrawCall::kUpdate);
    if (ticker != nullptr) ticker->add(shared.owner());
    return ProgressBar<S>(std::move(shared));
  }

  // A tick: the latest progress drawn if the line is live and the refresh
  // delay has passed, as an update would draw it.
  template <class S>
  static void tick(typename ProgressBar<S>::Shared& shared) noexcept {
    try {
      const Timestamp now = shared.system.now();
      std::lock_guard lock(shared.state.lock_);
      State<S>& state = shared.state.state_;
      if (!shared.status.ticks() || !shared.throttle.isDue(state.stRenderTime, now)) return;
      try {
        shared.draw(state.stProgress, Timing{shared.startTime, now}, DrawCall::kTick);
      } catch (...) {
        shared.status.failTick(std::current_exception());
        return;
      }
      state.stRenderTime = now;
    } catch (...) {  // NOLINT(bugprone-empty-catch): the lock itself failed; the next tick retries
    }
  }

  template <class S, class F>
  static void update(const ProgressBar<S>& bar, F& f) {
    auto& shared = *bar.shared_;
    // Read before the lock: an update that waited compares an earlier time,
    // and the wait itself never counts as elapsed time.
    const Timestamp now = shared.system.now();
    std::lock_guard lock(shared.state.lock_);
    shared.status.raiseTickFailure();
    State<S>& state = shared.state.state_;
    Progress<S> next = std::invoke(f, std::as_const(state.stProgress));
    const bool draws = shared.throttle.isDue(state.stRenderTime, now) || isComplete(next);
    if (draws) {
      shared.draw(next, Timing{shared.startTime, now}, DrawCall::kUpdate);
    } else {
      shared.status.stored();
    }
    // Reached only when f and any draw succeeded: a failure leaves the state as it was.
    state.stProgress = std::move(next);
    if (draws) {
      state.stRenderTime = now;
    }
  }

  // Replaces the bar's message; draws it at once if the line is live and
  // the refresh delay has passed, as an update would, never for
  // completeness alone (the line shows the progress already).
  template <class S>
  static void setMessage(const ProgressBar<S>& bar, std::string_view text) {
    auto& shared = *bar.shared_;
    MessageSlot& spare = spareMessageSlot();
    spare.assign(text);  // outside the lock: it copies the text
    const Timestamp now = shared.system.now();
    std::lock_guard lock(shared.state.lock_);
    shared.status.raiseTickFailure();
    swap(shared.message, spare);
    State<S>& state = shared.state.state_;
    if (!shared.status.live() || !shared.throttle.isDue(state.stRenderTime, now)) return;
    try {
      shared.draw(state.stProgress, Timing{shared.startTime, now}, DrawCall::kUpdate);
    } catch (...) {
      swap(shared.message, spare);
      throw;
    }
    state.stRenderTime = now;
  }

  template <class S>
  static void finish(const ProgressBar<S>& bar) {
    auto& shared = *bar.shared_;
    const Timestamp now = shared.system.now();
    std::lock_guard lock(shared.state.lock_);
    shared.status.raiseTickFailure();
    if (shared.status.finished()) return;
    State<S>& state = shared.state.state_;
    shared.draw(state.stProgress, Timing{shared.startTime, now}, DrawCall::kFinish);
    state.stRenderTime = now;
  }
};

}  // namespace detail

template <class S>
void ProgressBar<S>::Shared::tick() noexcept {
  detail::ProgressBarAccess::tick<S>(*this);
}

namespace detail {

// hNewProgressBar on a given clock and terminal; the public entry points pass
// the real ones.
template <class S>
ProgressBar<S> hNewProgressBarOn(const System& system, std::ostream& stream, Style<S> style,
                                 double refreshRate, Progress<S> initial) {
  Style<S> resolved = StreamTarget<S>::resolve(std::move(style), system);
  const Timestamp start = system.now();
  // A rate of 0 gives an infinite delay (only complete progress draws).
  return ProgressBarAccess::make(std::move(resolved), std::move(initial), 1.0 / refreshRate, start,
                                 stream, system, nullptr, std::in_place_type<StreamTarget<S>>,
                                 stream);
}

}  // namespace detail

/// Makes a bar on `stream` and draws its first line at once, whatever the rate. `refreshRate` is
/// the most renders per second that time alone may trigger (none at 0). Throws what the first
/// render or the stream throws; no bar is made then.
template <class S>
ProgressBar<S> hNewProgressBar(std::ostream& stream, std::type_identity_t<Style<S>> style,
                               double refreshRate, Progress<S> initial) {
  return detail::hNewProgressBarOn(detail::realSystem(), stream, std::move(style), refreshRate,
                                   std::move(initial));
}

/// hNewProgressBar on standard error.
template <class S>
ProgressBar<S> newProgressBar(std::type_identity_t<Style<S>> style, double refreshRate,
                              Progress<S> initial) {
  return hNewProgressBar(detail::standardError(), std::move(style), refreshRate,
                         std::move(initial));
}

/// Replaces the bar's progress by f(progress) and redraws the line if more than pbRefreshDelay
/// seconds have passed since the last render or the new progress is complete. Safe from any number
/// of threads. If f, a label, an escape function or the stream throws, the state stays as it was
/// and the exception reaches the caller; the bar stays usable.
template <class S, detail::ProgressFunction<S> F>
void updateProgress(const ProgressBar<S>& bar, F&& f) {
  detail::ProgressBarAccess::update(bar, f);
}

/// updateProgress that adds `amount` (which may be negative) to progressDone. A sum outside the
/// signed 64-bit range throws std::overflow_error and changes nothing.
template <class S>
void incProgress(const ProgressBar<S>& bar, std::int64_t amount) {
  updateProgress(bar, [amount](const Progress<S>& progress) {
    std::int64_t done = 0;
    if (__builtin_add_overflow(progress.progressDone, amount, &done)) {
      throw std::overflow_error(
          "tallyline: incProgress takes progressDone out of the 64-bit range");
    }
    return Progress<S>{done, progress.progressTodo, progress.progressCustom};
  });
}

/// Draws the bar's latest progress now, however recently it was drawn, and ends its line: with the
/// style's completion sequence when the progress is complete, with a newline otherwise. Does
/// nothing when the last draw already ended the line and nothing was stored since, so finishing a
/// bar that completed on its own writes no second line. Later updates draw as before. Throws what
/// a label, an escape or the stream throws; the state stays then.
template <class S>
void finishProgressBar(const ProgressBar<S>& bar) {
  detail::ProgressBarAccess::finish(bar);
}

/// Finishes a bar when it goes out of scope, an exception unwinding past it included, so the cursor
/// never stays on the bar's line. A failure of that last draw is swallowed (a destructor has no one
/// to tell); call finishProgressBar first to see it.
template <class S = std::monostate>
class ProgressBarGuard {
 public:
  /// Guards `bar`.
  explicit ProgressBarGuard(ProgressBar<S> bar) noexcept : bar_(std::move(bar)) {}
  ProgressBarGuard(const ProgressBarGuard&) = delete;
  ProgressBarGuard& operator=(const ProgressBarGuard&) = delete;
  ~ProgressBarGuard() {
    try {
      finishProgressBar(bar_);
    } catch (...) {  // NOLINT(bugprone-empty-catch): nowhere to report it
    }
  }

  /// The bar guarded.
  const ProgressBar<S>& bar() const noexcept { return bar_; }

 private:
  ProgressBar<S> bar_;
};

}  // namespace tallyline
