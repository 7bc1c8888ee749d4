/*
 * Saves one edited reminder per case through db_save_reminder on a fresh database, then checks
 * either that one row is stored or that the exact refusal text comes back with nothing stored. A
 * case starts from an input built for its kind and applies its change, so the change alone
 * explains the outcome. Cases that break two rules at once pin the order of the checks, because
 * the first failing rule supplies the sentence. Cases at a limit sit on both sides of it, such as
 * 4 and 5 minutes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "db/reminder_store.h"
#include "reminder_builder.h"
#include "store_fixture.h"

namespace ilvane::testing {
namespace {

// A kind other than the three named falls through to daily, so a misspelt kind in the table would
// quietly test a daily reminder. The builder turns into a ReminderInput on return, which copies
// the input out before the temporary builder is gone.
ReminderInput valid(const std::string& kind) {
  if (kind == "once") return once("2026-11-20", {"09:00"}).titled("Water");
  if (kind == "weekly") return weekly({"09:00"}, {0}).titled("Water");
  if (kind == "interval") return interval(30).titled("Water");
  return daily({"09:00"}).titled("Water");
}

// Counts whole strings, not bytes: the two-byte accented letter repeated 120 times is 240 bytes
// but 120 characters, which is how the title cases show that the limit counts characters.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct ValidationCase {
  const char* name;
  const char* kind;
  std::function<void(ReminderInput&)> change;
  const char* refusal;  // null when accepted
};

// Uses WithParamInterface because StoreTest already derives from ::testing::Test; TestWithParam
// would bring in a second Test base. Each case gets its own fixture object and so its own
// database, which is why the counts can be exactly 0 or 1.
class ReminderValidation : public StoreTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(ReminderValidation, RefusesWithTheFirstFailingSentence) {
  const ValidationCase& c = GetParam();
  ReminderInput in = valid(c.kind);
  c.change(in);
  auto r = db_save_reminder(db(), in, 1000);
  if (c.refusal) {
    // Stops here on an unexpected success, so that error() is read only from a failed result.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.refusal);
    // A refusal must also leave no row behind, not just report an error.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders"), 0);
  } else {
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders"), 1);
  }
}

// The sentences are compared character for character, so a change of wording in the store has to
// be made here too.
const char* const kNoTitle = "Give the reminder a title.";
const char* const kTime = "Add at least one time.";
const char* const kInterval = "Repeat every 5 to 720 minutes.";
const char* const kDate = "Date must look like 2026-11-20.";
const char* const kWindow = "Set both the start and end of the active window.";
const char* const kOrder = "The active window must end after it starts.";
const char* const kIcon = "That icon isn't available.";
const char* const kSnooze = "Snooze must be between 1 and 240 minutes.";

// Blank titles include ones made of non-ASCII spaces. The last case breaks none of the store's own
// sentences: category 99 does not exist, so SQLite's foreign key refuses the row and its message
// comes back unchanged.
const ValidationCase kCases[] = {
    {"TitleOfSpaces", "daily", [](auto& in) { in.title = "    "; }, kNoTitle},
    {"TitleOfNoBreakSpaces", "daily", [](auto& in) { in.title = "\xC2\xA0\xE2\x80\x83\xC2\xA0"; }, kNoTitle},
    {"Title120Accented", "daily", [](auto& in) { in.title = repeat("\xC3\xA9", 120); }, nullptr},
    {"Title121", "daily", [](auto& in) { in.title = repeat("\xC3\xA9", 121); }, "Keep the title under 120 characters."},
    {"Description500", "daily", [](auto& in) { in.description = repeat("d", 500); }, nullptr},
    {"Description501", "daily", [](auto& in) { in.description = repeat("d", 501); },
     "Keep the description under 500 characters."},
    {"TitleBeforeDescription", "daily",
     [](auto& in) {
       // Both members are bad, and the title's sentence wins.
       in.title = "";
       in.description = repeat("d", 501);
     },
     kNoTitle},
    {"KindCapitalised", "daily", [](auto& in) { in.recurrenceType = "Daily"; }, "Unknown repeat type."},
    {"KindPadded", "daily", [](auto& in) { in.recurrenceType = " daily"; }, "Unknown repeat type."},
    {"DateOfSpaces", "once", [](auto& in) { in.scheduledDate = "   "; }, "Pick a date for a one-time reminder."},
    {"DateMonth13", "once", [](auto& in) { in.scheduledDate = "2026-13-01"; }, kDate},
    {"DateDotted", "once", [](auto& in) { in.scheduledDate = "20.11.2026"; }, kDate},
    {"DateBeforeKindChecks", "once",
     [](auto& in) {
       // The missing times would be refused as well, but the date's format is looked at earlier.
       in.scheduledDate = "x";
       in.scheduledTimes = {};
     },
     kDate},
    {"DateShort", "once", [](auto& in) { in.scheduledDate = "2026-1-5"; }, nullptr},
    {"FirstBadTimeNamed", "daily",
     [](auto& in) {
       // One good time, then two bad ones: the refusal quotes "25:00" and "7pm" is not mentioned.
       in.scheduledTimes = {"08:00", "25:00", "7pm"};
     },
     "\"25:00\" is not a valid time."},
    {"BadTimeAsSent", "daily", [](auto& in) { in.scheduledTimes = {" 9:00 "}; }, "\" 9:00 \" is not a valid time."},
    {"TimesBeforeKind", "weekly",
     [](auto& in) {
       // The format of the times is checked before the weekly rule that asks for a day.
       in.scheduledTimes = {"x"};
       in.recurrenceDays = {};
     },
     "\"x\" is not a valid time."},
    {"OnceNoTimes", "once", [](auto& in) { in.scheduledTimes = {}; }, kTime},
    {"DailyNoTimes", "daily", [](auto& in) { in.scheduledTimes = {}; }, kTime},
    {"WeeklyNoTimesNoDays", "weekly",
     [](auto& in) {
       // With both lists empty, the missing times are reported before the missing days.
       in.scheduledTimes = {};
       in.recurrenceDays = {};
     },
     kTime},
    {"WeeklyNoDays", "weekly", [](auto& in) { in.recurrenceDays = {}; }, "Pick at least one day of the week."},
    {"WeeklyOnlyDaysAbove6", "weekly",
     [](auto& in) {
       // Days run from 0 to 6, so 7 and 9 alone earn the same refusal as an empty list.
       in.recurrenceDays = {7, 9};
     },
     "Pick at least one day of the week."},
    {"DailyIgnoresBadInterval", "daily",
     [](auto& in) {
       // Both values would be refused on an interval reminder; a daily one is saved without
       // looking at them.
       in.intervalMinutes = 1;
       in.windowStart = "x";
     },
     nullptr},
    {"IntervalAbsent", "interval", [](auto& in) { in.intervalMinutes.reset(); }, kInterval},
    {"Interval4", "interval", [](auto& in) { in.intervalMinutes = 4; }, kInterval},
    {"Interval5", "interval", [](auto& in) { in.intervalMinutes = 5; }, nullptr},
    {"Interval720", "interval", [](auto& in) { in.intervalMinutes = 720; }, nullptr},
    {"Interval721", "interval", [](auto& in) { in.intervalMinutes = 721; }, kInterval},
    {"OnlyStart", "interval", [](auto& in) { in.windowStart = "09:00"; }, kWindow},
    {"OnlyEnd", "interval", [](auto& in) { in.windowEnd = "17:00"; }, kWindow},
    {"EmptyStart", "interval",
     [](auto& in) {
       // Both ends are set, so the rule about a missing end does not apply and the start's own
       // format check refuses.
       in.windowStart = "";
       in.windowEnd = "17:00";
     },
     "Invalid start time."},
    {"BadEnd", "interval",
     [](auto& in) {
       // The start is good and minute 60 is out of range, so the sentence names the end.
       in.windowStart = "09:00";
       in.windowEnd = "17:60";
     },
     "Invalid end time."},
    {"EmptyWindow", "interval",
     [](auto& in) {
       // Equal ends are refused: the end must be strictly later than the start.
       in.windowStart = "09:00";
       in.windowEnd = "09:00";
     },
     kOrder},
    {"WindowBackwards", "interval",
     [](auto& in) {
       // A window cannot run past midnight; 22:00 to 06:00 counts as ending before it starts.
       in.windowStart = "22:00";
       in.windowEnd = "06:00";
     },
     kOrder},
    {"WindowOneMinute", "interval",
     [](auto& in) {
       // Single digits are accepted: "9:1" is 09:01, one minute after the start and so the
       // shortest window allowed.
       in.windowStart = "9:00";
       in.windowEnd = "9:1";
     },
     nullptr},
    {"GradientCapital", "daily", [](auto& in) { in.gradientId = "Sky"; }, "Unknown gradient."},
    {"GradientDigit", "daily", [](auto& in) { in.gradientId = "sky2"; }, "Unknown gradient."},
    {"GradientEmpty", "daily", [](auto& in) { in.gradientId = ""; }, nullptr},
    {"IconEmpty", "daily", [](auto& in) { in.icon = ""; }, kIcon},
    {"IconDigit", "daily", [](auto& in) { in.icon = "h2o"; }, kIcon},
    {"Icon41", "daily", [](auto& in) { in.icon = repeat("a", 41); }, kIcon},
    {"IconHyphenated", "daily", [](auto& in) { in.icon = "person-standing"; }, nullptr},
    {"GradientBeforeIcon", "daily",
     [](auto& in) {
       // The icon would be refused too, but the gradient is checked first.
       in.gradientId = "X";
       in.icon = "";
     },
     "Unknown gradient."},
    {"Snooze0", "daily", [](auto& in) { in.snoozeDuration = 0; }, kSnooze},
    {"Snooze1", "daily", [](auto& in) { in.snoozeDuration = 1; }, nullptr},
    {"Snooze240", "daily", [](auto& in) { in.snoozeDuration = 240; }, nullptr},
    {"Snooze241", "daily", [](auto& in) { in.snoozeDuration = 241; }, kSnooze},
    {"UnknownCategory", "daily", [](auto& in) { in.categoryId = 99; }, "FOREIGN KEY constraint failed"},
};

// The last argument names each test after its case instead of its index, giving names that end in
// "/Snooze0" rather than "/48" or the like.
INSTANTIATE_TEST_SUITE_P(Cases, ReminderValidation, ::testing::ValuesIn(kCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace ilvane::testing
