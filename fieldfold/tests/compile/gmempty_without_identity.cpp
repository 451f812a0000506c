// A field whose type has a combine but no identity leaves the record without
// a field-wise identity.
#include <fieldfold/generic.hpp>

#include <string>

struct Record {
  std::string text;
#ifdef QUARTET_REJECT
  algebra::First<int> first;
#else
  algebra::monoid::First<int> first;
#endif
};

int main() { (void)fieldfold::gmempty<Record>(); }
