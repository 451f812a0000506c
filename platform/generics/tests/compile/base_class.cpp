// An aggregate with a base class is not reflected: its base's fields would
// be mistaken for its own.
#include <generics/generic.hpp>

struct Base {
  int inherited;
};

struct Derived : Base {
  int own;
};

struct Holder {
  Base base;
  int own;
};

int main() {
#ifdef QUARTET_REJECT
  (void)generics::from(Derived{{1}, 2});
#else
  (void)generics::from(Holder{{1}, 2});
#endif
}
