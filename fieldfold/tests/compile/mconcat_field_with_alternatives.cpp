// A field with alternatives has no combine; mconcat of the wrapped records
// reports it.
#include <fieldfold/generic.hpp>

#include <string>
#include <variant>
#include <vector>

struct Reading {
  algebra::Sum<int> count;
#ifdef QUARTET_REJECT
  std::variant<int, std::string> value;
#else
  algebra::monoid::Last<std::variant<int, std::string>> value;
#endif
};

int main() { (void)algebra::mconcat(std::vector<fieldfold::GenericSemigroupMonoid<Reading>>{}); }
