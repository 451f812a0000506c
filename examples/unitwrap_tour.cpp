// unitwrap: build structures from one element with point, read the one
// designated element back with copoint, and join with a type of your own.
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <algebra/wrappers.hpp>
#include <functors/functors.hpp>
#include <unitwrap/unitwrap.hpp>

using unitwrap::copoint;
using unitwrap::point;

// A value with a note attached: pointed with an empty note, copointed at the
// value. Any template over its element type joins the same way.
template <class A>
struct Noted {
  std::string note;
  A value;
};

namespace unitwrap {

template <class A>
struct PointedImpl<Noted<A>> {
  using element_type = A;
  static Noted<A> point(A x) { return {"", std::move(x)}; }
};

template <class A>
struct CopointedImpl<Noted<A>> {
  // Taking any value category lets copoint hand out a reference for an lvalue.
  template <class Self>
  static decltype(auto) copoint(Self&& noted) {
    return (std::forward<Self>(noted).value);
  }
};

}  // namespace unitwrap

int main() {
  std::cout << "point: the whole result type is named, the element is given\n";
  const auto list = point<std::vector<int>>(7);
  std::cout << "  vector<int>               size " << list.size() << ", [0] = " << list[0] << "\n";
  const auto maybe = point<std::optional<std::string>>("here");
  std::cout << "  optional<string>          " << maybe.value_or("absent") << "\n";
  // Fixed parameters the element does not fill take their default value.
  const auto table = point<std::map<std::string, int>>(5);
  std::cout << "  map<string, int>          {\"" << table.begin()->first
            << "\": " << table.begin()->second << "}\n";
  const auto tree = point<functors::Tree<std::string>>("root");
  std::cout << "  Tree<string>              " << tree.rootLabel << " with " << tree.subForest.size()
            << " children\n";
  const auto either = point<functors::Either<std::string, int>>(42);
  std::cout << "  Either<string, int>       holds the right alternative: " << std::boolalpha
            << std::holds_alternative<functors::Right<int>>(either.value) << "\n";
  const auto always = point<std::function<int(std::string)>>(3);
  std::cout << "  function<int(string)>     f(\"anything\") = " << always("anything") << "\n";
  const auto action = point<functors::IO<int>>(11);
  std::cout << "  IO<int>                   run() = " << action.run() << "\n";
  // A composition points the inner structure first, then the outer one.
  const auto nested = point<functors::Compose<std::vector, std::optional, int>>(9);
  std::cout << "  Compose<vector, optional> " << nested.getCompose.size() << " element, "
            << *nested.getCompose.front() << "\n";

  std::cout << "copoint: the element type is deduced from the structure\n";
  std::pair<std::string, int> entry{"width", 80};
  int& width = copoint(entry);  // an lvalue gives a reference into it
  width = 100;
  std::cout << "  pair<string, int>         second is now " << entry.second << "\n";
  std::cout << "  tuple<char, bool, double> "
            << copoint(std::tuple<char, bool, double>{'a', true, 2.5}) << "\n";
  std::cout << "  NonEmpty<int>             head " << copoint(functors::NonEmpty<int>{1, {2, 3}})
            << "\n";
  std::cout << "  Max<int>                  " << copoint(algebra::Max<int>{12}) << "\n";
  // A function is read at the default value of its argument.
  const std::function<int(int)> plusTen = [](int n) { return n + 10; };
  std::cout << "  function<int(int)>        f(0) = " << copoint(plusTen) << "\n";
  const functors::Compose<functors::NonEmpty, functors::Identity, std::string> composed{
      {functors::Identity<std::string>{"outer first"}, {}}};
  std::cout << "  Compose<NonEmpty, Identity> " << copoint(composed) << "\n";

  // Structures without one designated element are not copointed at all.
  static_assert(!unitwrap::Copointed<std::vector<int>>);
  static_assert(!unitwrap::Copointed<std::optional<int>>);
  static_assert(unitwrap::Pointed<std::vector<int>> && unitwrap::Copointed<std::pair<int, int>>);

  std::cout << "a user type, alone and inside the catalogue's wrappers\n";
  Noted<double> reading = point<Noted<double>>(21.5);
  reading.note = "celsius";
  std::cout << "  Noted<double>             " << copoint(reading) << " " << reading.note << "\n";
  const auto wrapped = point<functors::Compose<functors::Tree, Noted, int>>(4);
  std::cout << "  Compose<Tree, Noted>      copoint = " << copoint(wrapped) << "\n";
  static_assert(unitwrap::Pointed<functors::IdentityT<Noted, int>>);
  return 0;
}
