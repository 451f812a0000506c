// functors/io.hpp: actions with effects (`IO`) and transactional actions (`STM`).
//
// An action is only a description until it is run; an `STM` action has no way to run of its own and
// becomes runnable only through `atomically`.
#pragma once

#include <functional>
#include <utility>

namespace functors {

/// An action that yields an A when run.
template <class A>
class IO {
 public:
  /// The action that runs `action`.
  explicit IO(std::function<A()> action) : action_(std::move(action)) {}

  /// Performs the action's effects and yields its result.
  A run() const { return action_(); }

 private:
  std::function<A()> action_;
};

template <class A>
class STM;

template <class A>
IO<A> atomically(STM<A> transaction);

/// A transactional action that yields an A; run it with `atomically`. There
/// are no transactional variables, so its body must not touch state that
/// other threads use.
template <class A>
class STM {
 public:
  /// The transactional action that runs `transaction`.
  explicit STM(std::function<A()> transaction) : transaction_(std::move(transaction)) {}

 private:
  friend IO<A> atomically<A>(STM<A> transaction);
  std::function<A()> transaction_;
};

/// The action that runs `transaction` as one transaction. This layer has no
/// transactional variables, so a transaction shares no state with any other
/// and needs no lock: it runs as it stands.
template <class A>
IO<A> atomically(STM<A> transaction) {
  return IO<A>(std::move(transaction.transaction_));
}

}  // namespace functors
