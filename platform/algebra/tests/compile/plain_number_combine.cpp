// Numbers combine only through a wrapper that says how.
#include <algebra/algebra.hpp>

int main() {
#ifdef QUARTET_REJECT
  (void)algebra::combine(1, 2);
#else
  (void)algebra::combine(algebra::Sum<int>{1}, algebra::Sum<int>{2});
#endif
}
