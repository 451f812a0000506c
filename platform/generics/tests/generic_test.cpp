/*
 * Pins down the types that represent records, variants and a type without values, and checks that
 * values survive the trip through generics::from and generics::to. Layouts and refusals are
 * settled by static_assert, so a break there stops the build; values, addresses and moves are
 * compared when the tests run. The types declared first are samples: some are converted, the
 * others exist to be refused by generics::Representable.
 */
#include <generics/generic.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "wide_records.hpp"

namespace {

using generics::ConsMeta;
using generics::DataMeta;
using generics::FieldMeta;
using generics::K1;
using generics::M1;
using generics::Prod1;
using generics::Sum1;
using generics::U1;

struct Empty {
  friend bool operator==(const Empty&, const Empty&) = default;
};

struct Point {
  int x;
  double y;
  std::string label;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Mixed {
  // Being const, this field can't be assigned after construction, so a round trip works only if
  // generics::to gives it its value while building the record.
  const std::uint8_t tag;
  std::vector<std::string> names;
  std::optional<Point> where;
  std::array<int, 3> triple;
  Empty nothing;
  std::variant<int, std::string> either;
  friend bool operator==(const Mixed&, const Mixed&) = default;
};

struct Never : generics::Uninhabited {};

struct WithReference {
  int& value;
};

struct Base {
  int inherited;
};

struct Derived : Base {
  int own;
};

struct EmptyBase {};

struct DerivedFromEmpty : EmptyBase {
  int own;
};

// Brace elision lets WithArray{1} compile just as for a record with one int, so an initialiser
// count alone would not tell the two apart.
struct WithArray {
  int values[1];
};

union Number {
  int i;
  float f;
};

class NotAnAggregate {
 public:
  explicit NotAnAggregate(int v) : v_(v) {}

 private:
  int v_;
};

template <class T>
T roundTrip(const T& x) {
  return generics::to<T>(generics::from(x));
}

// The layout of a derived representation: the type, then the alternative,
// then a balanced tree of fields in order.
TEST(GenericsTest, RecordRepresentationNestsFieldsInOrder) {
  using Expected =
      M1<DataMeta<Point>,
         M1<ConsMeta<Point, 0>, Prod1<M1<FieldMeta<Point, 0, 0>, K1<int>>,
                                      Prod1<M1<FieldMeta<Point, 0, 1>, K1<double>>,
                                            M1<FieldMeta<Point, 0, 2>, K1<std::string>>>>>>;
  static_assert(std::is_same_v<generics::Rep<Point>, Expected>);
  static_assert(
      std::is_same_v<generics::Rep<Empty>, M1<DataMeta<Empty>, M1<ConsMeta<Empty, 0>, U1<>>>>);

  const auto rep = generics::from(Point{1, 2.5, "p"});
  // Two unM1 steps strip the type and alternative tags, then first or second picks a branch. Three
  // fields split as one on the left and two on the right, so y is at second.first.
  EXPECT_EQ(rep.unM1.unM1.first.unM1.unK1, 1);
  EXPECT_EQ(rep.unM1.unM1.second.first.unM1.unK1, 2.5);
  EXPECT_EQ(rep.unM1.unM1.second.second.unM1.unK1, "p");
}

TEST(GenericsTest, RoundTripsRecordsOfManyShapes) {
  EXPECT_EQ(roundTrip(Empty{}), Empty{});
  EXPECT_EQ(roundTrip(Point{-3, 0.25, "label"}), (Point{-3, 0.25, "label"}));
  const Mixed mixed{7, {"a", "b"}, Point{1, 2, "c"}, {4, 5, 6}, {}, std::string("right")};
  EXPECT_EQ(roundTrip(mixed), mixed);
  // The opposite cases of the same fields: no names, no Point, and the variant's first alternative
  // where mixed holds its second.
  const Mixed sparse{0, {}, std::nullopt, {}, {}, 9};
  EXPECT_EQ(roundTrip(sparse), sparse);

  wide::AtLimit wideRecord{};
  // The values set are the field's index plus one, so a field that came back in another's place
  // would show.
  wideRecord.f0 = 1;
  wideRecord.f31 = 32;
  wideRecord.f63 = 64;
  EXPECT_EQ(roundTrip(wideRecord), wideRecord);
}

TEST(GenericsTest, ToTakesFieldsOutOfAnExpiringRepresentation) {
  // A hundred characters are too many for the string's internal buffer in common standard
  // libraries, so the text lives on the heap. Moving the string hands that buffer over, while a
  // copy would allocate another, so the address taken below tells the two apart.
  auto rep = generics::from(Point{1, 2, std::string(100, 'x')});
  const char* heap = rep.unM1.unM1.second.second.unM1.unK1.data();
  const Point back = generics::to<Point>(std::move(rep));
  EXPECT_EQ(back.label.data(), heap);
}

TEST(GenericsTest, AggregatesGiveTheirFieldsOneByOne) {
  using G = generics::Generic<Point>;
  static_assert(generics::FieldWise<Point> && G::fieldCount == 3);
  static_assert(generics::FieldWise<Empty> && generics::Generic<Empty>::fieldCount == 0);
  static_assert(!generics::FieldWise<std::variant<int, double>>);
  const Point p{1, 2, "text"};
  // Equal addresses show that field returns a reference to the member itself; a copy with the same
  // value would fail.
  EXPECT_EQ(&G::field<0>(p), &p.x);
  EXPECT_EQ(&G::field<2>(p), &p.label);
  Point filled{};
  G::field<2>(filled) = "in place";
  EXPECT_EQ(filled.label, "in place");
  // The index arrives as a type that carries its value, which lets if constexpr test a function
  // parameter and lets the three branches return different types.
  const Point built = G::construct([](auto i) {
    if constexpr (i == 0) {
      return 7;
    } else if constexpr (i == 1) {
      return 0.5;
    } else {
      return std::string("made");
    }
  });
  EXPECT_EQ(built, (Point{7, 0.5, "made"}));
}

TEST(GenericsTest, VariantIsASumOfItsAlternatives) {
  using Two = std::variant<int, std::string>;
  static_assert(
      std::is_same_v<generics::Rep<Two>,
                     M1<DataMeta<Two>,
                        Sum1<M1<ConsMeta<Two, 0>, M1<FieldMeta<Two, 0, 0>, K1<int>>>,
                             M1<ConsMeta<Two, 1>, M1<FieldMeta<Two, 1, 0>, K1<std::string>>>>>>);

  using Five = std::variant<int, std::string, double, Empty, std::vector<int>>;
  const Five cases[] = {Five{std::in_place_index<0>, 1}, Five{std::in_place_index<1>, "s"},
                        Five{std::in_place_index<2>, 2.5}, Five{std::in_place_index<3>},
                        Five{std::in_place_index<4>, {1, 2}}};
  for (const Five& value : cases) {
    SCOPED_TRACE(value.index());
    EXPECT_EQ(roundTrip(value), value);
  }
  EXPECT_EQ(roundTrip(std::variant<std::string>{"one"}), std::variant<std::string>{"one"});
}

// Shapes compare as their contents do: at compile time where those can, and
// at all over contents whose comparison is not constexpr.
TEST(GenericsTest, ShapesCompareLikeTheirContents) {
  static_assert(K1<int>{1} == K1<int>{1} &&
                !(Prod1<U1<>, K1<int>>{{}, {1}} == Prod1<U1<>, K1<int>>{{}, {2}}));
  const generics::Par1<std::unique_ptr<int>> empty{};
  EXPECT_EQ(empty, generics::Par1<std::unique_ptr<int>>{});
  EXPECT_NE(empty, generics::Par1<std::unique_ptr<int>>{std::make_unique<int>(1)});
}

TEST(GenericsTest, TypeWithoutValuesIsRepresentedByV1) {
  static_assert(std::is_same_v<generics::Rep<Never>, M1<DataMeta<Never>, generics::V1>>);
  static_assert(!std::is_default_constructible_v<Never>);
  static_assert(!std::is_default_constructible_v<generics::V1>);
}

TEST(GenericsTest, RejectsWhatItCannotReflect) {
  // Representable has to answer false here rather than fail to compile, since a hard error inside
  // it would stop the whole test from building.
  static_assert(!generics::Representable<int>);
  static_assert(!generics::Representable<std::string>);
  static_assert(!generics::Representable<NotAnAggregate>);
  static_assert(!generics::Representable<Number>);
  static_assert(!generics::Representable<WithReference>);
  static_assert(!generics::Representable<Derived>);
  static_assert(!generics::Representable<DerivedFromEmpty>);
  static_assert(!generics::Representable<WithArray>);
  static_assert(!generics::Representable<wide::BeyondLimit>);
  static_assert(!generics::Representable<int[2]>);
  static_assert(generics::Representable<wide::AtLimit>);
}

}  // namespace
