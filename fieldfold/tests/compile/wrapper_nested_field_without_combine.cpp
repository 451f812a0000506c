// A nested record combines field by field, so the field at fault is the one
// inside it; argument-dependent combine on the wrapper reports it.
#include <fieldfold/generic.hpp>

#include <optional>
#include <string>

struct Inner {
  algebra::Sum<int> total;
#ifdef QUARTET_REJECT
  std::optional<int> best;
#else
  std::optional<algebra::Max<int> > best;
#endif
};

struct Outer {
  std::string name;
  Inner inner;
};

int main() {
  const fieldfold::GenericSemigroupMonoid<Outer> w{};
  (void)combine(w, w);
}
