// serial/detail/record_shape.hpp: the product shapes of a record's representation (U1, K1, M1 and
// Prod1), their field types, references to their fields, and building one from its fields.
// Internal: not part of the public interface.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include <generics/shapes.hpp>

namespace serial::detail {

// For product shapes (see Product below):
//   Fields: std::tuple of the field types, in order;
//   refs(s): a tuple of references to the fields of s;
//   build<First>(make): the shape whose field First + i is make(index<First + i>).
template <class S>
struct ProductShape;

template <class P>
struct ProductShape<generics::U1<P>> {
  using Fields = std::tuple<>;
  static std::tuple<> refs(const generics::U1<P>&) { return {}; }
  template <std::size_t First, class Make>
  static generics::U1<P> build(const Make&) {
    return {};
  }
};

template <class C, class P>
struct ProductShape<generics::K1<C, P>> {
  using Fields = std::tuple<C>;
  static std::tuple<const C&> refs(const generics::K1<C, P>& k) { return {k.unK1}; }
  template <std::size_t First, class Make>
  static generics::K1<C, P> build(const Make& make) {
    return {make(std::integral_constant<std::size_t, First>{})};
  }
};

template <class Meta, class F>
struct ProductShape<generics::M1<Meta, F>> {
  using Fields = typename ProductShape<F>::Fields;
  static auto refs(const generics::M1<Meta, F>& m) { return ProductShape<F>::refs(m.unM1); }
  template <std::size_t First, class Make>
  static generics::M1<Meta, F> build(const Make& make) {
    return {ProductShape<F>::template build<First>(make)};
  }
};

template <class F, class G>
struct ProductShape<generics::Prod1<F, G>> {
  using Fields = decltype(std::tuple_cat(std::declval<typename ProductShape<F>::Fields>(),
                                         std::declval<typename ProductShape<G>::Fields>()));
  static auto refs(const generics::Prod1<F, G>& p) {
    return std::tuple_cat(ProductShape<F>::refs(p.first), ProductShape<G>::refs(p.second));
  }
  template <std::size_t First, class Make>
  static generics::Prod1<F, G> build(const Make& make) {
    constexpr std::size_t second = First + std::tuple_size_v<typename ProductShape<F>::Fields>;
    return {ProductShape<F>::template build<First>(make),
            ProductShape<G>::template build<second>(make)};
  }
};

template <class S>
inline constexpr bool isProduct = false;
template <class P>
inline constexpr bool isProduct<generics::U1<P>> = true;
template <class C, class P>
inline constexpr bool isProduct<generics::K1<C, P>> = true;
template <class Meta, class F>
inline constexpr bool isProduct<generics::M1<Meta, F>> = isProduct<F>;
template <class F, class G>
inline constexpr bool isProduct<generics::Prod1<F, G>> = isProduct<F>&& isProduct<G>;

// S is a product of fields, built of U1, K1, M1 and Prod1 only; ProductShape
// is defined for it.
template <class S>
concept Product = isProduct<S>;

}  // namespace serial::detail
