/*
 * Checks member_count and names_each_member_once on a sample struct and small tables of member
 * pointers. The tables are constexpr tuples, one complete, one reordered, one short and one with a
 * repeat, so that order is shown not to matter while a gap or a repeat does.
 */
#include "util/members.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace ilvane {
namespace {

// Members of the kinds records hold, two of them of the same type.
struct Sample {
  int64_t id = 0;
  std::string title;
  std::optional<int64_t> due;
  std::optional<std::string> icon;
  std::vector<std::string> times;
  std::vector<uint8_t> days;
  bool on = false;
  int64_t created = 0;
};

// Keeps the member's type in T, so each row of a tuple can have its own type; row() below deduces
// T from the pointer.
template <class T>
struct Row {
  T Sample::*ptr;
};
template <class T>
constexpr Row<T> row(T Sample::*ptr) {
  return {ptr};
}

TEST(MemberTable, NamesEachMemberOnceOnlyWhenNoneIsMissingOrRepeated) {
  // Adding a member to Sample changes this count and makes the `whole` and `reordered` tables
  // incomplete, so all three must be updated together.
  EXPECT_EQ(member_count<Sample>, 8u);

  constexpr auto whole = std::tuple{row(&Sample::id),    row(&Sample::title), row(&Sample::due), row(&Sample::icon),
                                    row(&Sample::times), row(&Sample::days),  row(&Sample::on),  row(&Sample::created)};
  EXPECT_TRUE(names_each_member_once<Sample>(whole));

  constexpr auto reordered =
      std::tuple{row(&Sample::created), row(&Sample::on),  row(&Sample::days),  row(&Sample::times),
                 row(&Sample::icon),    row(&Sample::due), row(&Sample::title), row(&Sample::id)};
  EXPECT_TRUE(names_each_member_once<Sample>(reordered));

  constexpr auto missing = std::tuple{row(&Sample::id),    row(&Sample::title), row(&Sample::due), row(&Sample::icon),
                                      row(&Sample::times), row(&Sample::days),  row(&Sample::on)};
  EXPECT_FALSE(names_each_member_once<Sample>(missing));

  // As many rows as members, but one of the two integers twice and the other never.
  constexpr auto repeated = std::tuple{row(&Sample::id),    row(&Sample::title), row(&Sample::due), row(&Sample::icon),
                                       row(&Sample::times), row(&Sample::days),  row(&Sample::on),  row(&Sample::id)};
  EXPECT_FALSE(names_each_member_once<Sample>(repeated));
}

}  // namespace
}  // namespace ilvane
