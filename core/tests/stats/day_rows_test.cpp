// Statistics: the day rows, week figures, streak and done count by category.

#include <gtest/gtest.h>

#include <limits>

#include "engine/stats.h"
#include "engine_db.h"

namespace ilvane {
namespace {

using testing::date_of;
using testing::EngineDb;
using testing::local_at;
using testing::ScopedTz;

// Checks compute_stats against small databases that the tests fill themselves. Rows go in through
// add_history and add_focus, the helper below runs the calculation for a given number of days and
// a given present moment, and the tests compare the day rows, week figures, streak and category
// counts. Days are local dates, so where local_at is used the zone is set first; it turns a date
// and wall time into an instant. Most cases count back from this fixed date, which keeps results
// independent of the day they run.
const Date kToday = date_of(2026, 11, 20);

// An error is reported here together with its text, and the caller gets a default Stats, so tests
// can read the figures without unwrapping a result.
Stats stats(EngineDb& f, std::optional<int64_t> days, int64_t now) {
  auto s = compute_stats(f.db(), Settings{}, days, now);
  EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error());
  return s.ok() ? *s : Stats{};
}

// The pointer leads into s.days, so s must outlive it. A date without a row gives null.
const StatsDay* row_for(const Stats& s, const std::string& date) {
  for (const auto& d : s.days)
    if (d.date == date) return &d;
  return nullptr;
}

struct CountCase {
  std::optional<int64_t> requested;
  size_t rows;
};

class DayCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(DayCount, IsClampedAndEndsWithToday) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  const auto& c = GetParam();
  Stats s = stats(f, c.requested, local_at(kToday, "12:00"));
  ASSERT_EQ(s.days.size(), c.rows);
  EXPECT_EQ(s.days.back().date, "2026-11-20");
  // The range includes today, so the first row lies one day less than the count back: 60 rows
  // start 59 days earlier, on 2026-09-22. The count is made signed before it is negated.
  EXPECT_EQ(s.days.front().date, format_date(kToday.plus_days(-static_cast<int64_t>(c.rows - 1))));
}

// No request means 7 rows; anything else is held within 1..60, so 0 and -3 give one row and 100
// gives 60.
INSTANTIATE_TEST_SUITE_P(Requests, DayCount,
                         ::testing::Values(CountCase{std::nullopt, 7}, CountCase{0, 1}, CountCase{-3, 1},
                                           CountCase{1, 1}, CountCase{2, 2}, CountCase{60, 60}, CountCase{100, 60}));

// Rows must be sorted by local midnights, not by blocks of 86400 seconds. The first two instants
// are 87300 seconds apart, more than a usual day, and still share a date.
TEST(StatsDays, RowsBelongToTheLocalDayTheyWereDueOnAcrossClockChanges) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  // 2026-10-25 lasts 25 hours: 00:15 CEST and 23:30 CET are both on it.
  f.add_history({.scheduled = 1792880100, .status = "done"});
  f.add_history({.scheduled = 1792967400, .status = "done"});
  f.add_history({.scheduled = 1792969200, .status = "done"});  // 2026-10-26 00:00
  Stats autumn = stats(f, 7, 1793012400);
  // The row has to exist before the lines below dereference it.
  ASSERT_NE(row_for(autumn, "2026-10-25"), nullptr);
  EXPECT_EQ(row_for(autumn, "2026-10-25")->done, 2);
  EXPECT_EQ(row_for(autumn, "2026-10-26")->done, 1);
  EXPECT_EQ(row_for(autumn, "2026-10-24")->done, 0);

  // 2026-03-29 lasts 23 hours: its first and last second, and not the next midnight.
  f.add_history({.scheduled = 1774738800, .status = "missed"});
  // The day runs from 1774738800 up to but not including 1774821600, which is 82800 seconds or 23
  // hours. A day taken as 24 hours long would also claim the first hour of 2026-03-30.
  f.add_history({.scheduled = 1774821599, .status = "missed"});
  f.add_history({.scheduled = 1774821600, .status = "missed"});
  f.add_history({.scheduled = 1774738799, .status = "missed"});
  Stats spring = stats(f, 3, local_at(date_of(2026, 3, 30), "12:00"));
  ASSERT_EQ(spring.days.size(), 3u);
  EXPECT_EQ(spring.days[0].missed, 1);  // 2026-03-28
  EXPECT_EQ(spring.days[1].missed, 2);  // 2026-03-29
  EXPECT_EQ(spring.days[2].missed, 1);  // 2026-03-30
}

TEST(StatsDays, CountsStatusesSnoozesAndCompletedFocus) {
  ScopedTz tz("America/New_York");
  EngineDb f;
  const Date y = kToday.prev();
  // A history row without a reminder still counts: this is the one done row of the day.
  f.add_history({.reminder = std::nullopt, .scheduled = local_at(y, "09:00"), .status = "done", .snoozes = 2});
  f.add_history({.scheduled = local_at(y, "10:00"), .status = "dismissed", .snoozes = 1});
  f.add_history({.scheduled = local_at(y, "11:00"), .status = "missed"});
  f.add_history({.scheduled = local_at(y, "12:00"), .status = "snoozed", .snoozes = 1});
  f.add_history({.scheduled = local_at(y, "13:00"), .status = "suppressed"});
  // Focus sessions belong to the day they ended.
  f.add_focus("focus", local_at(y, "23:50"), local_at(kToday, "00:15"), 25, true);
  f.add_focus("focus", local_at(y, "08:00"), local_at(y, "08:25"), 25, true);
  f.add_focus("focus", local_at(y, "09:00"), local_at(y, "09:10"), 25, false);
  f.add_focus("short_break", local_at(y, "08:25"), local_at(y, "08:30"), 5, true);

  Stats s = stats(f, 2, local_at(kToday, "12:00"));
  ASSERT_EQ(s.days.size(), 2u);
  // Yesterday's 25 minutes come from the 08:00 session alone, as the break and the session that
  // was not completed are left out. The session begun at 23:50 ended after midnight and gives
  // today its 25 minutes.
  const StatsDay want_yesterday{"2026-11-19", 1, 1, 3, 1, 25, 1};
  const StatsDay want_today{"2026-11-20", 0, 0, 0, 0, 25, 1};
  EXPECT_EQ(s.days[0], want_yesterday);
  EXPECT_EQ(s.days[1], want_today);
  EXPECT_EQ(s.weekFocusMinutes, 50);
  EXPECT_EQ(s.weekFocusSessions, 2);
}

// Consistency is done out of done, dismissed and missed, as a rounded percentage: 2 of 3 gives 67
// and 1 of 3 gives 33. Snoozed and suppressed rows are in neither number, so with only those there
// is nothing to divide by and the result is 0.
TEST(StatsWeek, ConsistencyOverTheLastSevenRows) {
  ScopedTz tz("Europe/Berlin");
  struct Case {
    std::vector<const char*> statuses;
    int64_t consistency;
  };
  const std::vector<Case> cases = {{{"done", "done", "done", "missed"}, 75},
                                   {{"done", "done", "dismissed"}, 67},
                                   {{"done", "missed", "missed"}, 33},
                                   {{"snoozed", "suppressed"}, 0},
                                   {{}, 0}};
  for (const auto& c : cases) {
    // A new database for each case keeps the rows of earlier cases out of the percentage.
    EngineDb f;
    int day = 0;
    // Each status gets a day of its own, going back from today; at most four are used, so they all
    // fit in the default seven rows.
    for (const char* st : c.statuses)
      f.add_history({.scheduled = local_at(kToday.plus_days(-day++), "09:00"), .status = st});
    EXPECT_EQ(stats(f, std::nullopt, local_at(kToday, "20:00")).weekConsistency, c.consistency)
        << ::testing::PrintToString(c.statuses.size());
  }
}

TEST(StatsWeek, UsesOnlyTheRequestedRowsWhenFewerThanSeven) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  f.add_history({.scheduled = local_at(kToday, "09:00"), .status = "done"});
  f.add_history({.scheduled = local_at(kToday.prev(), "09:00"), .status = "missed"});
  // Seven days back is the eighth row. If it were counted when eight rows are requested, the
  // result would be 1 of 3, or 33, instead of 50.
  f.add_history({.scheduled = local_at(kToday.plus_days(-7), "09:00"), .status = "missed"});
  // The start of 0 does no harm: the session is placed by its end, and its length is the stored
  // number of minutes.
  f.add_focus("focus", 0, local_at(kToday.prev(), "10:00"), 30, true);
  EXPECT_EQ(stats(f, 1, local_at(kToday, "20:00")).weekConsistency, 100);
  EXPECT_EQ(stats(f, 1, local_at(kToday, "20:00")).weekFocusMinutes, 0);
  EXPECT_EQ(stats(f, 2, local_at(kToday, "20:00")).weekConsistency, 50);
  EXPECT_EQ(stats(f, 2, local_at(kToday, "20:00")).weekFocusMinutes, 30);
  // Eight rows asked for: the week still covers only the last seven.
  EXPECT_EQ(stats(f, 8, local_at(kToday, "20:00")).weekConsistency, 50);
}

// Sums of minutes stop at the largest 64-bit value, since signed overflow is undefined in C++. The
// two sessions today test the sum within a row, and yesterday's 10 minutes test the sum over the
// week. The number of sessions is not affected and stays exact.
TEST(StatsWeek, ImportedFocusMinutesDoNotWrap) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  f.add_focus("focus", 0, local_at(kToday, "08:00"), kMax, true);
  f.add_focus("focus", 0, local_at(kToday, "09:00"), kMax, true);
  f.add_focus("focus", 0, local_at(kToday.prev(), "09:00"), 10, true);
  Stats s = stats(f, 2, local_at(kToday, "20:00"));
  EXPECT_EQ(s.days[1].focusMinutes, kMax);
  EXPECT_EQ(s.weekFocusMinutes, kMax);
  EXPECT_EQ(s.weekFocusSessions, 3);
}

// A today without anything done does not break the streak, so {1, 2, 3} gives 3, but {2, 3} gives
// 0 because yesterday is empty as well. The count ends at the first gap: {0, 1, 3, 4} gives 2. A
// missed row beside a done one changes nothing. Only one day row is requested, so the streak must
// look further back than the rows do.
TEST(StatsStreak, CountsBackFromTodayOrYesterday) {
  ScopedTz tz("Australia/Lord_Howe");
  struct Case {
    std::vector<int> done_days_ago;
    int64_t streak;
  };
  const std::vector<Case> cases = {{{1, 2, 3}, 3}, {{0}, 1}, {{2, 3}, 0}, {{0, 1, 2}, 3}, {{0, 1, 3, 4}, 2}, {{}, 0}};
  for (const auto& c : cases) {
    EngineDb f;
    for (int d : c.done_days_ago) {
      f.add_history({.scheduled = local_at(kToday.plus_days(-d), "09:00"), .status = "done"});
      f.add_history({.scheduled = local_at(kToday.plus_days(-d), "10:00"), .status = "missed"});
    }
    // Other statuses alone never make a streak day.
    f.add_history({.scheduled = local_at(kToday.plus_days(-5), "09:00"), .status = "dismissed"});
    EXPECT_EQ(stats(f, 1, local_at(kToday, "08:00")).streakDays, c.streak)
        << "first case day: " << (c.done_days_ago.empty() ? -1 : c.done_days_ago[0]);
  }
}

// There are 401 days with something done, but the count ends at 366: today and the 365 days before
// it.
TEST(StatsStreak, StopsAfterAYearOfDays) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  for (int d = 0; d <= 400; ++d)
    f.add_history({.scheduled = local_at(kToday.plus_days(-d), "09:00"), .status = "done"});
  EXPECT_EQ(stats(f, 1, local_at(kToday, "12:00")).streakDays, 366);
}

// The window is seven whole local dates, from midnight six days ago to the end of today, so a row
// due at 23:59 counts although it is only noon. Rows added without a status count as done. Of the
// four rows in category 4, two lie outside the window and one is missed, which leaves 1. Rows
// without a category form a group of their own.
TEST(StatsByCategory, SevenLocalDaysMostDoneFirst) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  for (int i = 0; i < 3; ++i) f.add_history({.scheduled = local_at(kToday.plus_days(-i), "09:00"), .category = 9});
  f.add_history({.scheduled = local_at(kToday.plus_days(-6), "00:00")});  // no category
  f.add_history({.scheduled = local_at(kToday.plus_days(-5), "00:00")});
  f.add_history({.scheduled = local_at(kToday, "23:59"), .category = 4});                // due later today
  f.add_history({.scheduled = local_at(kToday.plus_days(-7), "23:59"), .category = 4});  // eight days ago
  f.add_history({.scheduled = local_at(kToday.next(), "00:00"), .category = 4});         // tomorrow
  f.add_history({.scheduled = local_at(kToday, "10:00"), .status = "missed", .category = 4});
  Stats s = stats(f, std::nullopt, local_at(kToday, "12:00"));
  const std::vector<CategoryDone> want = {{9, 3}, {std::nullopt, 2}, {4, 1}};
  EXPECT_EQ(s.byCategory, want);
}

// One table is removed at a time, so each of the three reads must pass its failure on instead of
// returning partial figures.
TEST(StatsErrors, AFailedReadGivesTheDatabaseText) {
  for (const char* table : {"focus_sessions", "reminder_history", "reminders"}) {
    EngineDb f;
    // The joined string is a temporary that lives until the end of this statement, long enough for
    // exec to use its characters.
    f.exec((std::string("DROP TABLE ") + table).c_str());
    auto s = compute_stats(f.db(), Settings{}, 7, 1795161600);
    ASSERT_FALSE(s.ok()) << table;
    // The table's name must appear in the error, which a general message would not contain.
    EXPECT_NE(s.error().find(table), std::string::npos) << s.error();
  }
}

}  // namespace
}  // namespace ilvane
