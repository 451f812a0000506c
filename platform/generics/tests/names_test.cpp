// Names of records and their fields, for messages.
#include <generics/names.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace app {

struct Sample {
  std::string name;
  std::optional<double> value;
  // Without this initialiser the const member would delete the default constructor, and a Clang 14
  // build would then name the fields by position instead of as declared.
  const std::uint8_t tag = 0;
  std::map<std::string, std::vector<int>> tags;
};

template <class T>
struct Box {
  T inside;
};

}  // namespace app

namespace {

struct Local {
  int a;
};

// Not an aggregate: its representation is written by hand.
class Pair {
 public:
  Pair() = default;
  Pair(int first, int second) : first_(first), second_(second) {}
  int first() const { return first_; }
  int second() const { return second_; }

 private:
  int first_ = 0;
  int second_ = 0;
};

}  // namespace

// Offers only whole conversions and no access to single fields, so fieldName falls back to
// positions for Pair.
template <>
struct generics::Generic<Pair> {
  using Rep = M1<DataMeta<Pair>, M1<ConsMeta<Pair, 0>, Prod1<M1<FieldMeta<Pair, 0, 0>, K1<int>>,
                                                             M1<FieldMeta<Pair, 0, 1>, K1<int>>>>>;
  // The first three braces open the type tag, the alternative tag and the Prod1; each field then
  // needs two more, for its M1 and its K1.
  static Rep from(const Pair& p) { return {{{{{p.first()}}, {{p.second()}}}}}; }
  static Pair to(const Rep& r) {
    return {r.unM1.unM1.first.unM1.unK1, r.unM1.unM1.second.unM1.unK1};
  }
};

namespace {

TEST(Names, TypesWithoutTheirNamespaces) {
  EXPECT_EQ(generics::typeName<app::Sample>(), "Sample");
  EXPECT_EQ(generics::typeName<Local>(), "Local");
  // In app::Box<app::Sample> only the :: at depth 0 moves the start of the name, to index 5; the
  // one inside the angle brackets is passed over and stays.
  EXPECT_EQ(generics::typeName<app::Box<app::Sample>>(), "Box<app::Sample>");
}

TEST(Names, FieldsAsDeclaredOrByPosition) {
  EXPECT_EQ((generics::fieldName<app::Sample, 0>()), "name");
  EXPECT_EQ((generics::fieldName<app::Sample, 1>()), "value");
  EXPECT_EQ((generics::fieldName<app::Sample, 2>()), "tag");
  EXPECT_EQ((generics::fieldName<app::Sample, 3>()), "tags");
  EXPECT_EQ((generics::fieldName<app::Box<Local>, 0>()), "inside");
  EXPECT_EQ((generics::fieldName<Pair, 0>()), "0");
  EXPECT_EQ((generics::fieldName<Pair, 1>()), "1");
}

}  // namespace
