// A field of reference type is not reflected.
#include <generics/generic.hpp>

struct Borrowing {
  const int& value;
};

struct Owning {
  int value;
};

int main() {
  int x = 1;
#ifdef QUARTET_REJECT
  (void)generics::from(Borrowing{x});
#else
  (void)generics::from(Owning{x});
#endif
}
