// A type with two alternatives has no field-wise combine.
#include <fieldfold/generic.hpp>

#include <string>
#include <variant>

struct Record {
  std::string text;
};

int main() {
#ifdef QUARTET_REJECT
  using Choice = std::variant<std::string, algebra::Sum<int>>;
  (void)fieldfold::gmappend(Choice{"a"}, Choice{"b"});
#else
  (void)fieldfold::gmappend(Record{"a"}, Record{"b"});
#endif
}
