// A class that is not an aggregate has no derived representation: the
// rejection says so, and the generics layer's message says why.
#include <serial/fields.hpp>

#include <cstdint>

class Account {
 public:
  explicit Account(std::int64_t id) : id_(id) {}
  std::int64_t id() const { return id_; }

 private:
  std::int64_t id_;
};

#ifndef QUARTET_REJECT
template <>
struct generics::Generic<Account> {
  using Rep = M1<DataMeta<Account>,
                 M1<ConsMeta<Account, 0>, M1<FieldMeta<Account, 0, 0>, K1<std::int64_t>>>>;
  static Rep from(const Account& a) { return {{{{a.id()}}}}; }
  static Account to(const Rep& r) { return Account(r.unM1.unM1.unM1.unK1); }
};
#endif

template <>
struct serial::SerializeImpl<Account> : serial::Fields<Account> {};

int main() { (void)serial::encode(Account(7)); }
