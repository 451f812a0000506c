// unitwrap/copointed/transformers.hpp: `copoint` for writer computations: the result inside M's
// `copoint` of the inner computation.
//
// The output is not used.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <type_traits>
#include <utility>

#include <functors/transformers.hpp>
#include <unitwrap/copointed/core.hpp>

namespace unitwrap {

namespace detail {
// `copoint` of a writer whose inner computation is the field `Field`: the
// first component of the inner `copoint`, a reference only when the inner
// pair is itself held by reference.
template <auto Field>
struct CopointWriter {
  template <class Self>
  static constexpr decltype(auto) copoint(Self&& writer) {
    using Inner = decltype(unitwrap::copoint(std::forward<Self>(writer).*Field));
    if constexpr (std::is_reference_v<Inner>) {
      return (unitwrap::copoint(std::forward<Self>(writer).*Field).first);
    } else {
      return unitwrap::copoint(std::forward<Self>(writer).*Field).first;
    }
  }
};
}  // namespace detail

/// The result; the output is not used (both writer transformers).
template <class W, template <class...> class M, class A>
requires Copointed<M<std::pair<A, W>>>
struct CopointedImpl<functors::lazy::WriterT<W, M, A>>
    : detail::CopointWriter<&functors::lazy::WriterT<W, M, A>::runWriterT> {
};

template <class W, template <class...> class M, class A>
requires Copointed<M<std::pair<A, W>>>
struct CopointedImpl<functors::strict::WriterT<W, M, A>>
    : detail::CopointWriter<&functors::strict::WriterT<W, M, A>::runWriterT> {
};

}  // namespace unitwrap
