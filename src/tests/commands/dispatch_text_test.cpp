// The argument text as the shell hands it over: text that does not parse, or nests
// too deeply, is reported by the first argument a command asks for.

#include "command_fixture.h"

namespace ilvane::testing {
namespace {

TEST_F(CommandTest, ArgumentTextThatCannotBeReadIsTheFirstArgumentsError) {
  const std::string deep = R"({"days":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
  auto a = call("get_stats", deep);
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.value, "invalid args `days` for command `get_stats`: recursion limit exceeded");

  auto within = call("get_stats", R"({"days":null,"x":)" + std::string(127, '[') + std::string(127, ']') + "}");
  EXPECT_TRUE(within.ok) << within.value;

  auto broken = call("agenda_range", R"({"start":"2026-11-20","days":)");
  EXPECT_FALSE(broken.ok);
  EXPECT_EQ(broken.value.rfind("invalid args `start` for command `agenda_range`: ", 0), 0u) << broken.value;

  // A command that takes no arguments never looks at them.
  EXPECT_TRUE(call("list_categories", deep).ok);
  EXPECT_TRUE(call("list_categories", "").ok);
}

TEST_F(CommandTest, NamesOutsideTheTableAreLeftToTheShell) {
  for (const char* name : {"list_reminder", "List_reminders", "list_reminders ", ""}) {
    auto a = call(name);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.value, std::string("Command ") + name + " not found");
  }
}

}  // namespace
}  // namespace ilvane::testing
