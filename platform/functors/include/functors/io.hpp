// functors/io.hpp
//
// Actions with effects (`IO`) and transactional actions (`STM`). An action is
// only a description until it is run; an `STM` action runs only through
// `atomically`, which makes it one transaction.
#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace functors {

// An action that yields an A when run.
template <class A>
class IO {
 public:
  explicit IO(std::function<A()> action) : action_(std::move(action)) {}

  // Performs the action's effects and yields its result.
  A run() const { return action_(); }

 private:
  std::function<A()> action_;
};

template <class A>
class STM;

template <class A>
IO<A> atomically(STM<A> transaction);

// A transactional action that yields an A; run it with `atomically`.
template <class A>
class STM {
 public:
  explicit STM(std::function<A()> transaction) : transaction_(std::move(transaction)) {}

 private:
  friend IO<A> atomically<A>(STM<A> transaction);
  std::function<A()> transaction_;
};

namespace detail {
// Transactions are serialised by one lock: the simplest way to make each one
// appear indivisible to every other.
inline std::mutex& transactionLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace detail

// The action that runs `transaction` as one transaction.
template <class A>
IO<A> atomically(STM<A> transaction) {
  return IO<A>([body = std::move(transaction.transaction_)] {
    std::scoped_lock lock(detail::transactionLock());
    return body();
  });
}

}  // namespace functors
