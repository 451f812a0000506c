// A type without values has a combine but no identity.
#include <fieldfold/generic.hpp>

struct Never : generics::Uninhabited {};

struct Unit {};

int main() {
#ifdef QUARTET_REJECT
  (void)fieldfold::gmempty<Never>();
#else
  (void)fieldfold::gmempty<Unit>();
#endif
}
