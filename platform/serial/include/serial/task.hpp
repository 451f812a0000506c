// serial/task.hpp: Task, the resumable form of a reader action.
//
// A Task is a lazily started coroutine that yields one value. Awaiting it from
// another Task runs it at once, as a call: when it completes without waiting
// for input the awaiting Task simply goes on, so any number of steps that
// complete in a row take constant stack at every optimisation level (a
// symmetric transfer is a tail call only when the compiler makes it one).
// When it does wait, the read suspends as a whole, from the innermost step
// out to the driver, and on completion transfers back to the awaiting Task.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace serial {

namespace detail {

// The part of a Task's promise that does not depend on its value type: how
// the task starts and ends and where its failure goes. One type for every
// Task, so that none of it is instantiated per value type.
struct TaskPromiseBase {
  std::exception_ptr error;
  std::coroutine_handle<> continuation;
  // Set while an awaiter runs this task as a call and waits for it to
  // return; completing then returns to that awaiter, not the continuation.
  bool runningAsCall = false;

  std::suspend_always initial_suspend() noexcept { return {}; }
  auto final_suspend() noexcept {
    struct ToContinuation {
      const TaskPromiseBase& promise;
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept {
        if (promise.runningAsCall || !promise.continuation) return std::noop_coroutine();
        return promise.continuation;
      }
      void await_resume() noexcept {}
    };
    return ToContinuation{*this};
  }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  // Runs `task`, whose promise this is, until it completes or waits; only
  // when it waits does `awaiting` suspend, to be resumed when it completes.
  bool runAsCall(std::coroutine_handle<> task, std::coroutine_handle<> awaiting) noexcept {
    continuation = awaiting;
    runningAsCall = true;
    task.resume();
    if (task.done()) return false;
    runningAsCall = false;
    return true;
  }
};

}  // namespace detail

/// A lazily started coroutine yielding a T, awaitable once: what a reader's `read` returns. A
/// failure thrown inside it is kept and thrown again where it is awaited.
template <class T>
class [[nodiscard]] Task {
 public:
  /// The coroutine's promise: where the value or the failure is kept.
  struct promise_type : detail::TaskPromiseBase {
    /// The value, once `co_return` has given it.
    std::optional<T> value;

    /// The Task that owns this coroutine.
    Task get_return_object() noexcept {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    /// Keeps the value of `co_return result`.
    template <class U>
    void return_value(U&& result) {
      value.emplace(std::forward<U>(result));
    }
  };

  /// Takes over the coroutine of `other`, which is left without one.
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  /// Takes over the coroutine of `other`, destroying its own.
  Task& operator=(Task other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  /// Destroys the coroutine, finished or not.
  ~Task() {
    if (handle_) handle_.destroy();
  }

  /// Never ready: awaiting always runs the task (see await_suspend).
  bool await_ready() const noexcept { return false; }
  /// Runs the task until it completes or waits; only when it waits does the awaiting coroutine
  /// suspend, to be resumed when the task completes.
  bool await_suspend(std::coroutine_handle<> awaiting) noexcept {
    return handle_.promise().runAsCall(handle_, awaiting);
  }
  /// The task's value; throws its failure.
  T await_resume() { return take(); }

  /// For the driver: starts or resumes the task from outside any coroutine.
  std::coroutine_handle<promise_type> handle() const noexcept { return handle_; }
  /// For the driver: the failure of a finished task, if it failed.
  const std::exception_ptr& error() const noexcept { return handle_.promise().error; }
  /// For the driver: the value of a finished task, moved out (rethrows its failure).
  T take() {
    promise_type& p = handle_.promise();
    if (p.error) std::rethrow_exception(p.error);
    return std::move(*p.value);
  }

 private:
  explicit Task(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}

  std::coroutine_handle<promise_type> handle_;
};

}  // namespace serial
