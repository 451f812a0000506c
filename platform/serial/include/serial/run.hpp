// serial/run.hpp: the drivers runGetPartial (incremental input) and runGet (complete input).
//
// runGetPartial starts a read on a first chunk and returns Done, Fail or
// Partial; feeding a Partial the next chunk resumes the read where it
// stopped, and an empty chunk tells it that the input has ended. A reader
// that finds its whole value in the first chunk (its tryRead) runs without
// a suspendable machine.
#pragma once

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <serial/bytes.hpp>
#include <serial/compiled.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace serial {

/// A finished read: the value and the input it left unread.
template <class T>
struct Done {
  /// The value read.
  T value;
  /// The input after the value, not read: a slice of the last chunk, or the unread chunks joined.
  Bytes rest;
};

/// A failed read: the message, the context labels (outermost first), the offset in the whole input
/// at which the failing step stood and, when it stood in a record's field, where that lies in the
/// value read ("Sample[5].tags[2]", see ReadFailure::path).
struct Fail {
  /// What went wrong, as the failing step said it ("Failed reading: ..." from serial::fail).
  std::string message;
  /// The context labels, outermost first.
  std::vector<std::string> context;
  /// The offset of the failing step in the whole input, from its first byte.
  std::uint64_t offset = 0;
  /// Where in the value the failing step stood; empty when in no record's field.
  std::string path = {};

  /// The same failure: message and context. Where it was found is a fact of the input, compared on
  /// its own, as its path is.
  friend bool operator==(const Fail& a, const Fail& b);
  /// Prints "message [outer, inner] in PATH at byte N", leaving out the context labels and the
  /// path where there are none.
  friend std::ostream& operator<<(std::ostream& os, const Fail& f);
};

/// The printed form of `f`, as operator<< writes it.
std::string to_string(const Fail& f);

namespace detail {

// The Fail of `failure`, found at input offset `offset`.
Fail failAt(const ReadFailure& failure, std::uint64_t offset);
// The Fail of the read failure held by `error`, found at input offset
// `offset`; any other exception is rethrown.
Fail failOf(const std::exception_ptr& error, std::uint64_t offset);
// The Fail of `count` bytes of input left after a value that ended at
// offset `offset`: "N bytes left after the value", without context.
Fail leftOver(std::uint64_t count, std::uint64_t offset);

}  // namespace detail

template <class T>
class Partial;

namespace detail {
struct PartialAccess;
}

/// The outcome of running a reader: Done, Partial (more input wanted) or Fail.
template <class T>
using Result = std::variant<Done<T>, Partial<T>, Fail>;

namespace detail {

// Owns a running machine of any type and deletes it through `destroy`: what
// a Partial holds. One type for every reader, so that none is instantiated
// per element type.
class MachineOwner {
 public:
  MachineOwner(void* machine, void (*destroy)(void*)) noexcept
      : machine_(machine), destroy_(destroy) {}
  // By hand, as retain's references: std::exchange and std::swap would be
  // instantiated by every unit.
  MachineOwner(MachineOwner&& other) noexcept : machine_(other.machine_), destroy_(other.destroy_) {
    other.machine_ = nullptr;
  }
  MachineOwner& operator=(MachineOwner other) noexcept {
    void* const machine = machine_;
    void (*const destroy)(void*) = destroy_;
    machine_ = other.machine_;
    destroy_ = other.destroy_;
    other.machine_ = machine;
    other.destroy_ = destroy;
    return *this;
  }
  ~MachineOwner() {
    if (machine_ != nullptr) destroy_(machine_);
  }

  void* get() const noexcept { return machine_; }

 private:
  void* machine_;
  void (*destroy_)(void*);
};

// Where the chunks of a read that waits come from: next(state) gives the
// next one, an empty chunk ending the input.
struct ChunkSource {
  void* state;
  Bytes (*next)(void*);
};

}  // namespace detail

/// A running read of reader R and its input, for the drivers: owned by one Partial at a time.
template <class T, class R>
class Machine {
 public:
  /// A read of `reader` on `first`, made but not started.
  Machine(R reader, Bytes first)
      : reader_(std::move(reader)), input_(std::move(first)), task_(reader_.read(input_)) {}

  /// Runs `reader` on `first`: from `first` alone, without a machine, when the reader's tryRead
  /// finds everything in the chunk; otherwise from the whole chunk, in a machine that waits for
  /// more input if need be.
  static Result<T> run(R reader, Bytes first) {
    if constexpr (FastReader<R>) {
      Input in(std::move(first));
      try {
        if (std::optional<T> value = reader.tryRead(in)) {
          return Done<T>{std::move(*value), in.rest()};
        }
      } catch (const ReadFailure& failure) {
        return detail::failAt(failure, in.position());
      }
      first = std::move(in.window_);
    }
    detail::MachineOwner owner(new Machine(std::move(reader), std::move(first)), &destroy);
    Machine& m = *static_cast<Machine*>(owner.get());
    m.task_.handle().resume();
    return m.settle(std::move(owner));
  }

  /// Feeds the machine `self` owns the next chunk of `source` and goes on with its read; with
  /// `untilSettled`, chunk after chunk until the read has ended, without an outcome made for each.
  static Result<T> feed(detail::MachineOwner self, detail::ChunkSource source, bool untilSettled) {
    Machine& m = *static_cast<Machine*>(self.get());
    do {
      m.input_.resume(source.next(source.state));
    } while (untilSettled && !m.task_.handle().done());
    return m.settle(std::move(self));
  }

 private:
  static void destroy(void* machine) { delete static_cast<Machine*>(machine); }

  // The outcome so far; `self` owns this machine, which a Partial keeps and
  // any other outcome deletes.
  Result<T> settle(detail::MachineOwner self) {
    if (!task_.handle().done()) return Partial<T>(std::move(self), &feed);
    if (task_.error()) return detail::failOf(task_.error(), input_.position());
    T value = task_.take();
    return Done<T>{std::move(value), input_.rest()};
  }

  R reader_;
  Input input_;
  Task<T> task_;
};

/// A read waiting for more input. It owns the suspended read; dropping it abandons the read.
template <class T>
class Partial {
 public:
  /// Resumes the read with `chunk`; an empty chunk ends the input. Consumes this Partial: a
  /// further Partial comes in the result when the read still wants more.
  Result<T> feed(Bytes chunk) && {
    const detail::ChunkSource once{&chunk,
                                   [](void* c) { return std::move(*static_cast<Bytes*>(c)); }};
    return resume_(std::move(state_), once, false);
  }
  /// For the drivers: resumes the read with the chunks of `source` until it is Done or Fail.
  Result<T> feedFrom(detail::ChunkSource source) && {
    return resume_(std::move(state_), source, true);
  }

 private:
  template <class U, class R>
  friend class Machine;
  friend struct detail::PartialAccess;

  using Resume = Result<T> (*)(detail::MachineOwner, detail::ChunkSource, bool);

  Partial(detail::MachineOwner state, Resume resume) noexcept
      : state_(std::move(state)), resume_(resume) {}

  detail::MachineOwner state_;
  Resume resume_;
};

namespace detail {

// Takes a Partial apart and makes one: for a compiled reader whose machine
// yields a value that a thin per-type driver turns into the caller's.
struct PartialAccess {
  template <class T>
  static MachineOwner release(Partial<T>&& partial) noexcept {
    return std::move(partial.state_);
  }
  template <class T>
  static Partial<T> make(MachineOwner state, Result<T> (*resume)(MachineOwner, ChunkSource, bool)) {
    return Partial<T>(std::move(state), resume);
  }
};

}  // namespace detail

/// Runs reader `r` on `first`, the first chunk of the input: Done, Fail, or Partial when the read
/// needs more. An exception other than a read failure passes to the caller.
template <Reader R>
Result<typename R::value_type> runGetPartial(R r, Bytes first) {
  if constexpr (detail::CompiledRead<R>) {
    return CompiledCodec<typename R::value_type>::runGetPartial(std::move(r), std::move(first));
  } else {
    return Machine<typename R::value_type, R>::run(std::move(r), std::move(first));
  }
}

namespace detail {

// What runGet does, here or in a library's compiled copy.
template <Reader R>
Result<typename R::value_type> runGetWhole(R r, Bytes input) {
  // One result, returned as it is: no move of it on the way out.
  auto result = runGetPartial(std::move(r), std::move(input));
  if (auto* partial = std::get_if<Partial<typename R::value_type>>(&result)) {
    result = std::move(*partial).feed(Bytes());
  }
  return result;
}

}  // namespace detail

/// Runs reader `r` on the whole input: Done, with the bytes the value left unread, or Fail; never
/// Partial. An exception other than a read failure passes to the caller.
template <Reader R>
Result<typename R::value_type> runGet(R r, Bytes input) {
  if constexpr (detail::CompiledRead<R>) {
    return CompiledCodec<typename R::value_type>::runGet(std::move(r), std::move(input));
  } else {
    return detail::runGetWhole(std::move(r), std::move(input));
  }
}

}  // namespace serial
