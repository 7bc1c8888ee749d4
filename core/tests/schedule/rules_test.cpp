// Building a schedule rule from a stored reminder and the settings.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "reminder_builder.h"
#include "schedule/rules.h"

namespace ilvane {
namespace {

// Checks how rule_from_reminder turns a stored reminder and the settings into a schedule rule. The
// recurrence text alone decides in these cases whether there is a rule; unreadable dates, times or
// windows are dropped or replaced, and the rule is still built. The tests start from reminder_of,
// change the fields they are about, and compare the fields of the rule. Nothing here is converted
// to an instant, so no zone is set.
const auto hm = TimeOfDay::hm;

// The type goes in as it stands, which lets a case store a text that is no valid recurrence, such
// as "Daily".
Reminder reminder_of(const std::string& type) { return testing::ReminderBuilder(type).titled("Drink water"); }

// There is no trimming and no folding of case, so "daily " and "Daily" are both refused. Each text
// goes through the parser and through the rule builder, which keeps the two in agreement.
TEST(RuleFromReminder, RecurrenceTextMustMatchExactly) {
  const Settings settings;
  const std::pair<std::string, std::optional<RecurrenceType>> cases[] = {
      {"once", RecurrenceType::once},
      {"daily", RecurrenceType::daily},
      {"weekly", RecurrenceType::weekly},
      {"interval", RecurrenceType::interval},
      {"Daily", std::nullopt},
      {" daily", std::nullopt},
      {"daily ", std::nullopt},
      {"", std::nullopt},
      {"monthly", std::nullopt},
  };
  for (const auto& [text, kind] : cases) {
    EXPECT_EQ(parse_recurrence_type(text), kind) << '"' << text << '"';
    auto rule = rule_from_reminder(reminder_of(text), settings);
    ASSERT_EQ(rule.has_value(), kind.has_value()) << '"' << text << '"';
    if (rule) {
      EXPECT_EQ(rule->kind, *kind);
    }
  }
}

TEST(RuleFromReminder, CopiesDateTimesAndDaysLeavingOutUnreadableEntries) {
  Reminder r = reminder_of("weekly");
  r.scheduledDate = "2026-11-20";
  // One bad entry costs only itself: of these four texts, "8 o'clock" is left out and the other
  // three become times.
  r.scheduledTimes = {"08:00", "8 o'clock", "07:30", "08:00"};
  r.recurrenceDays = {4, 0, 4};
  auto rule = rule_from_reminder(r, Settings{});
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->date, (Date{2026, 11, 20}));
  // Stored order, duplicates kept: sorting happens when slots are made.
  EXPECT_EQ(rule->times, (std::vector<TimeOfDay>{hm(8, 0), hm(7, 30), hm(8, 0)}));
  EXPECT_EQ(rule->days, (std::vector<uint8_t>{4, 0, 4}));

  // This text has the right shape but names a day that does not exist. The rule then has no date,
  // the same result as for a reminder without one, so users of a rule must expect an empty date.
  r.scheduledDate = "2026-02-30";
  rule = rule_from_reminder(r, Settings{});
  ASSERT_TRUE(rule);  // an unreadable date is not an error here
  EXPECT_FALSE(rule->date);
  r.scheduledDate.reset();
  EXPECT_FALSE(rule_from_reminder(r, Settings{})->date);
}

// A missing value means 60 minutes, while a stored 0 or negative number becomes 1, since a step of
// zero would never move forward. The limit has to be applied before narrowing to 32 bits: (1 <<
// 32) + 5 would otherwise become 5, which looks like a valid interval.
TEST(RuleFromReminder, IntervalMinutesAtLeastOneAndSaturatedInto32Bits) {
  const std::pair<std::optional<int64_t>, int32_t> cases[] = {
      {std::nullopt, 60},
      {0, 1},
      {1, 1},
      {-30, 1},
      {std::numeric_limits<int64_t>::min(), 1},
      {2, 2},
      {90, 90},
      {720, 720},
      {int64_t{1} << 32, std::numeric_limits<int32_t>::max()},  // would truncate to 0
      {(int64_t{1} << 32) + 5, std::numeric_limits<int32_t>::max()},
      {std::numeric_limits<int64_t>::max(), std::numeric_limits<int32_t>::max()},
  };
  for (const auto& [stored, expected] : cases) {
    Reminder r = reminder_of("interval");
    r.intervalMinutes = stored;
    auto rule = rule_from_reminder(r, Settings{});
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->interval_minutes, expected) << (stored ? std::to_string(*stored) : "absent");
  }
}

// The window comes from the first source that fits: the reminder's own if both ends can be read,
// then for interval reminders the working hours if enabled and in order, and otherwise 08:00 to
// 20:00. The days are chosen separately: the reminder's own if there are any, or else the working
// days when an interval reminder without a usable window meets enabled working hours.
struct WindowCase {
  std::string name;
  std::string kind;
  std::optional<std::string> window_start, window_end;
  std::vector<uint8_t> own_days;
  bool working_enabled;
  std::string working_start, working_end;
  TimeOfDay expected_start, expected_end;
  std::vector<uint8_t> expected_days;
};

class RuleWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(RuleWindow, FirstApplicableSourceWins) {
  const auto& c = GetParam();
  Reminder r = reminder_of(c.kind);
  r.windowStart = c.window_start;
  r.windowEnd = c.window_end;
  r.recurrenceDays = c.own_days;
  Settings s;
  s.workingEnabled = c.working_enabled;
  s.workingStart = c.working_start;
  s.workingEnd = c.working_end;
  // Fixed for each case, because the expected lists name exactly these days, Monday to Friday.
  s.workingDays = {0, 1, 2, 3, 4};
  auto rule = rule_from_reminder(r, s);
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->window_start, c.expected_start);
  EXPECT_EQ(rule->window_end, c.expected_end);
  EXPECT_EQ(rule->days, c.expected_days);
}

const std::vector<uint8_t> kWeekdays = {0, 1, 2, 3, 4};
// Empty stands both for a reminder without days of its own and for a rule that ends up without
// days, as when working hours are off.
const std::vector<uint8_t> kNone = {};

// Sources are not mixed: an own start of 10:00 without an end gives 09:00 to 18:00, not 10:00 to
// 18:00. An own window may run backwards, so 22:00 to 06:00 is kept, but working hours of 18:00 to
// 09:00 give way to 08:00 to 20:00 and still supply Monday to Friday.
INSTANTIATE_TEST_SUITE_P(
    Sources, RuleWindow,
    ::testing::Values(
        // The reminder's own window, even when it ends before it starts.
        WindowCase{"Own", "interval", "10:00", "12:30", kNone, true, "09:00", "18:00", hm(10, 0), hm(12, 30), kNone},
        WindowCase{"OwnWrapped", "interval", "22:00", "06:00", {6}, true, "09:00", "18:00", hm(22, 0), hm(6, 0), {6}},
        // One end only: ignored as a whole, working hours take over with their days.
        WindowCase{"HalfWindowWorking", "interval", "10:00", std::nullopt, kNone, true, "09:00", "18:00", hm(9, 0),
                   hm(18, 0), kWeekdays},
        WindowCase{"HalfWindowNotWorking", "interval", "10:00", std::nullopt, kNone, false, "09:00", "18:00", hm(8, 0),
                   hm(20, 0), kNone},
        WindowCase{"UnreadableOwnEnd", "interval", "10:00", "late", kNone, true, "09:00", "18:00", hm(9, 0), hm(18, 0),
                   kWeekdays},
        // Own days are kept when working hours apply.
        WindowCase{"OwnDaysKept",
                   "interval",
                   std::nullopt,
                   std::nullopt,
                   {5, 6},
                   true,
                   "09:00",
                   "18:00",
                   hm(9, 0),
                   hm(18, 0),
                   {5, 6}},
        // Working times out of order or unreadable: default window, working days still adopted.
        WindowCase{"WorkingReversed", "interval", std::nullopt, std::nullopt, kNone, true, "18:00", "09:00", hm(8, 0),
                   hm(20, 0), kWeekdays},
        WindowCase{"WorkingEqual", "interval", std::nullopt, std::nullopt, kNone, true, "09:00", "09:00", hm(8, 0),
                   hm(20, 0), kWeekdays},
        WindowCase{"WorkingUnreadable", "interval", std::nullopt, std::nullopt, kNone, true, "nine", "18:00", hm(8, 0),
                   hm(20, 0), kWeekdays},
        // Working hours concern interval reminders only.
        WindowCase{"DailyIgnoresWorking", "daily", std::nullopt, std::nullopt, kNone, true, "09:00", "18:00", hm(8, 0),
                   hm(20, 0), kNone},
        WindowCase{"DailyOwnWindow", "daily", "07:00", "09:00", kNone, true, "09:00", "18:00", hm(7, 0), hm(9, 0),
                   kNone}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace ilvane
