// The wrapper of a record without a field-wise identity is a semigroup but no
// monoid.
#include <fieldfold/generic.hpp>

struct Record {
  algebra::Last<int> last;
};

int main() {
  using Wrapped = fieldfold::GenericSemigroupMonoid<Record>;
  (void)algebra::combine(Wrapped{{{1}}}, Wrapped{{{2}}});
#ifdef QUARTET_REJECT
  (void)algebra::mempty<Wrapped>();
#endif
}
