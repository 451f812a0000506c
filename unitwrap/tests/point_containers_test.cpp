// point for containers and choice types: the container holding x alone.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <unitwrap/pointed.hpp>

#include "case_table.hpp"
#include "probes.hpp"

namespace unitwrap_test {
namespace {

using unitwrap::point;
const std::string x = "x";

// Each row also pins down which shape is chosen when a type has several, such as the right
// alternative of Either or the plain side of Lift and MaybeApply.
TEST(PointContainers, HoldXAsTheOnlyElement) {
  runCases({
      {"list", [] { EXPECT_EQ(point<std::vector<std::string>>(x), std::vector<std::string>{x}); }},
      {"NonEmpty",
       [] {
         EXPECT_EQ(point<functors::NonEmpty<std::string>>(x),
                   (functors::NonEmpty<std::string>{x, {}}));
       }},
      {"Maybe", [] { EXPECT_EQ(point<std::optional<std::string>>(x), std::optional(x)); }},
      {"First (optional form)",
       [] {
         // The algebra::monoid form wraps an optional, so point has to produce a present value; it
         // is a different type from algebra::First, which holds its value directly.
         EXPECT_EQ(point<algebra::monoid::First<std::string>>(x),
                   algebra::monoid::First<std::string>{x});
       }},
      {"Last (optional form)",
       [] {
         EXPECT_EQ(point<algebra::monoid::Last<std::string>>(x),
                   algebra::monoid::Last<std::string>{x});
       }},
      {"Either",
       [] {
         const auto either = point<functors::Either<int, std::string>>(x);
         ASSERT_TRUE(std::holds_alternative<functors::Right<std::string>>(either.value));
         EXPECT_EQ(std::get<1>(either.value).value, x);
       }},
      {"MaybeApply",
       [] {
         const auto maybeApply = point<functors::MaybeApply<std::vector, std::string>>(x);
         // Index 1 is the plain value. The vector alternative could hold x as well, so the index
         // has to be checked to tell the two apart.
         ASSERT_EQ(maybeApply.runMaybeApply.value.index(), 1u);
         EXPECT_EQ(std::get<1>(maybeApply.runMaybeApply.value).value, x);
       }},
      {"Lift",
       [] {
         const auto lift = point<functors::Lift<std::vector, std::string>>(x);
         // Lift keeps its plain value in the first alternative, index 0, whereas MaybeApply keeps
         // it in the second.
         ASSERT_TRUE(std::holds_alternative<functors::Pure<std::string>>(lift.value));
         EXPECT_EQ(std::get<0>(lift.value).value, x);
       }},
      {"Tree",
       [] {
         const auto tree = point<functors::Tree<std::string>>(x);
         EXPECT_EQ(tree.rootLabel, x);
         EXPECT_TRUE(tree.subForest.empty());
       }},
      {"Seq", [] { EXPECT_EQ(point<std::deque<std::string>>(x), std::deque<std::string>{x}); }},
      {"ViewL",
       [] {
         const auto view = point<functors::ViewL<std::string>>(x);
         // The two views are mirror images: ViewL sets x before an empty rest, ViewR sets it after
         // an empty front.
         EXPECT_EQ(view.first, x);
         EXPECT_TRUE(view.rest.empty());
       }},
      {"ViewR",
       [] {
         const auto view = point<functors::ViewR<std::string>>(x);
         EXPECT_TRUE(view.front.empty());
         EXPECT_EQ(view.last, x);
       }},
      {"Set", [] { EXPECT_EQ(point<std::set<std::string>>(x), std::set<std::string>{x}); }},
  });
}

TEST(PointContainers, ZipListRepeatsXWithoutMaterialising) {
  const auto zipList = point<functors::ZipList<std::string>>(x);
  // No size is reported, because the list repeats x without end; a caller must handle nullopt
  // before using size as a bound.
  EXPECT_EQ(zipList.size(), std::nullopt);
  // The last position would need a billion strings if the elements were really stored, so reading
  // it shows that x is produced on demand.
  for (std::size_t position : {0u, 1u, 2u, 1'000'000'000u}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(zipList.at(position), x);
  }
  // Unlike a finite one, which ends where its list does.
  const functors::ZipList<std::string> finite(std::vector<std::string>{x, x});
  EXPECT_EQ(finite.size(), 2u);
  // Two elements occupy positions 0 and 1, so 2 is the first position out of range. The cast to
  // void marks the result as deliberately discarded.
  EXPECT_THROW((void)finite.at(2), std::out_of_range);
}

TEST(PointContainers, MapHoldsOneEntryUnderTheDefaultKey) {
  runCases({
      {"value-initialised key",
       [] {
         const auto map = point<std::map<int, std::string>>(x);
         // The key comes from the default value of int, which is 0, so the whole map is the single
         // entry 0 to x.
         EXPECT_EQ(map, (std::map<int, std::string>{{0, x}}));
       }},
      {"specialised default key",
       [] {
         const auto map = point<std::map<Seed, std::string>>(x);
         ASSERT_EQ(map.size(), 1u);
         EXPECT_EQ(map.at(Seed{42}), x);
         // Checking that Seed{0} is absent shows that the key is the specialised default Seed{42}
         // and not a zeroed Seed.
         EXPECT_FALSE(map.contains(Seed{0}));
       }},
  });
}

TEST(PointContainers, HashMapIsOneLeafWithTheUnmixedHash) {
  runCases({
      {"probe key",
       [] {
         const auto map = point<functors::HashMap<HashProbe, std::string>>(x);
         // With only one entry the root node is itself the leaf, so get_if on the root reaches the
         // entry directly; it returns null if the root is another kind of node.
         const auto* leaf = std::get_if<functors::Leaf<HashProbe, std::string>>(&map.root());
         // Must be fatal, because the following lines dereference leaf.
         ASSERT_NE(leaf, nullptr);
         // The stored hash equals the key's hash exactly; any further mixing before storage would
         // change it and fail here.
         EXPECT_EQ(leaf->hash, kProbeHash);
         EXPECT_EQ(leaf->key, HashProbe{7});
         EXPECT_EQ(leaf->value, x);
         EXPECT_EQ(map.size(), 1u);
       }},
      {"string key",
       [] {
         const auto map = point<functors::HashMap<std::string, int>>(7);
         const auto* leaf = std::get_if<functors::Leaf<std::string, int>>(&map.root());
         ASSERT_NE(leaf, nullptr);
         // The expected hash is computed with std::hash at run time, since its values differ
         // between standard libraries.
         EXPECT_EQ(leaf->hash, std::hash<std::string>{}(std::string()));
         // lookup returns a pointer that is null for an absent key, so it is checked before the
         // dereference on the next line.
         ASSERT_NE(map.lookup(""), nullptr);
         EXPECT_EQ(*map.lookup(""), 7);
         EXPECT_EQ(map.lookup("other"), nullptr);
       }},
  });
}

}  // namespace
}  // namespace unitwrap_test
