// Deriving a representation for more fields than the limit is rejected.
#include <generics/generic.hpp>

#include "../wide_records.hpp"

int main() {
#ifdef QUARTET_REJECT
  (void)generics::from(wide::BeyondLimit{});
#else
  (void)generics::from(wide::AtLimit{});
#endif
}
