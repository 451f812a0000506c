// A plain number field has no combine: the rejection names the record, the
// field's position and its type.
#include <fieldfold/generic.hpp>

#include <string>

struct WithInt {
  std::string text;
#ifdef QUARTET_REJECT
  int count;
#else
  algebra::Sum<int> count;
#endif
};

int main() { (void)fieldfold::gmappend(WithInt{}, WithInt{}); }
