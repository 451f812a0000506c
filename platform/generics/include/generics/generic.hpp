// generics/generic.hpp: Generic, a type's structural representation, derived for aggregates,
// std::variant and types without values.
//
// The representation is what generic code folds over: a tree of the shapes of
// generics/shapes.hpp that holds the value's data, its metadata in the types.

#pragma once

#include <concepts>
#include <cstddef>
#include <exception>
#include <type_traits>
#include <utility>
#include <variant>

#include <generics/detail/field_bindings.hpp>
#include <generics/detail/field_count.hpp>
#include <generics/detail/tree.hpp>
#include <generics/detail/type_list.hpp>
#include <generics/meta.hpp>
#include <generics/shapes.hpp>

/// \namespace generics
/// The structural representation of records: Generic gives a type its shape (a tree of M1, K1,
/// Prod1, Sum1 ...) and converts values to it and back, so that a library writes an operation
/// once over the shapes and every record gets it without code of its own.
namespace generics {

/// The representation of T: `Rep`, `static Rep from(const T&)` and `static T to(const Rep&)`,
/// with `to(from(x)) == x`. Empty for a type without one; specialise it for your own types where
/// the derivation does not apply. It is derived without any user code for
/// - plain aggregates of up to 64 fields: `M1<DataMeta<T>, M1<ConsMeta<T, 0>, X>>` where X is U1
///   for no fields, else a balanced Prod1 tree of `M1<FieldMeta<T, 0, I>, K1<field type>>`
///   leaves in field order; these also give their fields one by one (see FieldWise);
/// - std::variant: a balanced Sum1 tree over its alternatives, each a one-field alternative;
/// - types deriving from Uninhabited (types without values): `M1<DataMeta<T>, V1>`.
///
/// Aggregates with a base class, a reference field or a C array field are rejected, and so is a
/// union: hold the base as a field, use std::array for arrays, or specialise Generic by hand.
template <class T>
struct Generic {};

/// A base that makes a type without values: `struct Never : Uninhabited {};` can be copied but
/// never constructed.
struct Uninhabited {
  /// No value can be made.
  Uninhabited() = delete;
};

/// Types without values: the representation V1, whose conversions are never reached.
template <class T>
requires std::derived_from<T, Uninhabited>
struct Generic<T> {
  /// The type marked as such, around V1.
  using Rep = M1<DataMeta<T>, V1>;
  /// Never reached, there being no value to convert: terminates.
  [[noreturn]] static Rep from(const T&) { std::terminate(); }
  /// Never reached, there being no representation to convert: terminates.
  [[noreturn]] static T to(const Rep&) { std::terminate(); }
};

namespace detail {

template <class T>
concept PlainAggregate = std::is_class_v<T> && std::is_aggregate_v<T> && !std::is_const_v<T> &&
                         !std::is_volatile_v<T> && !std::is_base_of_v<Uninhabited, T>;

// Fields in a base class cannot be told apart from the record's own by brace
// initialisation, and structured bindings reject most of them.
template <class T>
concept WithoutBase = PlainAggregate<T> && !HasBase<T>;

template <class T>
inline constexpr std::size_t fieldCount = countFields<T>();

template <class T>
concept WithinFieldLimit = WithoutBase<T> &&(fieldCount<T> <= maxFields);

// The count is exact: an aggregate with a reference field the probe cannot
// bind would otherwise look like one with fewer fields.
template <class T>
concept Countable =
    WithinFieldLimit<T> && initialisableWith<T, std::make_index_sequence<fieldCount<T>>>;

template <class T>
using DeclaredFields = decltype(declaredFieldTypes<fieldCount<T>>(std::declval<T&>()));

template <class List>
inline constexpr bool noReferenceFields = false;

template <class... Fs>
inline constexpr bool noReferenceFields<TypeList<Fs...>> = (!std::is_reference_v<Fs> && ...);

template <class List>
inline constexpr bool noArrayFields = false;

template <class... Fs>
inline constexpr bool noArrayFields<TypeList<Fs...>> = (!std::is_array_v<Fs> && ...);

// A C array field is counted once per element (brace elision), so one of more
// than one element already fails in DeclaredFields; this catches the rest.
template <class T>
concept ReflectableAggregate =
    Countable<T> && noReferenceFields<DeclaredFields<T>> && noArrayFields<DeclaredFields<T>>;

}  // namespace detail

namespace detail {

template <class T, std::size_t I>
using AggregateField = std::remove_cv_t<TypeAtT<I, DeclaredFields<T>>>;

// Leaf I of the representation of the aggregate T: the field's value.
template <class T>
struct FieldLeaf {
  template <std::size_t I>
  struct At {
    using type = M1<FieldMeta<T, 0, I>, K1<AggregateField<T, I>>>;
  };
};

template <class T>
consteval auto aggregateFieldsType() {
  if constexpr (fieldCount<T> == 0) {
    return std::type_identity<U1<>>{};
  } else {
    return std::type_identity<Tree<Prod1, FieldLeaf<T>::template At, 0, fieldCount<T>>>{};
  }
}

template <class T>
using AggregateRep =
    M1<DataMeta<T>, M1<ConsMeta<T, 0>, typename decltype(aggregateFieldsType<T>())::type>>;

}  // namespace detail

/// Plain aggregates of up to 64 fields: one alternative of their fields in order, which are also
/// given one by one.
template <class T>
requires detail::ReflectableAggregate<T>
struct Generic<T> {
 private:
  static constexpr std::size_t count = detail::fieldCount<T>;

 public:
  /// `M1<DataMeta<T>, M1<ConsMeta<T, 0>, X>>`, X being U1 or a balanced Prod1 tree of the fields.
  using Rep = detail::AggregateRep<T>;

  /// The representation of x, its fields copied.
  static constexpr Rep from(const T& x) {
    if constexpr (count == 0) {
      return {{U1<>{}}};
    } else {
      const auto fields = detail::tieFields<count>(x);
      return {{detail::buildProduct<0, count>([&](auto index) {
        constexpr std::size_t i = decltype(index)::value;
        return typename detail::FieldLeaf<T>::template At<i>::type{{std::get<i>(fields)}};
      })}};
    }
  }

  /// The number of fields. With field and construct, the field-wise access for operations that
  /// build a record from its fields directly: each result initialises its field in place, with no
  /// representation in between.
  static constexpr std::size_t fieldCount = count;

  /// Field I of x (from 0, in declaration order).
  template <std::size_t I>
  static constexpr const detail::AggregateField<T, I>& field(const T& x) noexcept {
    return std::get<I>(detail::tieFields<count>(x));
  }
  /// The field itself, for operations that fill a record in place (const where the field is
  /// declared const).
  template <std::size_t I>
  static constexpr decltype(auto) field(T& x) noexcept {
    return std::get<I>(detail::tieFields<count>(x));
  }

  /// T whose field I is `make(std::integral_constant<std::size_t, I>{})`, each made in place.
  template <class Make>
  static constexpr T construct(const Make& make) {
    return [&]<std::size_t... Is>(std::index_sequence<Is...>) {
      return T{make(std::integral_constant<std::size_t, Is>{})...};
    }
    (std::make_index_sequence<count>{});
  }

  /// The value whose representation is r, its fields copied.
  static constexpr T to(const Rep& r) {
    return [&]<std::size_t... Is>(std::index_sequence<Is...>) {
      return T{detail::productLeaf<Is, 0, count>(r.unM1.unM1).unM1.unK1...};
    }
    (std::make_index_sequence<count>{});
  }
  /// The value whose representation is r, its fields moved.
  static constexpr T to(Rep&& r) {
    return [&]<std::size_t... Is>(std::index_sequence<Is...>) {
      return T{std::move(detail::productLeaf<Is, 0, count>(r.unM1.unM1).unM1.unK1)...};
    }
    (std::make_index_sequence<count>{});
  }
};

/// std::variant: a balanced Sum1 tree of its alternatives, each one field.
template <class... Ts>
struct Generic<std::variant<Ts...>> {
 private:
  using Variant = std::variant<Ts...>;
  static constexpr std::size_t count = sizeof...(Ts);

  template <std::size_t I>
  struct Alternative {
    using type =
        M1<ConsMeta<Variant, I>, M1<FieldMeta<Variant, I, 0>,
                                    K1<std::remove_cv_t<std::variant_alternative_t<I, Variant>>>>>;
  };

  template <std::size_t Lo, std::size_t Hi>
  using Alternatives = detail::Tree<Sum1, Alternative, Lo, Hi>;

  template <std::size_t Lo, std::size_t Hi>
  static constexpr Alternatives<Lo, Hi> inject(const Variant& v) {
    constexpr std::size_t mid = detail::middle(Lo, Hi);
    if constexpr (Hi - Lo == 1) {
      return {{{std::get<Lo>(v)}}};
    } else if (v.index() < mid) {
      return {L1<Alternatives<Lo, mid>>{inject<Lo, mid>(v)}};
    } else {
      return {R1<Alternatives<mid, Hi>>{inject<mid, Hi>(v)}};
    }
  }

  template <std::size_t Lo, std::size_t Hi>
  static constexpr Variant project(const Alternatives<Lo, Hi>& r) {
    constexpr std::size_t mid = detail::middle(Lo, Hi);
    if constexpr (Hi - Lo == 1) {
      return Variant{std::in_place_index<Lo>, r.unM1.unM1.unK1};
    } else if (r.value.index() == 0) {
      return project<Lo, mid>(std::get<0>(r.value).unL1);
    } else {
      return project<mid, Hi>(std::get<1>(r.value).unR1);
    }
  }

 public:
  /// The variant marked as such, around the tree of its alternatives.
  using Rep = M1<DataMeta<Variant>, Alternatives<0, count>>;

  /// The representation of v, the alternative it holds copied. Throws std::bad_variant_access for a
  /// variant without a value.
  static constexpr Rep from(const Variant& v) { return {inject<0, count>(v)}; }
  /// The variant holding the alternative r holds.
  static constexpr Variant to(const Rep& r) { return project<0, count>(r.unM1); }
};

/// T has a representation: Generic<T> gives Rep, from and to.
template <class T>
concept Representable = requires(const T& x, const typename Generic<T>::Rep& r) {
  { Generic<T>::from(x) } -> std::same_as<typename Generic<T>::Rep>;
  { Generic<T>::to(r) } -> std::same_as<T>;
};

/// The representation type of T.
template <Representable T>
using Rep = typename Generic<T>::Rep;

/// The representation of x.
template <Representable T>
constexpr Rep<T> from(const T& x) {
  return Generic<T>::from(x);
}

/// Fails the build, saying why T has no representation, with a message starting "generics:". The
/// deduced return type has the body instantiated where the call is seen, so that its message
/// comes at once.
template <class T>
requires(!Representable<T>) auto from(const T&) {
  if constexpr (std::is_union_v<T>) {
    static_assert(!std::is_union_v<T>,
                  "generics: a union has no representation; specialise generics::Generic for it");
  } else if constexpr (!detail::PlainAggregate<T>) {
    static_assert(detail::PlainAggregate<T>,
                  "generics: only aggregates, std::variant and types deriving from "
                  "generics::Uninhabited get a representation; specialise generics::Generic for "
                  "this type");
  } else if constexpr (!detail::WithoutBase<T>) {
    static_assert(detail::WithoutBase<T>,
                  "generics: an aggregate with a base class cannot be reflected; hold the base "
                  "as a field or specialise generics::Generic for this type");
  } else if constexpr (!detail::WithinFieldLimit<T>) {
    static_assert(detail::WithinFieldLimit<T>,
                  "generics: the aggregate has more than 64 fields; group fields into nested "
                  "records or specialise generics::Generic for it");
  } else if constexpr (!detail::Countable<T> ||
                       !detail::noReferenceFields<detail::DeclaredFields<T>>) {
    static_assert(detail::Countable<T> && detail::noReferenceFields<detail::DeclaredFields<T>>,
                  "generics: a field of reference type cannot be reflected; specialise "
                  "generics::Generic for this type");
  } else if constexpr (!detail::ReflectableAggregate<T>) {
    static_assert(detail::ReflectableAggregate<T>,
                  "generics: a C array field cannot be reflected; use std::array instead");
  } else {
    static_assert(Representable<T>,
                  "generics: the specialisation of generics::Generic needs Rep, "
                  "static Rep from(const T&) and static T to(const Rep&)");
  }
}

/// The value whose representation is r.
template <Representable T>
constexpr T to(const Rep<T>& r) {
  return Generic<T>::to(r);
}

/// The value whose representation is r, moved from r where Generic<T> can.
template <Representable T>
constexpr T to(Rep<T>&& r) {
  return Generic<T>::to(std::move(r));
}

/// T gives its fields one by one (`fieldCount`, `field<I>`, `construct`), as the derived
/// representation of an aggregate does.
template <class T>
concept FieldWise = Representable<T> && requires {
  { Generic<T>::fieldCount } -> std::convertible_to<std::size_t>;
};

}  // namespace generics
