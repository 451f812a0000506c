// functors/wrappers.hpp: single-value wrappers (`Identity`, `Tagged`) and the types that carry no
// element (`Proxy`, `Const`, `Constant`).
//
// `Const` and `Constant` store a value of a fixed type instead.
#pragma once

namespace functors {

/// The element itself.
template <class A>
struct Identity {
  A runIdentity;  ///< The element.
  friend bool operator==(const Identity&, const Identity&) = default;
};

/// A value with a type-level tag that stores nothing.
template <class Tag, class A>
struct Tagged {
  A unTagged;  ///< The value.
  friend bool operator==(const Tagged&, const Tagged&) = default;
};

/// The one value of a type with no data.
template <class A>
struct Proxy {
  friend constexpr bool operator==(Proxy, Proxy) = default;
};

/// A stored value of C and no element.
template <class C, class A>
struct Const {
  C getConst;  ///< The stored value.
  friend bool operator==(const Const&, const Const&) = default;
};

/// A stored value of C and no element (the transformer library's twin of
/// `Const`).
template <class C, class A>
struct Constant {
  C getConstant;  ///< The stored value.
  friend bool operator==(const Constant&, const Constant&) = default;
};

}  // namespace functors
