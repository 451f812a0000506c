// fieldfold: per-endpoint request statistics merged field by field, each
// field with its own combine, and a class with private fields joining
// through a hand-written representation.
#include <cstdint>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <algebra/algebra.hpp>
#include <fieldfold/fieldfold.hpp>
#include <generics/generic.hpp>

// A plain aggregate: its representation is derived, nothing to declare.
struct Latency {
  algebra::Sum<std::int64_t> requests;
  algebra::Sum<double> totalMs;
  algebra::Min<double> fastestMs;
  algebra::Max<double> slowestMs;
  std::vector<std::string> endpoints;  // concatenated

  friend bool operator==(const Latency&, const Latency&) = default;
};

Latency sample(std::string endpoint, double ms) {
  return {{1}, {ms}, {ms}, {ms}, {std::move(endpoint)}};
}

void print(const char* what, const Latency& s) {
  std::cout << what << ": " << s.requests.getSum << " requests, total " << s.totalMs.getSum
            << " ms, fastest " << s.fastestMs.getMin << " ms, slowest " << s.slowestMs.getMax
            << " ms, endpoints [";
  for (std::size_t i = 0; i < s.endpoints.size(); ++i) {
    std::cout << (i == 0 ? "" : " ") << s.endpoints[i];
  }
  std::cout << "]\n";
}

// Not an aggregate (its fields are private), so it states its representation
// itself: one alternative of two fields, with the derived shape's metadata.
class ErrorLog {
 public:
  ErrorLog(algebra::Sum<int> count, std::string lines) : count_(count), lines_(std::move(lines)) {}
  int count() const { return count_.getSum; }
  const std::string& lines() const { return lines_; }

 private:
  friend struct generics::Generic<ErrorLog>;
  algebra::Sum<int> count_;
  std::string lines_;
};

namespace generics {

template <>
struct Generic<ErrorLog> {
  using Fields = Prod1<M1<FieldMeta<ErrorLog, 0, 0>, K1<algebra::Sum<int>>>,
                       M1<FieldMeta<ErrorLog, 0, 1>, K1<std::string>>>;
  using Rep = M1<DataMeta<ErrorLog>, M1<ConsMeta<ErrorLog, 0>, Fields>>;

  static Rep from(const ErrorLog& log) { return {{{{{log.count_}}, {{log.lines_}}}}}; }
  static ErrorLog to(const Rep& rep) {
    return {rep.unM1.unM1.first.unM1.unK1, rep.unM1.unM1.second.unM1.unK1};
  }
};

}  // namespace generics

int main() {
  const Latency a = sample("/login", 12.5);
  const Latency b = sample("/search", 40.0);
  print("a", a);
  print("b", b);

  // Field by field, a's field on the left of each combine.
  print("gmappend(a, b)", fieldfold::gmappend(a, b));

  // Each field's identity: 0 for sums, +inf for Min, -inf for Max, {} for lists.
  const Latency none = fieldfold::gmempty<Latency>();
  print("gmempty", none);
  std::cout << std::boolalpha
            << "gmappend(gmempty, a) == a: " << (fieldfold::gmappend(none, a) == a)
            << ", gmappend(a, gmempty) == a: " << (fieldfold::gmappend(a, none) == a) << "\n";

  // GenericSemigroupMonoid lends the record the algebra interfaces, so the
  // generic folds work on it; an empty list folds to gmempty.
  std::vector<fieldfold::GenericSemigroupMonoid<Latency>> batch;
  for (const auto& [endpoint, ms] : std::vector<std::pair<std::string, double>>{
           {"/login", 12.5}, {"/search", 40.0}, {"/search", 7.25}, {"/logout", 3.0}}) {
    batch.push_back({sample(endpoint, ms)});
  }
  print("mconcat(batch)", algebra::mconcat(batch).getGenericSemigroupMonoid);
  print("mconcat({})", algebra::mconcat(std::vector<fieldfold::GenericSemigroupMonoid<Latency>>{})
                           .getGenericSemigroupMonoid);
  print("stimes(3, a)",
        algebra::stimes(3, fieldfold::GenericSemigroupMonoid{a}).getGenericSemigroupMonoid);

  // The hand-written representation serves exactly as a derived one.
  const ErrorLog merged = fieldfold::gmappend(ErrorLog({1}, "timeout;"), ErrorLog({2}, "refused;"));
  std::cout << "ErrorLog gmappend: " << merged.count() << " errors: " << merged.lines() << "\n";
  const ErrorLog empty = fieldfold::gmempty<ErrorLog>();
  std::cout << "ErrorLog gmempty: " << empty.count() << " errors, \"" << empty.lines() << "\"\n";
  return 0;
}
