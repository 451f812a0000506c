// Probe types for the unitwrap tests: types with a specialised, a missing or
// an unhashable default; and structures whose point / copoint record each
// call, so a test can see which inner implementation ran, how often and in
// which order.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <functors/default_value.hpp>
#include <unitwrap/copointed/core.hpp>
#include <unitwrap/pointed/core.hpp>

namespace unitwrap_test {

// A type whose designated value (42) is not its value-initialisation.
struct Seed {
  int value = 0;
  friend bool operator==(const Seed&, const Seed&) = default;
  friend bool operator<(const Seed& a, const Seed& b) { return a.value < b.value; }
};

// A type without a designated value.
struct NoDefault {
  explicit NoDefault(int) {}
  friend bool operator<(const NoDefault&, const NoDefault&) { return false; }
};

// A key with a designated value but no `std::hash`.
struct NoHash {
  int value = 0;
  friend bool operator==(const NoHash&, const NoHash&) = default;
};

// A key whose `std::hash` returns a fixed, recognisable word, so that any
// mixing of the hash would show, and whose designated value (7) is not its
// value-initialisation.
struct HashProbe {
  int value = 0;
  friend bool operator==(const HashProbe&, const HashProbe&) = default;
};
inline constexpr std::size_t kProbeHash = 0x5eed5eedu;

// A structure with neither `point` nor `copoint`.
template <class A>
struct Unserved {
  A value;
};

// The calls made to the recording structures, in order.
inline std::vector<std::string>& callLog() {
  static std::vector<std::string> log;
  return log;
}

// Two distinct recording structures, each holding one element.
template <class A>
struct Outer {
  A value;
  friend bool operator==(const Outer&, const Outer&) = default;
};
template <class A>
struct Inner {
  A value;
  friend bool operator==(const Inner&, const Inner&) = default;
};

}  // namespace unitwrap_test

template <>
struct functors::DefaultValue<unitwrap_test::Seed> {
  static constexpr unitwrap_test::Seed value() { return {42}; }
};

template <>
struct functors::DefaultValue<unitwrap_test::HashProbe> {
  static constexpr unitwrap_test::HashProbe value() { return {7}; }
};

template <>
struct std::hash<unitwrap_test::HashProbe> {
  std::size_t operator()(const unitwrap_test::HashProbe&) const noexcept {
    return unitwrap_test::kProbeHash;
  }
};

namespace unitwrap {

template <class A>
struct PointedImpl<unitwrap_test::Outer<A>> {
  using element_type = A;
  static unitwrap_test::Outer<A> point(A x) {
    unitwrap_test::callLog().push_back("Outer::point");
    return {std::move(x)};
  }
};
template <class A>
struct PointedImpl<unitwrap_test::Inner<A>> {
  using element_type = A;
  static unitwrap_test::Inner<A> point(A x) {
    unitwrap_test::callLog().push_back("Inner::point");
    return {std::move(x)};
  }
};

template <class A>
struct CopointedImpl<unitwrap_test::Outer<A>> {
  template <class Self>
  static decltype(auto) copoint(Self&& structure) {
    unitwrap_test::callLog().push_back("Outer::copoint");
    return (std::forward<Self>(structure).value);
  }
};
template <class A>
struct CopointedImpl<unitwrap_test::Inner<A>> {
  template <class Self>
  static decltype(auto) copoint(Self&& structure) {
    unitwrap_test::callLog().push_back("Inner::copoint");
    return (std::forward<Self>(structure).value);
  }
};

}  // namespace unitwrap
