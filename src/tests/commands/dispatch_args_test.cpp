// The dispatcher itself: which names it takes, and how arguments are extracted
// (declared order, the shell's three messages, absent and null optionals, the
// nesting limit).

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "commands/dispatch.h"
#include "db/records.h"
#include "util/json_read.h"

namespace ilvane {
namespace {

// One argument object and the message that reading it must leave behind.
struct ArgCase {
  const char* name;
  const char* args;              // JSON text of the argument object
  const char* expected_failure;  // "" when reading succeeds
};

// Reads the arguments of a handler declaring (id: integer, enabled: boolean,
// limit: optional integer, title: optional text) in that order.
std::string read_declared(const char* args_json) {
  // The arguments are handed over by pointer, so parsed has to outlive the reads below. If a
  // case's text did not parse, the pointer would be null and the result would say that id is
  // missing, not that the JSON is bad.
  auto parsed = json::parse(args_json);
  CommandArgs a("set_reminder_enabled", parsed ? &*parsed : nullptr);
  // The values are dropped, as only the recorded failure matters. Reading goes on after a failure
  // and the first one is kept: with {"id":"x"} the bad id is reported, although enabled is missing
  // too.
  a.integer("id");
  a.boolean("enabled");
  a.opt_integer("limit");
  a.opt_text("title");
  // The empty string stands for success, matching expected_failure in the table.
  return a.ok() ? std::string() : a.failure().message;
}

class ArgExtraction : public ::testing::TestWithParam<ArgCase> {};

TEST_P(ArgExtraction, ReportsTheFirstArgumentThatCannotBeProduced) {
  EXPECT_EQ(read_declared(GetParam().args), GetParam().expected_failure);
}

// Null counts as absent for an optional but is a type error for a required argument. An optional
// that is present with the wrong type still fails. 9223372036854775808 is 2^63, one more than a
// signed 64-bit integer holds, so it is an invalid value and not an invalid type. An array has no
// keys, so it reads as a missing id.
INSTANTIATE_TEST_SUITE_P(
    Messages, ArgExtraction,
    ::testing::Values(
        ArgCase{"all_present", R"({"id":3,"enabled":true,"limit":4,"title":"x"})", ""},
        ArgCase{"optionals_missing", R"({"id":3,"enabled":false})", ""},
        ArgCase{"optionals_null", R"({"id":3,"enabled":false,"limit":null,"title":null})", ""},
        ArgCase{"missing_required", R"({"id":3})", "command set_reminder_enabled missing required key enabled"},
        ArgCase{"first_missing_wins", R"({})", "command set_reminder_enabled missing required key id"},
        ArgCase{"text_for_integer", R"({"id":"5","enabled":true})",
                "invalid args `id` for command `set_reminder_enabled`: invalid type: string \"5\", expected i64"},
        ArgCase{
            "real_for_integer", R"({"id":1.5,"enabled":true})",
            "invalid args `id` for command `set_reminder_enabled`: invalid type: floating point `1.5`, expected i64"},
        ArgCase{"null_for_required", R"({"id":null,"enabled":true})",
                "invalid args `id` for command `set_reminder_enabled`: invalid type: null, expected i64"},
        ArgCase{"bad_before_missing", R"({"id":"x"})",
                "invalid args `id` for command `set_reminder_enabled`: invalid type: string \"x\", expected i64"},
        ArgCase{"bad_optional", R"({"id":1,"enabled":true,"limit":"30"})",
                "invalid args `limit` for command `set_reminder_enabled`: invalid type: string \"30\", expected i64"},
        ArgCase{"too_large", R"({"id":9223372036854775808,"enabled":true})",
                "invalid args `id` for command `set_reminder_enabled`: invalid value: integer `9223372036854775808`, "
                "expected i64"},
        ArgCase{"not_an_object", R"([1,true])", "command set_reminder_enabled missing required key id"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// With a null object an optional read gives nullopt and leaves ok() true, while a required read
// records a failure.
TEST(ArgExtraction, NoArgumentObjectLeavesOptionalsAbsent) {
  CommandArgs a("get_stats", nullptr);
  EXPECT_EQ(a.opt_integer("days"), std::nullopt);
  EXPECT_TRUE(a.ok());
  // A failed read still returns a value, here the empty text, so a handler must check ok() before
  // it uses what it read.
  EXPECT_EQ(a.text("start"), "");
  EXPECT_EQ(a.failure().message, "command get_stats missing required key start");
}

// The third constructor argument carries the parse error. It is reported under start, the first
// name asked for, and the later read of days does not replace it.
TEST(ArgExtraction, UnreadableTextIsReportedByTheFirstArgumentAsked) {
  CommandArgs a("agenda_range", nullptr, std::string("syntax error"));
  a.text("start");
  a.integer("days");
  EXPECT_EQ(a.failure().message, "invalid args `start` for command `agenda_range`: syntax error");
}

// The reader's own message about the nested field is wrapped with the outer key, input. The title
// is there, so recurrenceType is the field reported.
TEST(ArgExtraction, RecordsAreReadByTheirStrictReader) {
  auto parsed = json::parse(R"({"input":{"title":"Tea"}})");
  CommandArgs a("save_reminder", &*parsed);
  a.record<ReminderInput>("input", &reminder_input_from_value);
  EXPECT_EQ(a.failure().message, "invalid args `input` for command `save_reminder`: missing field `recurrenceType`");
}

TEST(CommandTable, HoldsTheFortySixNamesOnce) {
  size_t n = 0;
  const CommandEntry* t = command_table(&n);
  // The loop below trusts n, so a wrong count ends the test here. Adding or removing a command
  // means changing 46 in both checks.
  ASSERT_EQ(n, 46u);
  std::set<std::string_view> names;
  for (size_t i = 0; i < n; ++i) {
    names.insert(t[i].name);
    // An entry may carry a plain handler or an async one, but not both.
    EXPECT_FALSE(t[i].fn && t[i].async_fn) << t[i].name;
  }
  // The set drops repeats, so a name listed twice would leave fewer than 46.
  EXPECT_EQ(names.size(), 46u);
  for (const char* expected : {"bootstrap", "list_reminders", "notify_layout", "focus_reset", "update_install",
                               "import_data", "contact_developer", "quit_app"})
    EXPECT_TRUE(names.count(expected)) << expected;
}

}  // namespace
}  // namespace ilvane
