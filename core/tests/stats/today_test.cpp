// Statistics: today's counts over every slot, the rounding and the JSON text.

#include <gtest/gtest.h>

#include "engine/stats.h"
#include "engine_db.h"

namespace ilvane {
namespace {

using testing::date_of;
using testing::EngineDb;
using testing::local_at;
using testing::ReminderRow;
using testing::ScopedTz;

// Just a calendar day, so it can be built before a test picks its zone. local_at combines it with
// a time of day, and that result depends on the zone, so each test creates its ScopedTz before the
// first local_at call.
const Date kToday = date_of(2026, 11, 20);

// Gathers the four figures for one day so that a single EXPECT_EQ compares them together and a
// mismatch shows the whole set.
struct Today {
  int64_t total, done, pending, percent;
  bool operator==(const Today&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it a
// mismatch would be printed as raw bytes.
void PrintTo(const Today& t, std::ostream* os) {
  *os << "{total " << t.total << ", done " << t.done << ", pending " << t.pending << ", percent " << t.percent << "}";
}

// Runs the whole of compute_stats with default settings and keeps just today's figures. On an
// error it records a test failure and returns zeros, because s must not be dereferenced then; a
// caller that expects zeros still fails through the EXPECT_TRUE.
Today today(EngineDb& f, const char* now) {
  auto s = compute_stats(f.db(), Settings{}, 1, local_at(kToday, now));
  EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error());
  if (!s.ok()) return {};
  return {s->todayTotal, s->todayDone, s->todayPending, s->todayPercent};
}

int64_t daily(EngineDb& f, const char* times, int64_t created, bool enabled = true) {
  ReminderRow r;
  r.times = times;
  r.created = created;
  r.enabled = enabled;
  return f.add_reminder(r);
}

class TodayCounts : public ::testing::TestWithParam<const char*> {};

TEST_P(TodayCounts, DoneAndStillToCome) {
  ScopedTz tz(GetParam());
  EngineDb f;
  const int64_t id = daily(f, R"(["09:00","18:00"])", local_at(date_of(2026, 1, 1), "00:00"));
  // The 09:00 row counts as one done in spite of its two snoozes, and 18:00 is still ahead at
  // noon: 1 of 2 gives 50 percent.
  f.add_history({.reminder = id, .scheduled = local_at(kToday, "09:00"), .status = "done", .snoozes = 2});
  EXPECT_EQ(today(f, "12:00"), (Today{2, 1, 1, 50}));
}

TEST_P(TodayCounts, PassedUnrecordedSlotsDoNotCount) {
  ScopedTz tz(GetParam());
  EngineDb f;
  // Created at 10:00, after its own 09:00 slot. At noon that slot has passed and has no row, so it
  // adds nothing, not even to the total.
  daily(f, R"(["09:00"])", local_at(kToday, "10:00"));
  EXPECT_EQ(today(f, "12:00"), (Today{0, 0, 0, 0}));
  // Counted while still ahead, even though created after it would have been hidden.
  EXPECT_EQ(today(f, "08:00"), (Today{1, 0, 1, 0}));
}

// Runs each TEST_P above once per zone with the same expected counts. Lord Howe shifts its clocks
// by half an hour for daylight saving, so whole-hour assumptions would show up here.
INSTANTIATE_TEST_SUITE_P(Zones, TodayCounts,
                         ::testing::Values("Europe/Berlin", "America/New_York", "Australia/Lord_Howe"));

TEST(TodayCountsByStatus, EachRowStatusCountsItsOwnWay) {
  ScopedTz tz("Europe/Berlin");
  struct Case {
    const char* status;
    Today want;
  };
  // done fills both total and done; shown, queued and snoozed remain pending; dismissed and missed
  // add to the total alone; suppressed removes the slot altogether. A status outside the known set
  // counts like missed.
  const std::vector<Case> cases = {{"done", {1, 1, 0, 100}},     {"shown", {1, 0, 1, 0}},     {"queued", {1, 0, 1, 0}},
                                   {"snoozed", {1, 0, 1, 0}},    {"dismissed", {1, 0, 0, 0}}, {"missed", {1, 0, 0, 0}},
                                   {"suppressed", {0, 0, 0, 0}}, {"odd", {1, 0, 0, 0}}};
  for (const auto& c : cases) {
    // A fresh database per case keeps the row of one status from adding to the counts of the next.
    EngineDb f;
    const int64_t id = daily(f, R"(["09:00"])", local_at(date_of(2026, 1, 1), "00:00"));
    // The row decides even for a slot still ahead of now.
    f.add_history({.reminder = id, .scheduled = local_at(kToday, "09:00"), .status = c.status});
    EXPECT_EQ(today(f, "08:00"), c.want) << c.status;
  }
}

TEST(TodayCountsByStatus, DeletedRemindersDoneRowsCountDisabledOnesDoNot) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  // The reminder is switched off, so neither its done row at 09:00 nor its slot at 10:00 reaches
  // the totals.
  const int64_t off = daily(f, R"(["09:00","10:00"])", local_at(date_of(2026, 1, 1), "00:00"), false);
  f.add_history({.reminder = off, .scheduled = local_at(kToday, "09:00"), .status = "done"});
  // A row without a reminder is what a deleted reminder leaves behind. Its done row counts, the
  // missed one at 07:30 does not, and yesterday's done row lies outside the day.
  f.add_history({.reminder = std::nullopt, .scheduled = local_at(kToday, "07:00"), .status = "done"});
  f.add_history({.reminder = std::nullopt, .scheduled = local_at(kToday, "07:30"), .status = "missed"});
  f.add_history({.reminder = std::nullopt, .scheduled = local_at(kToday.prev(), "07:00"), .status = "done"});
  const int64_t on = daily(f, R"(["11:00","15:00","16:00"])", local_at(date_of(2026, 1, 1), "00:00"));
  f.add_history({.reminder = on, .scheduled = local_at(kToday, "11:00"), .status = "missed"});
  // 07:00 deleted-done, 11:00 missed, 15:00 and 16:00 ahead: 1 of 4.
  EXPECT_EQ(today(f, "12:00"), (Today{4, 1, 2, 25}));
}

TEST(Rounding, HalfUpAndZeroForNothing) {
  struct Case {
    int64_t count, whole, want;
  };
  // 1 of 8 is 12.5 and rounds up to 13; 1 of 200 is exactly 0.5 and gives 1, while 1 of 201 falls
  // just short and gives 0. A whole of zero or less yields 0 instead of dividing.
  for (const auto& c : std::vector<Case>{{1, 8, 13},
                                         {1, 3, 33},
                                         {2, 3, 67},
                                         {1, 2, 50},
                                         {3, 4, 75},
                                         {0, 5, 0},
                                         {5, 5, 100},
                                         {0, 0, 0},
                                         {3, -1, 0},
                                         {1, 200, 1},
                                         {1, 201, 0}})
    EXPECT_EQ(rounded_percent(c.count, c.whole), c.want) << c.count << "/" << c.whole;
}

TEST(Rounding, TodayPercentOfEight) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  // 09:00 comes last in the list although it is the earliest slot, so the result must not depend
  // on the stored order. One done of eight is 12.5, shown as 13.
  const int64_t id = daily(f, R"(["13:00","14:00","15:00","16:00","17:00","18:00","19:00","09:00"])",
                           local_at(date_of(2026, 1, 1), "00:00"));
  f.add_history({.reminder = id, .scheduled = local_at(kToday, "09:00"), .status = "done"});
  EXPECT_EQ(today(f, "12:00"), (Today{8, 1, 7, 13}));
}

TEST(StatsJson, EveryKeyInOrder) {
  Stats s;
  // The values are positional and mostly distinct, so two swapped fields would change the expected
  // text: 1 done, 2 dismissed, 3 snoozed, 4 missed, then 25 focus minutes and 1 session.
  s.days = {StatsDay{"2026-11-19", 1, 2, 3, 4, 25, 1}, StatsDay{"2026-11-20", 0, 0, 0, 0, 0, 0}};
  s.todayTotal = 3;
  s.todayDone = 1;
  s.todayPending = 2;
  s.todayPercent = 33;
  s.weekConsistency = 14;
  s.streakDays = 1;
  s.weekFocusMinutes = 25;
  s.weekFocusSessions = 1;
  s.byCategory = {{7, 2}, {std::nullopt, 1}};
  // Compares the complete text, which fixes key order and the absence of spaces as well as the
  // values. A missing category must appear as null, not be left out.
  EXPECT_EQ(write_stats_json(s),
            R"({"days":[{"date":"2026-11-19","done":1,"dismissed":2,"snoozed":3,"missed":4,"focusMinutes":25,)"
            R"("focusSessions":1},{"date":"2026-11-20","done":0,"dismissed":0,"snoozed":0,"missed":0,)"
            R"("focusMinutes":0,"focusSessions":0}],"todayTotal":3,"todayDone":1,"todayPending":2,)"
            R"("todayPercent":33,"weekConsistency":14,"streakDays":1,"weekFocusMinutes":25,)"
            R"("weekFocusSessions":1,"byCategory":[{"categoryId":7,"done":2},{"categoryId":null,"done":1}]})");
  // With nothing to report the keys stay, with empty arrays and zeros, so a reader need not handle
  // absent keys.
  EXPECT_EQ(write_stats_json(Stats{}),
            R"({"days":[],"todayTotal":0,"todayDone":0,"todayPending":0,"todayPercent":0,)"
            R"("weekConsistency":0,"streakDays":0,"weekFocusMinutes":0,"weekFocusSessions":0,"byCategory":[]})");
}

}  // namespace
}  // namespace ilvane
