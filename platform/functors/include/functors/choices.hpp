// functors/choices.hpp: types that hold one of two alternatives: `Either`, `Lift`, `MaybeApply` and
// `Sum`.
//
// `Either` holds an error or a result, `Lift` and `MaybeApply` a plain value or a structure of an
// inner type, `Sum` a structure of one of two inner types. Each alternative is its own small type,
// so both sides stay distinct even when they hold the same type.
#pragma once

#include <variant>

namespace functors {

/// The left alternative of an `Either`.
template <class E>
struct Left {
  E value;  ///< The left value.
  friend bool operator==(const Left&, const Left&) = default;
};

/// The right alternative of an `Either`.
template <class A>
struct Right {
  A value;  ///< The result.
  friend bool operator==(const Right&, const Right&) = default;
};

/// A left value of type E or a right result of type A.
template <class E, class A>
struct Either {
  std::variant<Left<E>, Right<A>> value;  ///< The alternative held.
  friend bool operator==(const Either&, const Either&) = default;
};

/// The plain-value alternative of a `Lift`.
template <class A>
struct Pure {
  A value;  ///< The plain value.
  friend bool operator==(const Pure&, const Pure&) = default;
};

/// The structure alternative of a `Lift`.
template <class FA>
struct Other {
  FA value;  ///< The structure.
  friend bool operator==(const Other&, const Other&) = default;
};

/// A plain value or a structure of F.
template <template <class...> class F, class A>
struct Lift {
  std::variant<Pure<A>, Other<F<A>>> value;  ///< The alternative held.
  friend bool operator==(const Lift&, const Lift&) = default;
};

/// A structure of F (left) or a plain value (right).
template <template <class...> class F, class A>
struct MaybeApply {
  Either<F<A>, A> runMaybeApply;  ///< The structure (left) or the plain value (right).
  friend bool operator==(const MaybeApply&, const MaybeApply&) = default;
};

/// The alternative of a `Sum` holding a structure of its first type.
template <class FA>
struct InL {
  FA value;  ///< The structure of the first type.
  friend bool operator==(const InL&, const InL&) = default;
};

/// The alternative of a `Sum` holding a structure of its second type.
template <class GA>
struct InR {
  GA value;  ///< The structure of the second type.
  friend bool operator==(const InR&, const InR&) = default;
};

/// A structure of F or a structure of G.
template <template <class...> class F, template <class...> class G, class A>
struct Sum {
  std::variant<InL<F<A>>, InR<G<A>>> value;  ///< The alternative held.
  friend bool operator==(const Sum&, const Sum&) = default;
};

}  // namespace functors
