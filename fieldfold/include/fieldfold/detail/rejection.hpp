// fieldfold/detail/rejection.hpp: why a record has no field-wise combine or identity, told when the
// program is built.
// Internal: not part of the public interface.
//
// Each reason is a check template whose arguments (the record, the position of the field at fault
// counted from 0, its type and, where the compiler can print it, its name) appear in the compiler's
// lines around the message, which starts with "fieldfold:" and says what would fix the record.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include <generics/generic.hpp>
#include <generics/rejection.hpp>
#include <generics/shapes.hpp>

#include <fieldfold/shape_semigroup.hpp>

namespace fieldfold::detail {

// Never defined: stands for a value in a build that has already failed.
template <class T>
T unbuilt();

using generics::rejection::failAtField;
using generics::rejection::FieldServed;
using generics::rejection::firstFalse;
using generics::rejection::RecordServed;

template <class Record, std::size_t Position, class Field, auto... Name>
struct FieldWithoutCombine {
  static_assert(FieldServed<FieldSemigroup<Field>, Record, Position, Field, Name...>,
                "fieldfold: a field of the record has no combine: wrap it in a type that says how "
                "to combine (algebra::Sum, algebra::Max, ...) or specialise algebra::SemigroupImpl "
                "for its type (field positions count from 0)");
};

template <class Record, std::size_t Position, class Field, auto... Name>
struct FieldWithoutIdentity {
  static_assert(FieldServed<FieldMonoid<Field>, Record, Position, Field, Name...>,
                "fieldfold: a field of the record has a combine but no identity, so the record "
                "has no gmempty: use a type that has one (algebra::monoid::First rather than "
                "algebra::First, Min and Max of a bounded type) or specialise algebra::MonoidImpl "
                "for it (field positions count from 0)");
};

template <class Record>
struct RecordWithAlternatives {
  static_assert(RecordServed<GenericSemigroup<Record>, Record>,
                "fieldfold: records with alternatives have no field-wise combine: specialise "
                "algebra::SemigroupImpl for the type to say how its alternatives combine");
};

template <class Record>
struct RecordWithoutValues {
  static_assert(RecordServed<GenericMonoid<Record>, Record>,
                "fieldfold: a type without values has a combine but no identity: there is no "
                "value for gmempty to give, so do not ask one of it");
};

template <class Record>
struct RecordWithoutRepresentation {
  static_assert(RecordServed<generics::Representable<Record>, Record>,
                "fieldfold: the record has no structural representation, so no field-wise "
                "combine or identity: the generics: error below says why and what to change");
};

template <class Record, class Rep>
struct RepresentationWithoutCombine {
  static_assert(RecordServed<GSemigroup<Rep>, Record, Rep>,
                "fieldfold: the record's representation holds a shape without a field-wise "
                "combine (only V1, U1, K1, M1 and Prod1 have one): correct its "
                "generics::Generic specialisation");
};

// The field types of a shape, in order.
template <class S>
struct FieldTypes {
  using type = std::tuple<>;
};

template <class C, class P>
struct FieldTypes<generics::K1<C, P>> {
  using type = std::tuple<C>;
};

template <class Meta, class F>
struct FieldTypes<generics::M1<Meta, F>> : FieldTypes<F> {};

template <class F, class G>
struct FieldTypes<generics::Prod1<F, G>> {
  using type = decltype(std::tuple_cat(std::declval<typename FieldTypes<F>::type>(),
                                       std::declval<typename FieldTypes<G>::type>()));
};

template <class S>
inline constexpr bool hasAlternatives = false;

template <class Meta, class F>
inline constexpr bool hasAlternatives<generics::M1<Meta, F>> = hasAlternatives<F>;

template <class F, class G>
inline constexpr bool hasAlternatives<generics::Prod1<F, G>> =
    hasAlternatives<F> || hasAlternatives<G>;

template <class F, class G>
inline constexpr bool hasAlternatives<generics::Sum1<F, G>> = true;

template <class S>
inline constexpr bool withoutValues = false;

template <class Meta, class F>
inline constexpr bool withoutValues<generics::M1<Meta, F>> = withoutValues<F>;

template <class F, class G>
inline constexpr bool withoutValues<generics::Prod1<F, G>> = withoutValues<F> || withoutValues<G>;

template <>
inline constexpr bool withoutValues<generics::V1> = true;

// A field type that would combine as a nested record, but for one of its own
// fields.
template <class C>
concept FaultyNestedRecord = !algebra::SemigroupSpecialised<C> && generics::Representable<C> &&
                             !hasAlternatives<generics::Rep<C>>;

template <class Fields>
struct FaultyFields;

// The position of the first field without a combine, and of the first without
// an identity (the field count when there is none).
template <class... Cs>
struct FaultyFields<std::tuple<Cs...>> {
  static constexpr std::size_t withoutCombine = firstFalse({FieldSemigroup<Cs>...});
  static constexpr std::size_t withoutIdentity = firstFalse({FieldMonoid<Cs>...});
};

// Fails the build saying why A has no field-wise combine.
template <class A>
A rejectCombine() {
  if constexpr (!generics::Representable<A>) {
    (void)RecordWithoutRepresentation<A>{};
    // Naming the call has the generics layer say why.
    (void)std::type_identity<decltype(generics::from(unbuilt<const A&>()))>{};
  } else if constexpr (hasAlternatives<generics::Rep<A>>) {
    (void)RecordWithAlternatives<A>{};
  } else {
    using Fields = typename FieldTypes<generics::Rep<A>>::type;
    constexpr std::size_t i = FaultyFields<Fields>::withoutCombine;
    if constexpr (i == std::tuple_size_v<Fields>) {
      (void)RepresentationWithoutCombine<A, generics::Rep<A>>{};
    } else {
      using Field = std::tuple_element_t<i, Fields>;
      // A nested record is at fault through one of its own fields.
      if constexpr (FaultyNestedRecord<Field>) {
        (void)rejectCombine<Field>();
      } else {
        failAtField<FieldWithoutCombine, A, i, Field>();
      }
    }
  }
  return unbuilt<A>();
}

// Fails the build saying why A has no field-wise identity.
template <class A>
A rejectIdentity() {
  if constexpr (!GenericSemigroup<A>) {
    return rejectCombine<A>();
  } else {
    if constexpr (withoutValues<generics::Rep<A>>) {
      (void)RecordWithoutValues<A>{};
    } else {
      using Fields = typename FieldTypes<generics::Rep<A>>::type;
      constexpr std::size_t i = FaultyFields<Fields>::withoutIdentity;
      using Field = std::tuple_element_t<i, Fields>;
      if constexpr (NestedRecord<Field>) {
        (void)rejectIdentity<Field>();
      } else {
        failAtField<FieldWithoutIdentity, A, i, Field>();
      }
    }
    return unbuilt<A>();
  }
}

}  // namespace fieldfold::detail
