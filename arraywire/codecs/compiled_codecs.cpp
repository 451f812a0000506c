// The one copy of the codecs of common vectors, for every program.
#include <arraywire/std_sequences.hpp>

namespace arraywire::detail {

template <class V>
void CompiledVectorCodec<V>::put(serial::Builder& out, const V& v) {
  serial::SerializeImpl<V>::put(out, v);
}

// R is the member's own template parameter, so instantiating the struct alone emits no code for
// this or for runGet.
template <class V>
template <class R>
serial::Result<V> CompiledVectorCodec<V>::runGetPartial(R r, serial::Bytes first) {
  return serial::Machine<V, R>::run(std::move(r), std::move(first));
}

// Unlike runGetPartial, hands its one input to the whole-input driver instead of starting a
// Machine on a first chunk.
template <class V>
template <class R>
serial::Result<V> CompiledVectorCodec<V>::runGet(R r, serial::Bytes input) {
  return serial::detail::runGetWhole(std::move(r), std::move(input));
}

// Names both drivers with R fixed to the type serial::get<V>() returns; another reader type gets
// no definition from here. V must be written without a bare comma, which would split the macro's
// argument.
#define ARRAYWIRE_INSTANTIATE(V)                                                               \
  template struct CompiledVectorCodec<V>;                                                      \
  template serial::Result<V> CompiledVectorCodec<V>::runGetPartial(decltype(serial::get<V>()), \
                                                                   serial::Bytes);             \
  template serial::Result<V> CompiledVectorCodec<V>::runGet(decltype(serial::get<V>()),        \
                                                            serial::Bytes);
// Has to follow the member definitions above, since an explicit instantiation emits only members
// already defined.
ARRAYWIRE_FOR_EACH_COMPILED_VECTOR(ARRAYWIRE_INSTANTIATE)
#undef ARRAYWIRE_INSTANTIATE

}  // namespace arraywire::detail
