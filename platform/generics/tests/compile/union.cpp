// A union has no derived representation.
#include <generics/generic.hpp>

union Number {
  int i;
  float f;
};

struct Plain {
  int i;
};

int main() {
#ifdef QUARTET_REJECT
  (void)generics::from(Number{1});
#else
  (void)generics::from(Plain{1});
#endif
}
