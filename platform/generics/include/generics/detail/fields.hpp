// generics/detail/fields.hpp: internal, not to be included from outside.
//
// Access to the fields of an aggregate of a known field count through
// structured bindings.

#pragma once

#include <cstddef>
#include <tuple>

#include <generics/detail/type_list.hpp>

namespace generics::detail {

// The most fields an aggregate may have for its representation to be derived.
inline constexpr std::size_t maxFields = 64;

// visit(TypeList<declared type of each field...>{}, field...) for `t`, which
// has exactly N fields. A binding declaration needs its number of names
// spelled out, so this is one branch per count; it is the only such ladder,
// and every other field access goes through it. The declared types keep
// reference fields apart, which the field expressions alone do not.
template <std::size_t N, class T, class F>
constexpr decltype(auto) withFields(T& t, F&& visit) {
  // Rejects the one count the branches can't serve. countFields returns maxFields + 1, so a T with
  // 70 fields arrives here as N = 65 and stops at this assertion. Without it no branch would
  // match, the deduced return type would be void, and the error would surface somewhere in the
  // caller.
  static_assert(N <= maxFields);
  // The whole chain is resolved at compile time. T is a template parameter, so the bindings in the
  // branches not taken are discarded without being instantiated; with a plain if they would all be
  // checked against T, and each one with the wrong number of names would be an error. The return
  // type is likewise deduced from the chosen branch alone.
  if constexpr (N == 0) {
    // A structured binding can't have an empty name list, so a T without fields gets no binding
    // and t stays unused. The visitor is called with the empty tag as its single argument, which
    // means its field pack has to accept zero elements.
    return visit(TypeList<>{});
  } else if constexpr (N == 1) {
    // The auto& makes f0 another name for the field inside t: nothing is copied, so fields that
    // can't be copied work, and writes through f0 change t. When T is deduced as a const type, f0
    // is const as well.
    auto& [f0] = t;
    // Two views of one field are passed. For a field declared int& r, decltype(f0) is int& while
    // the argument f0 is just an lvalue of type int; for a field int r the tag holds int and the
    // argument looks the same as before. Only the tag tells these two apart.
    return visit(TypeList<decltype(f0)>{}, f0);
  } else if constexpr (N == 2) {
    // Names are assigned in declaration order, so for struct { int id; double rate; } f0 is id and
    // f1 is rate. Reordering the members of T changes what each position means to a visitor.
    auto& [f0, f1] = t;
    // The tag is argument 0, so the type at position k of the list belongs to argument k + 1. A
    // visitor that deduces both packs, one from the TypeList and one from the arguments, can
    // expand them in step because they have equal length.
    return visit(TypeList<decltype(f0), decltype(f1)>{}, f0, f1);
  } else if constexpr (N == 3) {
    // Constness of T is added to value fields but not to reference fields. For a const T with
    // members int a, int& b and char c the declared types come out as const int, int& and const
    // char, and b's target can still be modified through f1.
    auto& [f0, f1, f2] = t;
    // Types may repeat in the list: three int fields give three int entries. Position is what
    // identifies a field here, so code that consumes the list can't look a field up by its type
    // alone.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2)>{}, f0, f1, f2);
  } else if constexpr (N == 4) {
    // An array member takes a single name whatever its length. With char code[4] followed by three
    // ints there are four names, and f0 is the whole array, so N has to count members and not
    // array elements.
    auto& [f0, f1, f2, f3] = t;
    // An array field is passed as an array lvalue. A visitor parameter taken by reference keeps
    // the type char[4], while one taken by value decays it to a pointer into t.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3)>{}, f0, f1, f2,
                 f3);
  } else if constexpr (N == 5) {
    // Just the non-static data members get names. Static members and unnamed bit-fields are passed
    // over by the language, so a struct with five ordinary members and two static ones still
    // belongs in this branch.
    auto& [f0, f1, f2, f3, f4] = t;
    // A member that is itself a struct is handed over whole, as one argument. Nothing here
    // descends into it; a visitor that wants the inner fields has to call withFields again with
    // the inner type's own count.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4)>{},
                 f0, f1, f2, f3, f4);
  } else if constexpr (N == 6) {
    // A name can stand for a bit-field, and its declared type is the underlying one: unsigned flag
    // : 3 is listed as unsigned. The width isn't visible in the tag.
    auto& [f0, f1, f2, f3, f4, f5] = t;
    // A bit-field argument can't bind to a non-const reference parameter, so a visitor taking
    // auto& fails to compile for such a T. Parameters taken by const reference or by value accept
    // it.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5)>{},
                 f0, f1, f2, f3, f4, f5);
  } else if constexpr (N == 7) {
    // The binding is subject to access checks made from this function, so the members have to be
    // public. They also have to be members of one class, either T itself or one base; fields split
    // between a base and a derived class can't be bound.
    auto& [f0, f1, f2, f3, f4, f5, f6] = t;
    // The function returns decltype(auto), so whatever the visitor returns is passed on unchanged:
    // a value stays a value, void stays void, and a reference stays a reference. A reference to a
    // field is valid only as long as t is.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6)>{},
                 f0, f1, f2, f3, f4, f5, f6);
  } else if constexpr (N == 8) {
    // A T for which std::tuple_size is defined is bound through its tuple interface instead of its
    // members. std::array<int, 8> therefore fits this branch and yields eight int entries, even
    // though it may store them in one array member.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7] = t;
    // The visitor receives lvalues even if the caller no longer needs t. Moving out of a field is
    // the visitor's decision and has to be written there with std::move; nothing is moved on the
    // way.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7);
  } else if constexpr (N == 9) {
    // The names are local to their branch, which is why each branch can start again at f0. The
    // highest name is N - 1, here f8 for nine fields.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8] = t;
    // The names inside decltype must stay without extra parentheses. decltype(f0) gives the
    // field's declared type, but decltype((f0)) would give an lvalue reference for every field,
    // and an int field could no longer be told from an int& field.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8);
  } else if constexpr (N == 10) {
    // An alias binding like this is permitted in constant evaluation, so the call can be part of a
    // constant expression as long as the visitor and the operations it performs on the fields are
    // constexpr too.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9] = t;
    // The visitor is called by its name, hence as an lvalue, although it was taken as F&&. A
    // temporary lambda is fine, but a callable whose call operator is qualified with && wouldn't
    // match.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9);
  } else if constexpr (N == 11) {
    // countFields leads here for eleven fields: it finds that 1, 2 and so on up to 11 initialisers
    // are accepted, fails with 12, and returns 11. The binding is then checked by the language
    // against the real member count, so a disagreement is a compile error and not a wrong read.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10] = t;
    // Every field appears in two lists, once as a type and once as an argument, and both must
    // follow the order of the binding. Swapping two names in one list still compiles, and a
    // visitor would then pair a type with the wrong field.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10);
  } else if constexpr (N == 12) {
    // The number of names must match exactly. Eleven or thirteen names for a T with twelve members
    // is ill-formed, which is why a single branch with spare names couldn't serve several counts.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11] = t;
    // Leaving a decltype entry out would not be caught here, since the tag and the arguments are
    // independent. The list would then hold 11 types beside 12 fields, and declaredFieldTypes
    // would report the short list.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11);
  } else if constexpr (N == 13) {
    // A default member initialiser doesn't affect the binding: a member written int retries = 3 is
    // an ordinary field and needs its name like the others.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12] = t;
    // Leaving an argument out, in contrast, would show up in tieFields, which ignores the tag and
    // builds its tuple from the arguments: 13 fields would give a 12-element tuple while the type
    // list stayed complete.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12);
  } else if constexpr (N == 14) {
    // T can't have an anonymous union among its members, because the language doesn't allow such a
    // type to be taken apart by a structured binding. A named union member is fine and counts as
    // one field.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13] = t;
    // A member declared const looks the same in the tag as a plain member of a const T: both are
    // listed as const int. A visitor that needs to know which of the two it has can't find out
    // from the types passed here.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13);
  } else if constexpr (N == 15) {
    // A pointer member of a const T is listed as int* const: the pointer itself can't be changed,
    // but what it points to still can. Constness goes one level deep.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14] = t;
    // An rvalue reference member, int&& r, is listed as int&&, yet its name is still an lvalue of
    // type int when passed. Forwarding it as an rvalue takes an explicit cast using the listed
    // type.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14);
  } else if constexpr (N == 16) {
    // Members of an empty class type still count, also when they are marked to share storage with
    // a neighbour. The names follow the declarations and not the memory layout, so padding and
    // overlap have no influence.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15] = t;
    // The visitor is called with 17 arguments for 16 fields, the tag being the extra one. A
    // visitor with a fixed parameter list has to allow for that leading argument.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15);
  } else if constexpr (N == 17) {
    // T is deduced from an lvalue, so an ordinary temporary can't be passed. That keeps these
    // aliases from naming an object that would be gone as soon as the full expression in the
    // caller ends.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16] = t;
    // An exception thrown by the visitor passes straight through, as this function is not
    // noexcept. There is nothing to undo, but fields the visitor had already changed through the
    // references stay changed.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16);
  } else if constexpr (N == 18) {
    // The binding is made of aliases and not new objects, so taking all 18 fields apart runs no
    // constructor or destructor of a field type.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17] = t;
    // A visitor taking its pack by value would copy all 18 fields and so demand that each be
    // copyable; one std::unique_ptr member would be enough to break the build. Reference
    // parameters avoid this.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17);
  } else if constexpr (N == 19) {
    // A multidimensional array is again one member: int grid[3][4] uses one of the 19 names and is
    // listed as int[3][4].
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18] = t;
    // Enumeration fields keep their own type in the list and aren't turned into integers, so a
    // visitor can choose a different treatment for an enum than for a plain int.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18);
  } else if constexpr (N == 20) {
    // From here on the names run over more than one source line, and the last ones stand on the
    // continuation, here f19 alone. When editing, compare the final name with N - 1 and not with
    // the end of the first line.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18,
           f19] = t;
    // One specialisation of withFields exists for each combination of N, T and visitor type. Two
    // lambdas with the same text have different types, so each call site instantiates its own copy
    // of this branch.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19);
  } else if constexpr (N == 21) {
    // Volatile is carried like const: for a volatile T the value fields are listed with volatile
    // added, and the arguments have to be taken by parameters that accept it.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20] = t;
    // Only one visit call remains in an instantiation, so the visitor runs exactly once however
    // many fields there are. Looping over the fields means expanding the pack inside the visitor.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20);
  } else if constexpr (N == 22) {
    // For 22 fields the conditions for N = 0 to 21 are evaluated first, all by the compiler. None
    // of these comparisons is left in the running program.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21] = t;
    // A visitor that wants to act on the fields in declaration order should expand them with a
    // comma fold or a braced list. Inside its own function-call arguments the order of evaluation
    // is unspecified.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21);
  } else if constexpr (N == 23) {
    // A derived class that adds no fields of its own can be bound through its base: with 23
    // members in the base, these names denote the base's members. Field splitting across both
    // levels is what the language rules out.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22] = t;
    // The tag is passed as a fresh temporary, so the visitor can take it by value or by const
    // reference but not by non-const lvalue reference.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22);
  } else if constexpr (N == 24) {
    // For a const T the added constness applies to the elements of an array member: int data[2] is
    // listed as const int[2], and f with that type can't be written to element by element.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23] = t;
    // A field holding a callable, such as a std::function, is passed like any other value. It
    // isn't invoked here, and a visitor that calls it does so on the object stored in t.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23);
  } else if constexpr (N == 25) {
    // Changing the T of a caller from 24 to 25 members moves it to this branch by itself if N
    // comes from countFields. A count written out by hand has to be updated, or the binding fails
    // to compile.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24] = t;
    // Two fields may refer to the same object, for example two int& members bound to one variable.
    // The visitor then gets two lvalues for one int, and a write through the first is visible
    // through the second.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24);
  } else if constexpr (N == 26) {
    // A reference member is bound to its target and not to storage in t. Writing through such a
    // name changes an object outside t, whose lifetime t doesn't control.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25] = t;
    // State kept in the visitor survives the call when a named callable is passed, since it is
    // bound by reference and not copied. A lambda that changes its own captures has to be declared
    // mutable.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25);
  } else if constexpr (N == 27) {
    // The field names of T don't reach the visitor; f0 to f26 are positions. Code that needs the
    // real names has to get them from another source and match them by index.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26] = t;
    // A visitor passed as a const object needs a const call operator, because F is then deduced as
    // a const type. An ordinary non-mutable lambda satisfies this.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26);
  } else if constexpr (N == 28) {
    // Adding a member in the middle of T shifts every later field by one: with 28 fields, an
    // insertion after the tenth moves the former f10 to f11. Consumers that use fixed indices have
    // to be adjusted.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27] = t;
    // The arguments may be ignored altogether by a visitor that needs types only, and the tag may
    // be ignored by one that needs values only. The two helpers after this function do one each.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27);
  } else if constexpr (N == 29) {
    // Fields that can be neither copied nor moved, such as a std::mutex or a std::atomic<int>,
    // pose no problem for the binding, since it takes no value from them.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28] = t;
    // Types are taken with decltype, which doesn't evaluate its operand. No field is read to build
    // the tag, so an uninitialised member does no harm at that point; whether it is read later
    // depends on the visitor.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28);
  } else if constexpr (N == 30) {
    // With the tuple interface the count is std::tuple_size and each declared type is the matching
    // std::tuple_element, so a type that offers both is seen through them even if its real members
    // differ in number or type.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29] = t;
    // With 30 fields the call has 31 arguments, so a visitor is practical only with a parameter
    // pack at the end.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29);
  } else if constexpr (N == 31) {
    // The binding refers to t for the duration of the call. A visitor that stores the address of a
    // field for later use depends on t staying alive and in place after the call returns.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30] = t;
    // A visitor that returns one of its by-value parameters by reference would hand back a dead
    // object. A reference parameter can be returned as a reference because it names a field of t.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30);
  } else if constexpr (N == 32) {
    // A pair of adjacent fields of one type is where a slip in the order is hardest to notice: if
    // f30 and f31 are both int, exchanging them gives identical type lists and wrong values.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31] = t;
    // A class type with its own conversion operators is passed unconverted. The visitor's
    // parameter deduction sees the field's own type, for example a string and not a view of it.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31);
  } else if constexpr (N == 33) {
    // The names could not be generated by a pack expansion in this form of declaration, so the
    // count grows one name at a time: this branch adds f32 to the binding, to the type list and to
    // the arguments.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32] = t;
    // Checking a branch by hand takes three comparisons: for N = 33 the binding, the decltype list
    // and the argument list must each end in f32 and each go up by one without a gap.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32);
  } else if constexpr (N == 34) {
    // An aggregate used as a member costs one name however large it is, so grouping related
    // members into inner structs lowers N. Ten members moved into one inner struct turn 43 fields
    // into 34.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33] = t;
    // The tag carries all type information at compile time and the arguments carry the values at
    // run time. A visitor can therefore select on the list with if constexpr and still handle the
    // matching field in the same expansion.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33);
  } else if constexpr (N == 35) {
    // The const in a const T doesn't stop a visitor from changing what a reference or pointer
    // member leads to. A caller that passes a const object to get a read-only traversal has that
    // only for value members.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34] = t;
    // The return type may depend on the number and types of fields, as with std::tie, where 35
    // fields produce a 35-element tuple. Callers of different N therefore can't expect one common
    // result type.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34);
  } else if constexpr (N == 36) {
    // A long double, a char and a large struct are treated alike, one name each. The count says
    // nothing about the size of T in bytes.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35] = t;
    // A T with a reference to an abstract class works as well: the reference type goes into the
    // list and the lvalue has the abstract type, which a visitor can take by reference but not by
    // value.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34), decltype(f35)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35);
  } else if constexpr (N == 37) {
    // For a bit-field the name keeps its bit-field nature, so taking its address is ill-formed. A
    // visitor that collects field addresses can't be used with a T that has one.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36] = t;
    // Inside the visitor a parameter declared auto& has its constness deduced. A const field
    // therefore arrives as a const reference and isn't rejected, which lets one visitor serve
    // const and non-const T.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36);
  } else if constexpr (N == 38) {
    // This list is the first to need a third source line, which holds f37 alone. The bracket
    // closes after N names, so a missing comma at a line break is a syntax error, but a skipped
    // number shows up as an undeclared name further on.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36,
           f37] = t;
    // A visitor constrained on the field types is checked against the whole call. If one of the 38
    // fields doesn't fit, the call as a whole is rejected, not just that field.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37);
  } else if constexpr (N == 39) {
    // The binding follows the class definition seen at the point of instantiation, so T has to be
    // a complete type here. A forward declaration is not enough, even though just references are
    // formed.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38] = t;
    // A reference to a field obtained here becomes invalid when t is destroyed, and it doesn't
    // follow t when t is moved or copied: it still names the field of the original object.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38);
  } else if constexpr (N == 40) {
    // Assigning a new value to t after the call leaves references to value fields usable; they
    // then show the new contents, since assignment keeps the member objects in place.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39] = t;
    // For a field with an overloaded address-of operator nothing special happens here, because the
    // fields are bound by reference and their addresses are never taken.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34), decltype(f35),
                 decltype(f36), decltype(f37), decltype(f38), decltype(f39)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
        f38, f39);
  } else if constexpr (N == 41) {
    // The names are visible until the end of this branch and nowhere else, so any work on the
    // fields has to go through the visitor.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40] = t;
    // Ordering matters to consumers that compare or hash by folding over the arguments: f0 is the
    // most significant position if they compare from the left, as std::tuple does.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34), decltype(f35),
                 decltype(f36), decltype(f37), decltype(f38), decltype(f39), decltype(f40)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
        f38, f39, f40);
  } else if constexpr (N == 42) {
    // Member functions, nested types and friend declarations of T take no names. An aggregate with
    // 42 data members and its own operator== is bound by this branch.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41] = t;
    // The visitor may call withFields again on one of the fields, with that field's type and
    // count. The nested call has its own bindings and doesn't disturb the names used here.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41);
  } else if constexpr (N == 43) {
    // A type that is built by inheritance from several classes can be bound only if all its fields
    // belong to a single one of them, and that class must be an unambiguous base of T.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42] = t;
    // An overloaded visitor could treat N = 0 apart from the rest by its argument count, since a
    // call from the first branch has one argument and this one has 44.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42);
  } else if constexpr (N == 44) {
    // Wide aggregates cost compile time: countFields recurses once per field before this branch is
    // reached, so 44 fields take 45 steps from N = 0 to N = 44.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43] = t;
    // The fields are independent of each other from the visitor's view; relations that T keeps
    // between them, such as a length beside a buffer, are not protected when a visitor writes to
    // them.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43);
  } else if constexpr (N == 45) {
    // Making a member private would stop T from being an aggregate and also deny this function
    // access to it, so either way such a change ends the use of T here at compile time.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44] = t;
    // When a value field and a reference field of the same object are both present, as in a struct
    // whose reference member refers to its own int member, the visitor meets that int twice.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34), decltype(f35),
                 decltype(f36), decltype(f37), decltype(f38), decltype(f39), decltype(f40),
                 decltype(f41), decltype(f42), decltype(f43), decltype(f44)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
        f38, f39, f40, f41, f42, f43, f44);
  } else if constexpr (N == 46) {
    // A field of a template-dependent type is resolved before the list is formed. The tag of a T
    // instantiated with double holds double, with no trace of the parameter it came from.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45] = t;
    // Type aliases are also lost: a member declared std::size_t is listed as the unsigned integer
    // type behind it, so a visitor can't tell two aliases of one type apart.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34), decltype(f35),
                 decltype(f36), decltype(f37), decltype(f38), decltype(f39), decltype(f40),
                 decltype(f41), decltype(f42), decltype(f43), decltype(f44), decltype(f45)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
        f38, f39, f40, f41, f42, f43, f44, f45);
  } else if constexpr (N == 47) {
    // A visitor that is to run without touching values, as when the call stands inside decltype,
    // still makes the compiler instantiate this branch, because the return type has to be deduced
    // from the body.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46] = t;
    // Since that deduction needs the body, an error inside the visitor is a hard error and not a
    // quiet substitution failure. A requires expression around the call doesn't turn it into
    // false.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46);
  } else if constexpr (N == 48) {
    // Concurrent calls on one t are as harmless or harmful as the visitors themselves: this
    // function writes nothing and has no static state, so only the visitors' writes to fields can
    // conflict.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47] = t;
    // A visitor returning bool by folding with && stops at the first false field of the 48, as the
    // folding happens inside the visitor; the arguments themselves are already bound by then.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46), decltype(f47)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47);
  } else if constexpr (N == 49) {
    // Reference members make T non-assignable by default, but they don't prevent writes here:
    // assigning through the name stores into the target and doesn't rebind the reference.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48] = t;
    // Fields of type std::vector<bool> or std::bitset are passed as whole containers. Their
    // elements aren't addressed here, so the special rules for their element proxies concern only
    // a visitor that goes inside.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46), decltype(f47), decltype(f48)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48);
  } else if constexpr (N == 50) {
    // The ladder has a branch for every value from 0 to maxFields, so there is no count under the
    // limit at which a caller gets no result. Removing one in the middle would make that single N
    // return void.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49] = t;
    // A type list with 50 entries appears in the name of every instantiation that takes it, so
    // compiler messages from a visitor for such a T get long. The actual reason is usually in the
    // innermost frame, inside the visitor.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34), decltype(f35),
                 decltype(f36), decltype(f37), decltype(f38), decltype(f39), decltype(f40),
                 decltype(f41), decltype(f42), decltype(f43), decltype(f44), decltype(f45),
                 decltype(f46), decltype(f47), decltype(f48), decltype(f49)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
        f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49);
  } else if constexpr (N == 51) {
    // Deleting a field from T has the mirror effect of an insertion: the later names move down by
    // one, and the type falls to the branch for N = 50.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50] = t;
    // The last argument is always the last declared field. A visitor that needs it separately can
    // reach it by index sizeof...(fields) - 1, which is 50 here.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34), decltype(f35),
                 decltype(f36), decltype(f37), decltype(f38), decltype(f39), decltype(f40),
                 decltype(f41), decltype(f42), decltype(f43), decltype(f44), decltype(f45),
                 decltype(f46), decltype(f47), decltype(f48), decltype(f49), decltype(f50)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
        f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50);
  } else if constexpr (N == 52) {
    // The fifty-two names are not copied into a capture or tuple at this stage. Collecting them in
    // an object is left to a visitor such as the one in tieFields.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51] = t;
    // A visitor may return a different kind of object from the types alone, for example a count or
    // a list with references removed; it doesn't have to use a single argument to do so.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46), decltype(f47), decltype(f48), decltype(f49),
                          decltype(f50), decltype(f51)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49,
                 f50, f51);
  } else if constexpr (N == 53) {
    // A std::optional or std::variant member is one field whether or not it holds a value, so N
    // doesn't depend on the contents of t.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52] = t;
    // A null pointer or an empty string in a field is passed on as it is. No field is skipped
    // because of its value, so checks of that kind belong to the visitor.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46), decltype(f47), decltype(f48), decltype(f49),
                          decltype(f50), decltype(f51), decltype(f52)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49,
                 f50, f51, f52);
  } else if constexpr (N == 54) {
    // T has to be the type whose fields were counted. Counting the fields of a base or of a
    // related type and passing the result with this t is accepted only if the two numbers happen
    // to agree.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53] = t;
    // With equal counts the binding can't notice a mix-up of two types. The listed types come from
    // t itself, though, so the list and the values still belong together.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46), decltype(f47), decltype(f48), decltype(f49),
                          decltype(f50), decltype(f51), decltype(f52), decltype(f53)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49,
                 f50, f51, f52, f53);
  } else if constexpr (N == 55) {
    // N comes first among the template parameters so that it can be given alone, as in
    // withFields<55>(t, visit), with T and F deduced from the arguments.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54] = t;
    // Default arguments of a visitor's parameters never come into play for the fields, because
    // every one of the 55 is supplied.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34), decltype(f35),
                 decltype(f36), decltype(f37), decltype(f38), decltype(f39), decltype(f40),
                 decltype(f41), decltype(f42), decltype(f43), decltype(f44), decltype(f45),
                 decltype(f46), decltype(f47), decltype(f48), decltype(f49), decltype(f50),
                 decltype(f51), decltype(f52), decltype(f53), decltype(f54)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
        f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54);
  } else if constexpr (N == 56) {
    // A fourth source line starts here, with f55 on its own. It is the same alias binding as with
    // one field, and the constness of t reaches this name as it does f0.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54,
           f55] = t;
    // If a visitor sums sizeof over the listed types, the result can be lower than sizeof(T)
    // because of padding, and for a reference entry sizeof gives the size of the target type.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34), decltype(f35),
                 decltype(f36), decltype(f37), decltype(f38), decltype(f39), decltype(f40),
                 decltype(f41), decltype(f42), decltype(f43), decltype(f44), decltype(f45),
                 decltype(f46), decltype(f47), decltype(f48), decltype(f49), decltype(f50),
                 decltype(f51), decltype(f52), decltype(f53), decltype(f54), decltype(f55)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
        f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55);
  } else if constexpr (N == 57) {
    // Splitting one member into two, such as a name into first and last name, changes N from 56 to
    // 57 and shifts the positions after it, just as adding an unrelated member would.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55,
           f56] = t;
    // The list can't be used to declare a std::tuple meant to hold copies without some thought:
    // reference entries stay references in it, so those elements would still point at the outside
    // objects.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46), decltype(f47), decltype(f48), decltype(f49),
                          decltype(f50), decltype(f51), decltype(f52), decltype(f53), decltype(f54),
                          decltype(f55), decltype(f56)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49,
                 f50, f51, f52, f53, f54, f55, f56);
  } else if constexpr (N == 58) {
    // The bound names keep the alignment of their fields. In a packed struct a reference to a
    // misaligned member may be refused by the compiler or be unusable on the target.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55,
           f56, f57] = t;
    // A visitor with a static or global side effect sees the fields once per call, so calling both
    // helpers on one t runs this code twice, with separate instantiations.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46), decltype(f47), decltype(f48), decltype(f49),
                          decltype(f50), decltype(f51), decltype(f52), decltype(f53), decltype(f54),
                          decltype(f55), decltype(f56), decltype(f57)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49,
                 f50, f51, f52, f53, f54, f55, f56, f57);
  } else if constexpr (N == 59) {
    // The upper branches obey the same exact-count rule as the lower ones. A T with 59 fields
    // can't borrow the branch for 60, and there is no fallback if its own branch were missing.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55,
           f56, f57, f58] = t;
    // Any change to the calling convention, such as a further argument before the tag, has to be
    // made in the call of every branch and in both helper lambdas. A branch left behind would fail
    // only when a T of that size is used.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46), decltype(f47), decltype(f48), decltype(f49),
                          decltype(f50), decltype(f51), decltype(f52), decltype(f53), decltype(f54),
                          decltype(f55), decltype(f56), decltype(f57), decltype(f58)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49,
                 f50, f51, f52, f53, f54, f55, f56, f57, f58);
  } else if constexpr (N == 60) {
    // A branch that no type in a program reaches is parsed but not instantiated, so a wrong name
    // count in it stays unnoticed until the first T with that many fields. Large counts like this
    // one need a test type of their own.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55,
           f56, f57, f58, f59] = t;
    // Such a test should use fields of distinct types or values. With 60 int fields the type list
    // can't reveal a swap, but the values 0 to 59 stored in order would.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34), decltype(f35),
                 decltype(f36), decltype(f37), decltype(f38), decltype(f39), decltype(f40),
                 decltype(f41), decltype(f42), decltype(f43), decltype(f44), decltype(f45),
                 decltype(f46), decltype(f47), decltype(f48), decltype(f49), decltype(f50),
                 decltype(f51), decltype(f52), decltype(f53), decltype(f54), decltype(f55),
                 decltype(f56), decltype(f57), decltype(f58), decltype(f59)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
        f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55,
        f56, f57, f58, f59);
  } else if constexpr (N == 61) {
    // Sixty-one fields is within the limit, so the assertion at the top passes and the remaining
    // room is three fields before countFields starts to report the type as too large.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55,
           f56, f57, f58, f59, f60] = t;
    // A std::tuple of this many elements, as tieFields produces, is valid, but each element adds
    // to the instantiation work; visiting the fields directly avoids building it.
    return visit(
        TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4), decltype(f5),
                 decltype(f6), decltype(f7), decltype(f8), decltype(f9), decltype(f10),
                 decltype(f11), decltype(f12), decltype(f13), decltype(f14), decltype(f15),
                 decltype(f16), decltype(f17), decltype(f18), decltype(f19), decltype(f20),
                 decltype(f21), decltype(f22), decltype(f23), decltype(f24), decltype(f25),
                 decltype(f26), decltype(f27), decltype(f28), decltype(f29), decltype(f30),
                 decltype(f31), decltype(f32), decltype(f33), decltype(f34), decltype(f35),
                 decltype(f36), decltype(f37), decltype(f38), decltype(f39), decltype(f40),
                 decltype(f41), decltype(f42), decltype(f43), decltype(f44), decltype(f45),
                 decltype(f46), decltype(f47), decltype(f48), decltype(f49), decltype(f50),
                 decltype(f51), decltype(f52), decltype(f53), decltype(f54), decltype(f55),
                 decltype(f56), decltype(f57), decltype(f58), decltype(f59), decltype(f60)>{},
        f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
        f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
        f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55,
        f56, f57, f58, f59, f60);
  } else if constexpr (N == 62) {
    // The aliases here last just until the return statement finishes, but references passed
    // through them name the fields themselves, so returning those is not affected by the end of
    // this scope.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55,
           f56, f57, f58, f59, f60, f61] = t;
    // Whether T can be compared, copied or default-constructed plays no part in this call. Each
    // requirement on a field type comes from what the visitor does with it.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46), decltype(f47), decltype(f48), decltype(f49),
                          decltype(f50), decltype(f51), decltype(f52), decltype(f53), decltype(f54),
                          decltype(f55), decltype(f56), decltype(f57), decltype(f58), decltype(f59),
                          decltype(f60), decltype(f61)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49,
                 f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60, f61);
  } else if constexpr (N == 63) {
    // The branch below the limit: a T with 63 fields can gain one more member and still be served,
    // and with two more countFields gives 65 and the assertion fires.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55,
           f56, f57, f58, f59, f60, f61, f62] = t;
    // The tag must be written with its empty braces, since the visitor needs an object as argument
    // and TypeList<...> alone is only a type.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46), decltype(f47), decltype(f48), decltype(f49),
                          decltype(f50), decltype(f51), decltype(f52), decltype(f53), decltype(f54),
                          decltype(f55), decltype(f56), decltype(f57), decltype(f58), decltype(f59),
                          decltype(f60), decltype(f61), decltype(f62)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49,
                 f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60, f61, f62);
  } else if constexpr (N == 64) {
    // The last branch must match maxFields. For 64 fields countFields tries 65 initialisers, fails
    // and returns 64, which lands here; raising maxFields without adding branches would let N = 65
    // pass the assertion and fall off the end. Lowering it just leaves the top branches
    // unreachable.
    auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
           f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
           f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55,
           f56, f57, f58, f59, f60, f61, f62, f63] = t;
    // There is no final else after this call. The assertion at the top has already excluded larger
    // counts, so every N that gets past it returns from one of the branches.
    return visit(TypeList<decltype(f0), decltype(f1), decltype(f2), decltype(f3), decltype(f4),
                          decltype(f5), decltype(f6), decltype(f7), decltype(f8), decltype(f9),
                          decltype(f10), decltype(f11), decltype(f12), decltype(f13), decltype(f14),
                          decltype(f15), decltype(f16), decltype(f17), decltype(f18), decltype(f19),
                          decltype(f20), decltype(f21), decltype(f22), decltype(f23), decltype(f24),
                          decltype(f25), decltype(f26), decltype(f27), decltype(f28), decltype(f29),
                          decltype(f30), decltype(f31), decltype(f32), decltype(f33), decltype(f34),
                          decltype(f35), decltype(f36), decltype(f37), decltype(f38), decltype(f39),
                          decltype(f40), decltype(f41), decltype(f42), decltype(f43), decltype(f44),
                          decltype(f45), decltype(f46), decltype(f47), decltype(f48), decltype(f49),
                          decltype(f50), decltype(f51), decltype(f52), decltype(f53), decltype(f54),
                          decltype(f55), decltype(f56), decltype(f57), decltype(f58), decltype(f59),
                          decltype(f60), decltype(f61), decltype(f62), decltype(f63)>{},
                 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                 f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33,
                 f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49,
                 f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60, f61, f62, f63);
  }
}

// The fields of `t`, which has exactly N fields, as a tuple of references.
template <std::size_t N, class T>
constexpr auto tieFields(T& t) noexcept {
  // The tag is ignored, and auto& keeps modifiable fields modifiable: for struct { int a; double
  // b; } the result is std::tuple<int&, double&>, and with a const t both become const references.
  // Assigning to the tuple writes into t. The tuple must not outlive t, and a non-const bit-field
  // doesn't bind to auto&. With N = 0 the pack is empty and the result is std::tuple<>.
  return withFields<N>(t, [](auto, auto&... fields) { return std::tie(fields...); });
}

// The declared types of the fields of T (references included), which has
// exactly N fields; only used in unevaluated operands. The fields are taken by
// const reference, which binds to any of them, bit-fields included.
template <std::size_t N, class T>
constexpr auto declaredFieldTypes(T& t) noexcept {
  // The tag is returned by value, so decltype of the call is the TypeList itself: int x and
  // double& y give TypeList<int, double&>, where tieFields would show a reference for both.
  // Constness of T shows up in the value entries, so a caller wanting the types as written should
  // pass a non-const lvalue. Taking the fields by value instead would demand that each be
  // copyable.
  return withFields<N>(t, [](auto types, const auto&...) { return types; });
}

}  // namespace generics::detail
