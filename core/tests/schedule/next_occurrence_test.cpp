// The first slot strictly after an instant, across clock changes and at the edges of
// the 401-day scan.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "reminder_builder.h"
#include "schedule/slots.h"
#include "test_support.h"

namespace ilvane {
namespace {

using testing::daily;
using testing::interval;
using testing::once;
using testing::ReminderBuilder;
using testing::weekly;

constexpr uint32_t kHalf = 500'000'000;

struct NextCase {
  std::string name;
  std::string zone;
  Reminder reminder;
  Instant after;
  std::optional<int64_t> expected;
};

class NextOccurrence : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextOccurrence, FindsTheFirstSlotStrictlyAfter) {
  const auto& c = GetParam();
  testing::ScopedTz tz(c.zone);
  Settings settings;
  EXPECT_EQ(next_occurrence(c.reminder, settings, c.after), c.expected);
}

const char* const kBerlin = "Europe/Berlin";

INSTANTIATE_TEST_SUITE_P(
    Rules, NextOccurrence,
    ::testing::Values(
        // A slot equal to `after` is never returned; a fraction before it is.
        NextCase{"DailyAtSlot", kBerlin, daily({"09:00"}), {1780297200}, 1780383600},
        NextCase{"DailyFractionBefore", kBerlin, daily({"09:00"}), {1780297199, kHalf}, 1780297200},
        NextCase{"DailyFractionAfter", kBerlin, daily({"09:00"}), {1780297200, 1}, 1780383600},
        NextCase{"DailyLaterTimeSameDay", kBerlin, daily({"18:00", "09:00"}), {1780297200}, 1780329600},
        // Spring: 02:30 does not exist on 2026-03-29 and fires at 03:00.
        NextCase{"DailyIntoSpringGap", kBerlin, daily({"02:30"}), {1774661400}, 1774746000},
        NextCase{"DailySpringGapFractionBefore", kBerlin, daily({"02:30"}), {1774745999, kHalf}, 1774746000},
        NextCase{"DailyOutOfSpringGap", kBerlin, daily({"02:30"}), {1774746000}, 1774830600},
        // Autumn: 02:30 happens twice on 2026-10-25 and fires on the first pass only.
        NextCase{"DailyIntoRepeatedHour", kBerlin, daily({"02:30"}), {1792801800}, 1792888200},
        NextCase{"DailyRepeatedHourFractionBefore", kBerlin, daily({"02:30"}), {1792888199, kHalf}, 1792888200},
        NextCase{"DailySkipsSecondPass", kBerlin, daily({"02:30"}), {1792888200}, 1792978200},
        NextCase{"NewYorkRepeatedHour", "America/New_York", daily({"01:30"}), {1793424600}, 1793511000},
        // Weekly on Monday and Friday; 2026-11-18 is a Wednesday.
        NextCase{"WeeklyMidweek", kBerlin, weekly({"09:00"}, {0, 4}), {1794999600}, 1795161600},
        NextCase{"WeeklyAtSlot", kBerlin, weekly({"09:00"}, {0, 4}), {1795161600}, 1795420800},
        NextCase{"WeeklyFractionBefore", kBerlin, weekly({"09:00"}, {0, 4}), {1795161599, kHalf}, 1795161600},
        NextCase{"WeeklyIntoSpringGap", kBerlin, weekly({"02:30"}, {6}), {1774143000}, 1774746000},
        NextCase{"WeeklyNoDays", kBerlin, weekly({"09:00"}, {}), {1794999600}, std::nullopt},
        // Interval 01:00-04:00 every 15 minutes across the spring gap, every 30 across autumn.
        NextCase{"IntervalIntoSpringGap", kBerlin, interval(15, "01:00", "04:00"), {1774745100}, 1774746000},
        NextCase{
            "IntervalSpringFractionBefore", kBerlin, interval(15, "01:00", "04:00"), {1774745999, kHalf}, 1774746000},
        NextCase{"IntervalAfterSpringGap", kBerlin, interval(15, "01:00", "04:00"), {1774746000}, 1774746900},
        NextCase{"IntervalFirstPassOfRepeat", kBerlin, interval(30, "01:00", "04:00"), {1792888200}, 1792893600},
        NextCase{"IntervalSecondPassOfRepeat", kBerlin, interval(30, "01:00", "04:00"), {1792891800}, 1792893600},
        NextCase{"IntervalAfterLastOfDay", kBerlin, interval(60, "08:00", "20:00"), {1780336800}, 1780297200 + 86400},
        // One-time reminders.
        NextCase{"OnceSecondTime", kBerlin, once("2026-06-10", {"18:00", "09:00"}), {1781074800}, 1781107200},
        NextCase{"OnceAfterLastTime", kBerlin, once("2026-06-10", {"18:00", "09:00"}), {1781107200}, std::nullopt},
        NextCase{"OnceFromMidnightOfDayBefore", kBerlin, once("2026-06-10", {"09:00"}), {1780956000}, 1781074800},
        NextCase{"OnceDatedYesterday", kBerlin, once("2026-06-09", {"09:00", "23:00"}), {1781074800}, std::nullopt},
        NextCase{"OnceWithoutDate", kBerlin, ReminderBuilder("once").at({"09:00"}), {1780297200}, std::nullopt},
        NextCase{"OnceUnreadableDate", kBerlin, once("2026-06-31", {"09:00"}), {1780297200}, std::nullopt},
        // The scan covers the day before `after` and 400 more: 399 days ahead is the last date found.
        NextCase{"Once399DaysAhead", kBerlin, once("2027-02-04", {"09:00"}), {1767265200}, 1801728000},
        NextCase{"Once400DaysAhead", kBerlin, once("2027-02-05", {"09:00"}), {1767265200}, std::nullopt},
        NextCase{"NoRule", kBerlin, ReminderBuilder("Daily").at({"09:00"}), {1780297200}, std::nullopt},
        // The end of the calendar: nothing past 9999-12-31, and no answer for instants beyond it.
        NextCase{"LastDayOfRange", "UTC", daily({"09:00"}), {253402243200}, 253402246800},
        NextCase{"PastLastSlotOfRange", "UTC", daily({"09:00"}), {253402257600}, std::nullopt},
        NextCase{"AfterOutOfRange", "UTC", daily({"09:00"}), {std::numeric_limits<int64_t>::max()}, std::nullopt}),
    [](const auto& p) { return p.param.name; });

TEST(NextOccurrence, UsesTheWorkingHoursWindowWhenTheReminderHasNone) {
  testing::ScopedTz tz(kBerlin);
  Settings settings;  // working hours on, 09:00-18:00, Monday to Friday
  Reminder r = interval(60);
  // Saturday 2026-11-21 12:00 -> Monday 2026-11-23 10:00.
  EXPECT_EQ(next_occurrence(r, settings, Instant{1795258800}), 1795424400);
  settings.workingEnabled = false;  // every day, 08:00-20:00
  EXPECT_EQ(next_occurrence(r, settings, Instant{1795258800}), 1795262400);
}

TEST(NextOccurrence, WalkingAYearVisitsEverySlotOnce) {
  // Chaining results through 2026 (UTC bounds) gives each slot of each local date once,
  // and every answer is one of the slots of its own local date. Berlin and New York
  // lose one slot where 02:15 and 02:45 fall into the spring gap together; Lord Howe's
  // half-hour gap only moves 02:15.
  const std::pair<const char*, int> zones[] = {
      {"Europe/Berlin", 3 * 365 - 1}, {"America/New_York", 3 * 365 - 1}, {"Australia/Lord_Howe", 3 * 365}};
  const int64_t start = 1767225600, end = start + 365 * 86400;
  for (const auto& [zone, expected_count] : zones) {
    testing::ScopedTz tz(zone);
    Settings settings;
    Reminder r = daily({"02:15", "02:45", "23:30"});
    auto rule = rule_from_reminder(r, settings);
    ASSERT_TRUE(rule);
    Instant at{start};
    int found = 0;
    for (;;) {
      auto next = next_occurrence(r, settings, at);
      ASSERT_TRUE(next) << zone;
      ASSERT_GT(*next, at.seconds);
      if (*next >= end) break;
      auto local = local_from_timestamp(Instant{*next});
      ASSERT_TRUE(local);
      bool listed = false;
      for (const auto& slot : day_slots(*rule, local->date)) listed = listed || slot.seconds == *next;
      ASSERT_TRUE(listed) << zone << ' ' << *next;
      at = Instant{*next};
      ++found;
    }
    EXPECT_EQ(found, expected_count) << zone;
  }
}

}  // namespace
}  // namespace ilvane
