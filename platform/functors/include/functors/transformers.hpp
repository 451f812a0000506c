// functors/transformers.hpp: computation types layered over an inner computation type M.
//
// Optional results, errors, lists of results, an environment, a state, an output and continuations.
// The two state, writer and reader-writer-state families of the same name differ only in
// strictness, which C++ values do not have; they are kept apart as `lazy::` and `strict::` types.
#pragma once

#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <functors/choices.hpp>

namespace functors {

/// An inner computation of an optional result.
template <template <class...> class M, class A>
struct MaybeT {
  M<std::optional<A>> runMaybeT;  ///< The inner computation.
  friend bool operator==(const MaybeT&, const MaybeT&) = default;
};

/// An inner computation of an error E or a result A.
template <class E, template <class...> class M, class A>
struct ExceptT {
  M<Either<E, A>> runExceptT;  ///< The inner computation.
  friend bool operator==(const ExceptT&, const ExceptT&) = default;
};

/// An inner computation of an error E or a result A (the older error
/// transformer).
template <class E, template <class...> class M, class A>
struct ErrorT {
  M<Either<E, A>> runErrorT;  ///< The inner computation.
  friend bool operator==(const ErrorT&, const ErrorT&) = default;
};

/// An inner computation of a list of results.
template <template <class...> class M, class A>
struct ListT {
  M<std::vector<A>> runListT;  ///< The inner computation.
  friend bool operator==(const ListT&, const ListT&) = default;
};

/// A function from an environment R to an inner computation.
template <class R, template <class...> class M, class A>
struct ReaderT {
  std::function<M<A>(R)> runReaderT;  ///< The function.
};

/// A computation that receives continuation k and returns an inner result.
template <class R, template <class...> class M, class A>
struct ContT {
  std::function<M<R>(std::function<M<R>(A)>)> runContT;  ///< The function of the continuation.
};

/// The lazy state, writer and reader-writer-state transformers.
namespace lazy {

/// A function from a state S to an inner computation of (result, new state).
template <class S, template <class...> class M, class A>
struct StateT {
  std::function<M<std::pair<A, S>>(S)> runStateT;  ///< The function.
};

/// An inner computation of (result, output W).
template <class W, template <class...> class M, class A>
struct WriterT {
  M<std::pair<A, W>> runWriterT;  ///< The inner computation.
  friend bool operator==(const WriterT&, const WriterT&) = default;
};

/// A function from an environment R and a state S to an inner computation of
/// (result, new state, output W).
template <class R, class W, class S, template <class...> class M, class A>
struct RWST {
  std::function<M<std::tuple<A, S, W>>(R, S)> runRWST;  ///< The function.
};

}  // namespace lazy

/// The strict state, writer and reader-writer-state transformers.
namespace strict {

/// A function from a state S to an inner computation of (result, new state).
template <class S, template <class...> class M, class A>
struct StateT {
  std::function<M<std::pair<A, S>>(S)> runStateT;  ///< The function.
};

/// An inner computation of (result, output W).
template <class W, template <class...> class M, class A>
struct WriterT {
  M<std::pair<A, W>> runWriterT;  ///< The inner computation.
  friend bool operator==(const WriterT&, const WriterT&) = default;
};

/// A function from an environment R and a state S to an inner computation of
/// (result, new state, output W).
template <class R, class W, class S, template <class...> class M, class A>
struct RWST {
  std::function<M<std::tuple<A, S, W>>(R, S)> runRWST;  ///< The function.
};

}  // namespace strict

}  // namespace functors
