// copoint allocates nothing and refers to the held element where there is
// one; an rvalue structure gives its element up by value.
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <testsupport/counting_allocator.hpp>

#include <unitwrap/copointed.hpp>

namespace unitwrap_test {
namespace {

using testsupport::AllocationCount;
using testsupport::CountingAllocator;
using unitwrap::copoint;
using Element = std::vector<int, CountingAllocator<int>>;
using functors::Identity;

// A structure holding the counted element, and the element it designates.
template <class T>
struct Held {
  T structure;
  // A plain function pointer, so rows pass captureless lambdas; converting a `const auto&` lambda
  // to it fixes the parameter to T. It must return a reference into its argument, because the
  // check compares addresses.
  const Element& (*designated)(const T&);
};

// Finds the element twice, once by the row's own member path and once through `copoint`, and
// requires both to be the same object. Equal contents would not be enough, since a copy has them
// too.
template <class T>
void expectHeldByReference(AllocationCount& count, const Held<T>& held) {
  const Element& expected = held.designated(held.structure);
  // Read after the structure is built, so allocations made while copying the element into the row
  // do not count against `copoint`.
  const std::size_t before = count.allocations;
  // `decltype(auto)` keeps the exact return type; plain `auto` would drop the reference and copy
  // the vector, which defeats both the type and the address check.
  decltype(auto) element = copoint(held.structure);
  static_assert(std::is_same_v<decltype(element), const Element&>);
  EXPECT_EQ(&element, &expected);
  EXPECT_EQ(count.allocations, before);
}

TEST(CopointReference, HeldElementsAreReturnedByReferenceWithoutAllocating) {
  AllocationCount count;
  // Declared after `count`, so it is destroyed before the counter its allocator was built from.
  const Element e({1, 2, 3}, CountingAllocator<int>(count));
  {
    SCOPED_TRACE("pair");
    expectHeldByReference(count,
                          Held<std::pair<int, Element>>{
                              {0, e}, [](const auto& s) -> const Element& { return s.second; }});
  }
  {
    SCOPED_TRACE("quadruple");
    expectHeldByReference(
        count, Held<std::tuple<int, int, int, Element>>{
                   {0, 0, 0, e}, [](const auto& s) -> const Element& { return std::get<3>(s); }});
  }
  {
    SCOPED_TRACE("Tree");
    expectHeldByReference(
        count, Held<functors::Tree<Element>>{
                   {e, {}}, [](const auto& s) -> const Element& { return s.rootLabel; }});
  }
  {
    SCOPED_TRACE("Compose");
    // From the outside in, the braces build the Compose, the Identity and the NonEmpty with head
    // `e` and an empty tail.
    expectHeldByReference(count, Held<functors::Compose<Identity, functors::NonEmpty, Element>>{
                                     {{{e, {}}}}, [](const auto& s) -> const Element& {
                                       return s.getCompose.runIdentity.head;
                                     }});
  }
  {
    SCOPED_TRACE("Lift holding Pure");
    expectHeldByReference(
        count, Held<functors::Lift<Identity, Element>>{
                   {functors::Pure<Element>{e}},
                   [](const auto& s) -> const Element& { return std::get<0>(s.value).value; }});
  }
  {
    SCOPED_TRACE("Sum1, right");
    using Shape = generics::Sum1<generics::Par1<Element>, generics::Rec1<Identity, Element>>;
    expectHeldByReference(count,
                          Held<Shape>{{generics::R1<generics::Rec1<Identity, Element>>{{{e}}}},
                                      [](const auto& s) -> const Element& {
                                        return std::get<1>(s.value).unR1.unRec1.runIdentity;
                                      }});
  }
  {
    SCOPED_TRACE("EnvT");
    expectHeldByReference(count, Held<functors::EnvT<int, Identity, Element>>{
                                     {5, {e}}, [](const auto& s) -> const Element& {
                                       return s.structure.runIdentity;
                                     }});
  }
  {
    SCOPED_TRACE("WriterT");
    // The element is the first part of the inner pair and the output 1 the second, the reverse of
    // the plain pair row above.
    expectHeldByReference(count, Held<functors::lazy::WriterT<int, Identity, Element>>{
                                     {{{e, 1}}}, [](const auto& s) -> const Element& {
                                       return s.runWriterT.runIdentity.first;
                                     }});
  }
}

TEST(CopointReference, MutableStructuresGiveMutableReferences) {
  std::pair<int, int> pair{1, 2};
  // Compiles only if `copoint` gives a non-const lvalue reference, as an `int` returned by value
  // cannot be assigned to. The pair goes from (1, 2) to (1, 5).
  copoint(pair) = 5;
  EXPECT_EQ(pair.second, 5);
  functors::Compose<Identity, functors::NonEmpty, int> composed{{{1, {}}}};
  copoint(composed) = 6;
  EXPECT_EQ(composed.getCompose.runIdentity.head, 6);
}

TEST(CopointReference, RvaluesGiveTheirElementUpByMoving) {
  AllocationCount count;
  std::pair<int, Element> pair{0, Element({1, 2}, CountingAllocator<int>(count))};
  // Taken before the move, so that the buffer's address can be compared with that of the result.
  const int* storage = pair.second.data();
  const std::size_t before = count.allocations;
  // The operand of `decltype` is not evaluated, so the pair still holds its element for the real
  // call below.
  static_assert(std::is_same_v<decltype(copoint(std::move(pair))), Element>);
  const Element moved = copoint(std::move(pair));
  EXPECT_EQ(count.allocations, before);
  // The same buffer address shows that the vector's storage was handed over, not duplicated.
  EXPECT_EQ(moved.data(), storage);
}

// Fixes the argument type to int, leaving a template over the result alone that can be passed as
// Compose's outer parameter.
template <class A>
using FromInt = std::function<A(int)>;

TEST(CopointReference, ComputedElementsAreValues) {
  static_assert(std::is_same_v<decltype(copoint(std::declval<const FromInt<long>&>())), long>);
  static_assert(
      std::is_same_v<
          decltype(copoint(std::declval<const functors::StoreT<int, Identity, long>&>())), long>);
  // The outer element is computed, so the inner one must not refer into it.
  const functors::Compose<FromInt, Identity, int> composed{
      [](int a) { return Identity<int>{a + 1}; }};
  static_assert(std::is_same_v<decltype(copoint(composed)), int>);
  // The function receives int's default, 0, and returns Identity holding 0 + 1, hence 1.
  EXPECT_EQ(copoint(composed), 1);
}

}  // namespace
}  // namespace unitwrap_test
