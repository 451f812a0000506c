// arraywire: the caller's own types. Records derived in one line each, a
// class through a hand-written representation, a class with a codec written
// by hand, and the standard types inside them, read back from small chunks;
// a failure that says which record and field it stood in; a record that
// gained a field, read by the programs before and after.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <arraywire/containers.hpp>
#include <arraywire/serialize.hpp>
#include <serial/fields.hpp>
#include <serial/growable.hpp>
#include <serial/optional.hpp>
#include <serial/serial.hpp>
#include <serial/variant.hpp>

namespace {

// Plain aggregates: one line each below derives their codecs.
struct Point {
  std::int32_t x;
  std::int32_t y;
  bool operator==(const Point&) const = default;
};

struct Landmark {
  std::string name;
  Point at;
  std::optional<std::int16_t> height;
  std::variant<std::int8_t, std::string> kind;
  std::map<std::string, std::int32_t> visits;
  bool operator==(const Landmark&) const = default;
};

// A class whose fields are private: its representation is written by hand,
// then derived like a record.
class Tag {
 public:
  Tag() = default;
  Tag(std::uint16_t id, std::string label) : id_(id), label_(std::move(label)) {}
  std::uint16_t id() const { return id_; }
  const std::string& label() const { return label_; }
  bool operator==(const Tag&) const = default;

 private:
  std::uint16_t id_ = 0;
  std::string label_;
};

// A class with an invariant: its codec is written by hand and checks it.
class Percent {
 public:
  explicit Percent(std::uint8_t value) : value_(value > 100 ? 100 : value) {}
  std::uint8_t value() const { return value_; }
  bool operator==(const Percent&) const = default;

 private:
  std::uint8_t value_;
};

// One record as two versions of a program know it: the second appended a
// field. Both choose the growable form, which writes the fields' length
// first.
struct Visit {
  std::string who;
  std::int32_t minutes;
};

struct VisitWithNote {
  std::string who;
  std::int32_t minutes;
  std::string note = "(none)";
};

}  // namespace

template <>
struct serial::SerializeImpl<Point> : serial::Fields<Point> {};
template <>
struct serial::SerializeImpl<Visit> : serial::Growable<Visit> {};
template <>
struct serial::SerializeImpl<VisitWithNote> : serial::Growable<VisitWithNote> {};
template <>
struct serial::SerializeImpl<Landmark> : serial::Fields<Landmark> {};

template <>
struct generics::Generic<Tag> {
  using Rep =
      M1<DataMeta<Tag>, M1<ConsMeta<Tag, 0>, Prod1<M1<FieldMeta<Tag, 0, 0>, K1<std::uint16_t>>,
                                                   M1<FieldMeta<Tag, 0, 1>, K1<std::string>>>>>;
  static Rep from(const Tag& t) { return {{{{{t.id()}}, {{t.label()}}}}}; }
  static Tag to(const Rep& r) {
    return {r.unM1.unM1.first.unM1.unK1, r.unM1.unM1.second.unM1.unK1};
  }
};
template <>
struct serial::SerializeImpl<Tag> : serial::Fields<Tag> {};

template <>
struct serial::SerializeImpl<Percent> {
  static void put(serial::Builder& out, const Percent& p) { serial::put(out, p.value()); }
  struct Reader {
    using value_type = Percent;
    serial::Task<Percent> read(serial::Input& in) const {
      const auto value = co_await serial::read(in, serial::get<std::uint8_t>());
      if (value > 100) serial::fail("Percent: " + std::to_string(value) + " is above 100");
      co_return Percent(value);
    }
  };
  static Reader get() { return {}; }
};

namespace {

std::string hex(const serial::Bytes& bytes) {
  std::string out;
  for (const std::byte b : bytes.span()) {
    char two[4];
    std::snprintf(two, sizeof two, "%s%02x", out.empty() ? "" : " ", std::to_integer<unsigned>(b));
    out += two;
  }
  return out;
}

// Decodes `input` fed three bytes at a time.
template <class T>
std::variant<serial::Done<T>, serial::Partial<T>, serial::Fail> readInPieces(
    const serial::Bytes& input) {
  std::size_t at = std::min<std::size_t>(3, input.size());
  auto result = serial::runGetPartial(serial::get<T>(), input.slice(0, at));
  while (auto* more = std::get_if<serial::Partial<T>>(&result)) {
    const std::size_t n = std::min<std::size_t>(3, input.size() - at);
    result = std::move(*more).feed(input.slice(at, n));
    at += n;
  }
  return result;
}

template <class T>
bool roundTrip(const char* name, const T& value) {
  const serial::Bytes bytes = serial::encode(value);
  std::cout << name << ": " << bytes.size() << " bytes: " << hex(bytes) << "\n";
  auto result = readInPieces<T>(bytes);
  const auto* done = std::get_if<serial::Done<T>>(&result);
  return done != nullptr && done->value == value;
}

}  // namespace

int main() {
  bool ok = roundTrip("point", Point{1, -2});
  ok &= roundTrip("points", std::vector<Point>{{1, 2}, {3, 4}});
  ok &= roundTrip("landmark",
                  Landmark{"gate", {10, 20}, std::int16_t{3}, std::string("door"), {{"ann", 2}}});
  ok &= roundTrip("tags", std::vector<Tag>{{7, "red"}, {8, ""}});
  ok &= roundTrip("percent", Percent(42));

  const auto bad = readInPieces<Percent>(serial::encode(std::uint8_t{150}));
  if (const auto* fail = std::get_if<serial::Fail>(&bad)) {
    std::cout << "150 as a percent: " << *fail << "\n";
  } else {
    ok = false;
  }

  // Two landmarks cut short inside the second one's visits: the failure
  // says where it stood ("in Landmark[1].visits[0]").
  const serial::Bytes landmarks = serial::encode(std::vector<Landmark>{
      {"gate", {1, 2}, std::nullopt, std::int8_t{0}, {}},
      {"tower", {3, 4}, std::int16_t{40}, std::string("stone"), {{"ann", 2}}}});
  const auto cut = readInPieces<std::vector<Landmark>>(landmarks.slice(0, landmarks.size() - 6));
  if (const auto* fail = std::get_if<serial::Fail>(&cut)) {
    std::cout << "cut landmarks: " << *fail << "\n";
    ok &= fail->path == "Landmark[1].visits[0]";
  } else {
    ok = false;
  }

  // The newer program reads the older bytes (the note keeps its default),
  // the older one the newer bytes (skipping the note).
  const serial::Bytes older = serial::encode(Visit{"ann", 30});
  std::cout << "visit: " << older.size() << " bytes: " << hex(older) << "\n";
  const auto upgraded = readInPieces<VisitWithNote>(older);
  const auto* withNote = std::get_if<serial::Done<VisitWithNote>>(&upgraded);
  ok &= withNote != nullptr && withNote->value.note == "(none)";
  const auto skipped = readInPieces<Visit>(serial::encode(VisitWithNote{"bo", 5, "late"}));
  const auto* plain = std::get_if<serial::Done<Visit>>(&skipped);
  ok &= plain != nullptr && plain->value.who == "bo" && plain->value.minutes == 5;
  return ok ? 0 : 1;
}
