// The journey: first day, milestone letter, lifetime done figures, favourite and focus.

#include <gtest/gtest.h>

#include <limits>

#include "engine/agenda.h"
#include "engine/journey.h"
#include "engine_db.h"
#include "time/zone.h"

namespace ilvane {
namespace {

using testing::date_of;
using testing::EngineDb;
using testing::local_at;
using testing::ScopedTz;

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
const Date kToday = date_of(2026, 11, 20);

Journey journey(EngineDb& f, int64_t now, int64_t last_letter = 0) {
  Settings s;
  s.lastLetter = last_letter;
  auto j = compute_journey(f.db(), s, now);
  EXPECT_TRUE(j.ok()) << (j.ok() ? "" : j.error());
  return j.ok() ? *j : Journey{};
}

TEST(Journey, FreshInstallJson) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  const int64_t now = local_at(kToday, "09:30");
  f.add_category(now);
  EXPECT_EQ(write_journey_json(journey(f, now)),
            R"({"firstDay":"2026-11-20","daysTogether":0,"letter":null,"remindersDone":0,"daysShowedUp":0,)"
            R"("bestStreak":0,"focusMinutes":0,"focusSessions":0,"topReminder":null,"topReminderCount":0})");
}

TEST(Journey, JsonWithEveryValuePresent) {
  Journey j{"2025-01-02", 687, 365, 40, 12, 5, 125, 5, "Drink \"water\"", 17};
  EXPECT_EQ(write_journey_json(j),
            R"({"firstDay":"2025-01-02","daysTogether":687,"letter":365,"remindersDone":40,"daysShowedUp":12,)"
            R"("bestStreak":5,"focusMinutes":125,"focusSessions":5,"topReminder":"Drink \"water\"",)"
            R"("topReminderCount":17})");
}

struct LetterCase {
  int days_ago;
  int64_t last_letter;
  std::optional<int64_t> letter;
};

class Letter : public ::testing::TestWithParam<LetterCase> {};

TEST_P(Letter, DueOnlyAboveTheLastOneShown) {
  const auto& c = GetParam();
  ScopedTz tz("America/New_York");
  EngineDb f;
  f.add_category(local_at(kToday.plus_days(-c.days_ago), "23:00"));
  f.add_reminder({.created = local_at(kToday, "01:00")});
  Journey j = journey(f, local_at(kToday, "08:00"), c.last_letter);
  EXPECT_EQ(j.daysTogether, c.days_ago);
  EXPECT_EQ(j.firstDay, format_date(kToday.plus_days(-c.days_ago)));
  EXPECT_EQ(j.letter, c.letter);
  EXPECT_EQ(due_milestone(c.days_ago) > c.last_letter ? due_milestone(c.days_ago) : std::nullopt, c.letter);
}

INSTANTIATE_TEST_SUITE_P(Milestones, Letter,
                         ::testing::Values(LetterCase{0, 0, std::nullopt}, LetterCase{1, 0, 1},
                                           LetterCase{2, 1, std::nullopt}, LetterCase{3, 1, 3},
                                           LetterCase{3, 3, std::nullopt}, LetterCase{10, 0, 7}, LetterCase{14, 7, 14},
                                           LetterCase{364, 100, 180}, LetterCase{364, 180, std::nullopt},
                                           LetterCase{365, 180, 365}, LetterCase{400, 0, 365}, LetterCase{729, 0, 365},
                                           LetterCase{729, 365, std::nullopt}, LetterCase{730, 0, 730},
                                           LetterCase{730, 365, 730}, LetterCase{1095, 730, 1095}));

TEST(Journey, FirstUseLaterThanNowOrOutOfRangeIsToday) {
  ScopedTz tz("Europe/Berlin");
  const int64_t now = local_at(kToday, "08:00");
  for (int64_t first : {now + 5 * 86400, kMin}) {
    EngineDb f;
    f.add_category(first);
    Journey j = journey(f, now);
    EXPECT_EQ(j.firstDay, "2026-11-20") << first;
    EXPECT_EQ(j.daysTogether, 0);
  }
  EngineDb empty;
  EXPECT_EQ(journey(empty, now).firstDay, "2026-11-20");
}

TEST(Journey, DaysFollowTheAnswerAndStreakRunsOverConsecutiveDates) {
  ScopedTz tz("Australia/Lord_Howe");
  EngineDb f;
  const int64_t now = local_at(kToday, "12:00");
  const auto nov = [](int d, const char* t) { return local_at(date_of(2026, 11, d), t); };
  // Answered on the 1st, 2nd (twice), 3rd and 5th; due dates differ on purpose.
  f.add_history({.scheduled = nov(1, "09:00"), .acted = nov(1, "09:05")});
  f.add_history({.scheduled = nov(1, "23:50"), .acted = nov(2, "00:10")});
  f.add_history({.scheduled = nov(2, "18:00"), .acted = nov(2, "18:01")});
  f.add_history({.scheduled = nov(3, "09:00"), .acted = nov(3, "09:00")});
  f.add_history({.scheduled = nov(5, "09:00"), .acted = nov(5, "10:00")});
  // Not counted: other statuses, and done rows due after now (the clock was set back).
  f.add_history({.scheduled = nov(4, "09:00"), .status = "missed", .acted = nov(4, "09:30")});
  f.add_history({.scheduled = now + 1, .acted = now - 10});
  Journey j = journey(f, now);
  EXPECT_EQ(j.remindersDone, 5);
  EXPECT_EQ(j.daysShowedUp, 4);
  EXPECT_EQ(j.bestStreak, 3);

  // A done row never answered counts on its due date, closing the gap on the 4th.
  f.add_history({.scheduled = nov(4, "20:00")});
  // One answered at an instant beyond the calendar counts as done but has no date.
  f.add_history({.scheduled = nov(8, "20:00"), .acted = kMax});
  j = journey(f, now);
  EXPECT_EQ(j.remindersDone, 7);
  EXPECT_EQ(j.daysShowedUp, 5);
  EXPECT_EQ(j.bestStreak, 5);
}

// A zone whose clocks go back from 00:15 to 23:15 at 17:45 UTC: within that one UTC hour
// answers read the 24th, then the 25th, then the 24th again.
TEST(Journey, DaysOfAnswersAroundAClockChangeInsideOneHour) {
  ScopedTz tz("AAA-5:30BBB,M3.5.0/2,M10.5.0/0:15");
  EngineDb f;
  const int64_t change = 1792863900;  // 2026-10-24 17:45 UTC
  for (int64_t acted : {change - 35 * 60, change - 5 * 60, change + 10 * 60})
    f.add_history({.scheduled = change - 3600, .acted = acted});
  Journey j = journey(f, local_at(kToday, "12:00"));
  EXPECT_EQ(j.daysShowedUp, 2);
  EXPECT_EQ(j.bestStreak, 2);
}

// With the index of answers the journey seeks from one answered day to the next; a
// large history lacks that index for a while after the start and reads every row
// instead. Both give the same figures, on the days clocks change (Santiago's at
// midnight), for answers exactly at local midnight, around the calendar's ends and
// for the rows of a deleted reminder.
TEST(Journey, SeekingAnsweredDaysMatchesReadingEveryRow) {
  for (const char* zone : {"Europe/Berlin", "America/Santiago", "Australia/Lord_Howe"}) {
    SCOPED_TRACE(zone);
    ScopedTz tz(zone);
    EngineDb f;
    const int64_t now = local_at(kToday, "12:00");
    f.add_category(local_at(date_of(2026, 1, 1), "08:00"));
    const int64_t reminder = f.add_reminder({.title = "Water", .created = local_at(date_of(2026, 1, 1), "08:00")});
    std::vector<Date> changes;  // the dates whose offset changes, in this zone
    for (Date d = date_of(2026, 1, 2); d < kToday; d = d.next())
      if (zone::offset_at(day_start(d)) != zone::offset_at(day_start(d.next()))) changes.push_back(d);
    ASSERT_EQ(changes.size(), 2u);
    int64_t due = local_at(date_of(2026, 1, 5), "09:00");
    auto done = [&](std::optional<int64_t> acted, const char* title = "Water", std::optional<int64_t> id = {}) {
      f.add_history({.reminder = id, .scheduled = due++, .acted = acted, .title = title});
    };
    for (const Date& d : changes) {
      for (Date near : {d.prev(), d}) {
        const int64_t start = day_start(near), end = day_start(near.next());
        for (int64_t at : {start, start + 1, end - 1, start + (end - start) / 2}) done(at, "Water", reminder);
        // Every minute of the day's first and last hours, where the clocks change.
        for (int64_t at = start; at < start + 3600; at += 60) done(at, "Stretch");
        for (int64_t at = end - 3600; at < end; at += 60) done(at, "Stretch");
      }
      // The next date answered only in its first hour, right after the change.
      for (int64_t at = day_start(d.next()); at < day_start(d.next()) + 3600; at += 60) done(at, "Stretch");
    }
    // Days on their own and a run of them, answered at midnight exactly.
    for (int k = 0; k < 9; ++k) done(day_start(date_of(2026, 6, 10 + k + (k > 4 ? 3 : 0))), "Walk");
    due = local_at(date_of(2026, 2, 1), "09:00");
    done(std::nullopt, "Gone");  // a deleted reminder's row, never answered: its due date
    done(-100, "Gone");          // answered before 1970
    done(std::numeric_limits<int64_t>::min(), "Gone");
    done(std::numeric_limits<int64_t>::max(), "Gone");
    done(day_start(date_of(kMaxYear, 12, 31)) + 86399, "Gone");
    f.add_history({.scheduled = -5, .acted = now - 100, .title = "Early"});       // due before 1970: not counted
    f.add_history({.scheduled = now + 60, .acted = now - 60, .title = "Later"});  // due after now
    f.add_history({.scheduled = due++, .status = "missed", .acted = now - 30, .title = "Missed"});

    const Journey seeking = journey(f, now);
    f.exec("DROP INDEX idx_history_answered");
    const Journey reading = journey(f, now);
    EXPECT_EQ(write_journey_json(seeking), write_journey_json(reading));
    EXPECT_EQ(seeking.remindersDone, 2 * (2 * (4 + 2 * 60) + 60) + 9 + 5);
    EXPECT_EQ(seeking.topReminder, "Stretch");
    EXPECT_EQ(seeking.bestStreak, 5);
    EXPECT_GE(seeking.daysShowedUp, 2 * 3 + 9 + 2);
  }
}

TEST(Journey, HistoryLocalDate) {
  ScopedTz tz("Europe/Berlin");
  HistoryEntry h;
  h.scheduledAt = 1792967400;  // 2026-10-25 23:30 CET
  EXPECT_EQ(history_local_date(h), date_of(2026, 10, 25));
  h.actedAt = 1792969200;  // 2026-10-26 00:00 CET
  EXPECT_EQ(history_local_date(h), date_of(2026, 10, 26));
  h.actedAt = kMax;
  EXPECT_EQ(history_local_date(h), std::nullopt);
}

TEST(Journey, FavouriteTitleBreaksTiesByBytes) {
  ScopedTz tz("Europe/Berlin");
  struct Case {
    std::vector<std::pair<std::string, int>> done;
    std::optional<std::string> top;
    int64_t count;
  };
  const std::vector<Case> cases = {{{{"Stretch", 5}, {"Drink", 5}, {"Walk", 2}}, "Drink", 5},
                                   {{{"water", 2}, {"Water", 2}}, "Water", 2},
                                   {{{"Aaa", 2}, {"Zzz", 3}}, "Zzz", 3},
                                   {{{"Éclair", 1}, {"Zebra", 1}}, "Zebra", 1},
                                   {{}, std::nullopt, 0}};
  for (const auto& c : cases) {
    EngineDb f;
    int64_t t = local_at(kToday, "00:00");
    for (const auto& [title, n] : c.done)
      for (int i = 0; i < n; ++i) f.add_history({.scheduled = t++, .title = title});
    f.add_history({.scheduled = t++, .status = "dismissed", .title = "Walk"});
    f.add_history({.scheduled = t++, .status = "dismissed", .title = "Walk"});
    f.add_history({.scheduled = t++, .status = "dismissed", .title = "Walk"});
    f.add_history({.scheduled = t++, .status = "dismissed", .title = "Walk"});
    f.add_history({.scheduled = t++, .status = "dismissed", .title = "Walk"});
    f.add_history({.scheduled = t++, .status = "dismissed", .title = "Walk"});
    Journey j = journey(f, local_at(kToday, "12:00"));
    EXPECT_EQ(j.topReminder, c.top);
    EXPECT_EQ(j.topReminderCount, c.count);
  }
}

TEST(Journey, FocusMinutesAreMeasuredWholeMinutesOfCompletedFocus) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  const int64_t now = local_at(kToday, "12:00");
  f.add_focus("focus", local_at(kToday, "10:00"), local_at(kToday, "10:24", 59), 25, true);  // 24
  f.add_focus("focus", local_at(kToday, "09:00"), local_at(kToday, "09:10", 30), 25, true);  // 10
  f.add_focus("focus", local_at(kToday, "09:30"), local_at(kToday, "09:20"), 25, true);      // reversed: 0
  f.add_focus("focus", local_at(kToday, "08:00"), local_at(kToday, "08:25"), 25, false);
  f.add_focus("short_break", local_at(kToday, "10:25"), local_at(kToday, "10:30"), 5, true);
  f.add_focus("long_break", local_at(kToday, "10:30"), local_at(kToday, "10:45"), 15, true);
  f.add_focus("focus", now - 60, now + 1, 25, true);  // ended after now
  Journey j = journey(f, now);
  EXPECT_EQ(j.focusSessions, 3);
  EXPECT_EQ(j.focusMinutes, 34);
}

TEST(Journey, ImportedExtremeSessionsDoNotWrap) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  const int64_t now = local_at(kToday, "12:00");
  const auto minutes_since_min = [](int64_t end) {
    return static_cast<int64_t>((static_cast<uint64_t>(end) - static_cast<uint64_t>(kMin)) / 60);
  };
  f.add_focus("focus", kMin, now - 10, 25, true);
  f.add_focus("focus", kMin, now - 5, 25, true);
  Journey j = journey(f, now);
  EXPECT_EQ(j.focusSessions, 2);
  EXPECT_EQ(j.focusMinutes, minutes_since_min(now - 10) + minutes_since_min(now - 5));
  // Enough of them to pass the largest count stops there.
  for (int i = 0; i < 70; ++i) f.add_focus("focus", kMin, now - 100 - i, 25, true);
  j = journey(f, now);
  EXPECT_EQ(j.focusSessions, 72);
  EXPECT_EQ(j.focusMinutes, kMax);
}

TEST(Journey, AFailedReadGivesTheDatabaseText) {
  for (const char* table : {"focus_sessions", "reminder_history", "categories"}) {
    EngineDb f;
    f.exec("PRAGMA foreign_keys=OFF");
    f.exec((std::string("DROP TABLE ") + table).c_str());
    auto j = compute_journey(f.db(), Settings{}, 1795161600);
    ASSERT_FALSE(j.ok()) << table;
    EXPECT_NE(j.error().find(table), std::string::npos) << j.error();
  }
}

}  // namespace
}  // namespace ilvane
