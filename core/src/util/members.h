#pragma once
// Whether a table of member pointers names every member of a plain record exactly once, so
// a member added to the record and forgotten in its table stops the build instead of
// silently missing from a reply, a backup or a stored row.

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace ilvane {

namespace detail {

// Converts to anything, so a braced list of them initialises any one member.
struct AnyMember {
  template <class T>
  operator T() const;  // only ever named in unevaluated checks
};

template <class R, class... Given>
constexpr std::size_t count_members() {
  if constexpr (requires { R{Given{}..., AnyMember{}}; })
    return count_members<R, Given..., AnyMember>();
  else
    return sizeof...(Given);
}

template <class A, class B, class R>
constexpr bool same_member(A R::*a, B R::*b) {
  if constexpr (std::is_same_v<A, B>)
    return a == b;
  else
    return false;
}

}  // namespace detail

// The number of members of an aggregate whose members are none of them C arrays.
template <class R>
inline constexpr std::size_t member_count = detail::count_members<R>();

// `table` is a tuple of rows whose `ptr` points to a member of R.
template <class R, class Table>
constexpr bool names_each_member_once(const Table& table) {
  if (std::tuple_size_v<Table> != member_count<R>) return false;
  return std::apply(
      [](const auto&... row) {
        auto once = [&](const auto& one) { return (int{detail::same_member(one.ptr, row.ptr)} + ...) == 1; };
        return (once(row) && ...);
      },
      table);
}

}  // namespace ilvane
