// The day agenda: which occurrences appear, their status, and their order.

#include <gtest/gtest.h>

#include "engine/agenda.h"
#include "engine_db.h"

namespace ilvane {
namespace {

using testing::date_of;
using testing::EngineDb;
using testing::HistoryRow;
using testing::local_at;
using testing::ReminderRow;
using testing::ScopedTz;

// Only a calendar date, with no zone in it. Instants are worked out from it inside each test,
// after that test has set its zone; computing them here would tie them to the zone of the machine.
const Date kDay = date_of(2026, 11, 20);  // a Friday

// A failed read is recorded as a test failure and answered with an empty list, so the caller goes
// on to its own size check instead of reading a missing result.
std::vector<AgendaItem> agenda(EngineDb& f, const Date& d, int64_t now) {
  auto items = day_agenda(f.db(), Settings{}, d, now);
  EXPECT_TRUE(items.ok()) << (items.ok() ? "" : items.error());
  return items.ok() ? *items : std::vector<AgendaItem>{};
}

// The times are local wall-clock times on kDay, so one row serves every zone. `at` is the time the
// summary item shows and `next` the coming slot.
struct IntervalCase {
  const char* now;
  bool snoozed_row;
  const char* status;
  const char* at;
  const char* next;  // nullptr: none
};

class IntervalAgenda : public ::testing::TestWithParam<std::tuple<const char*, IntervalCase>> {};

TEST_P(IntervalAgenda, OneSummaryItemPerDay) {
  const auto& [zone, c] = GetParam();
  ScopedTz tz(zone);
  EngineDb f;
  ReminderRow r;
  r.title = "Water";
  r.recurrence = "interval";
  r.interval = 60;
  r.window_start = "08:00";
  r.window_end = "20:00";
  r.created = local_at(date_of(2026, 1, 1), "08:00");
  const int64_t id = f.add_reminder(r);
  f.add_history({.reminder = id, .scheduled = local_at(kDay, "09:00"), .status = "done"});
  f.add_history({.reminder = id, .scheduled = local_at(kDay, "10:00"), .status = "done"});
  // The snoozed slot at 11:00 is already past at each `now` in the table, so a snoozed status can
  // only come from this row and not from the clock.
  if (c.snoozed_row) f.add_history({.reminder = id, .scheduled = local_at(kDay, "11:00"), .status = "snoozed"});

  auto items = agenda(f, kDay, local_at(kDay, c.now));
  ASSERT_EQ(items.size(), 1u);
  const AgendaItem& it = items[0];
  EXPECT_EQ(it.kind, "interval");
  // The window's start is not a slot but its end is: hourly steps from 08:00 to 20:00 give 09:00,
  // 10:00 and so on up to 20:00, which is 12.
  EXPECT_EQ(it.totalCount, 12);
  EXPECT_EQ(it.doneCount, 2);
  EXPECT_EQ(it.status, c.status);
  EXPECT_EQ(it.at, local_at(kDay, c.at));
  if (c.next)
    EXPECT_EQ(it.nextAt, local_at(kDay, c.next));
  else
    EXPECT_EQ(it.nextAt, std::nullopt);
  EXPECT_EQ(it.intervalMinutes, 60);
}

// At 12:30 the item stands at the next slot, 13:00. Once no slot is left it falls back to the last
// one, 20:00, with no next time. The 20:00 row pins the boundary: a slot equal to now already
// counts as passed. A snoozed row wins over both upcoming and passed.
INSTANTIATE_TEST_SUITE_P(
    Zones, IntervalAgenda,
    ::testing::Combine(::testing::Values("Europe/Berlin", "America/New_York", "Australia/Lord_Howe"),
                       ::testing::Values(IntervalCase{"12:30", true, "snoozed", "13:00", "13:00"},
                                         IntervalCase{"12:30", false, "upcoming", "13:00", "13:00"},
                                         IntervalCase{"20:30", false, "passed", "20:00", nullptr},
                                         IntervalCase{"20:30", true, "snoozed", "20:00", nullptr},
                                         IntervalCase{"20:00", false, "passed", "20:00", nullptr})));

TEST(DayAgenda, IntervalCountsOnlySlotsSinceTheLastChangeOrRecorded) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  ReminderRow r;
  r.recurrence = "interval";
  r.interval = 60;
  r.window_start = "08:00";
  r.window_end = "20:00";
  r.created = local_at(date_of(2026, 1, 1), "08:00");
  // The change at 12:30 removes the unrecorded slots before it (09:00, 11:00 and 12:00), while
  // 10:00 survives because the history row below records it.
  r.updated = local_at(kDay, "12:30");
  const int64_t id = f.add_reminder(r);
  f.add_history({.reminder = id, .scheduled = local_at(kDay, "10:00"), .status = "done"});

  auto items = agenda(f, kDay, local_at(kDay, "12:45"));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].totalCount, 9);  // 10:00 (recorded) and 13:00 to 20:00
  EXPECT_EQ(items[0].doneCount, 1);
  EXPECT_EQ(items[0].intervalMinutes, 60);
}

TEST(DayAgenda, IntervalWithoutWindowFollowsTheWorkingHoursSetting) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  ReminderRow r;
  r.recurrence = "interval";
  r.interval = 60;
  r.created = local_at(date_of(2026, 1, 1), "08:00");
  f.add_reminder(r);
  const Date saturday = kDay.next();
  // One instant serves all four cases. It lies before the first slot of either day and long after
  // the reminder was created, so no slot is lost to the clock or to the last change.
  const int64_t now = local_at(kDay, "07:00");

  Settings working;  // 09:00 to 18:00, Monday to Friday
  Settings off;
  off.workingEnabled = false;
  struct Case {
    const Settings* settings;
    Date day;
    size_t items;
    int64_t total;
  };
  // With working hours on, hourly steps from 09:00 end at 18:00, giving 10:00 to 18:00, which is 9
  // slots, and Saturday has no item at all. With them off, both days get 12.
  for (const auto& c : {Case{&working, kDay, 1, 9}, Case{&working, saturday, 0, 0}, Case{&off, kDay, 1, 12},
                        Case{&off, saturday, 1, 12}}) {
    auto items = day_agenda(f.db(), *c.settings, c.day, now);
    ASSERT_TRUE(items.ok()) << items.error();
    ASSERT_EQ(items->size(), c.items) << format_date(c.day);
    // The Saturday case expects an empty list, on which at(0) would throw.
    if (c.items) {
      EXPECT_EQ(items->at(0).totalCount, c.total) << format_date(c.day);
    }
  }
}

TEST(DayAgenda, SingleSlotIsPassedAtItsExactSecond) {
  ScopedTz tz("America/New_York");
  EngineDb f;
  ReminderRow r;
  r.recurrence = "once";
  r.date = "2026-11-20";
  r.times = R"(["09:00"])";
  r.created = local_at(date_of(2026, 11, 1), "08:00");
  f.add_reminder(r);
  // The slot's own second is the first at which it is passed; one second earlier, checked further
  // down, it is still upcoming and is its own next time.
  const int64_t slot = local_at(kDay, "09:00");

  auto at = agenda(f, kDay, slot);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].status, "passed");
  EXPECT_EQ(at[0].nextAt, std::nullopt);
  EXPECT_EQ(at[0].kind, "single");
  EXPECT_EQ(at[0].totalCount, 1);
  EXPECT_EQ(at[0].doneCount, 0);
  EXPECT_EQ(at[0].intervalMinutes, std::nullopt);

  auto before = agenda(f, kDay, slot - 1);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].status, "upcoming");
  EXPECT_EQ(before[0].nextAt, slot);
}

TEST(DayAgenda, HidesOccurrencesFromBeforeTheLastChangeUnlessRecorded) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  ReminderRow r;
  r.times = R"(["09:00","18:00"])";
  // Created at noon, so today's 09:00 never applied and only 18:00 is shown, while the next day
  // has both times.
  r.created = local_at(kDay, "12:00");
  const int64_t id = f.add_reminder(r);

  auto today = agenda(f, kDay, local_at(kDay, "12:00"));
  ASSERT_EQ(today.size(), 1u);
  EXPECT_EQ(today[0].at, local_at(kDay, "18:00"));
  EXPECT_EQ(today[0].status, "upcoming");
  EXPECT_EQ(agenda(f, kDay.next(), local_at(kDay, "12:00")).size(), 2u);

  // Done at 18:00, then edited at 19:00: the recorded occurrence stays.
  f.add_history({.reminder = id, .scheduled = local_at(kDay, "18:00"), .status = "done"});
  // Changing the stored row directly moves only the time of the last change. At 19:00 both of
  // today's slots lie before it, and just the one with a history row remains.
  f.exec(("UPDATE reminders SET updated_at = " + std::to_string(local_at(kDay, "19:00"))).c_str());
  auto edited = agenda(f, kDay, local_at(kDay, "19:00"));
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0].at, local_at(kDay, "18:00"));
  EXPECT_EQ(edited[0].status, "done");
  EXPECT_EQ(edited[0].doneCount, 1);
}

TEST(DayAgenda, SingleStatusIsTheRowsText) {
  ScopedTz tz("Europe/Berlin");
  const std::vector<std::string> statuses = {"done", "missed", "suppressed", "dismissed", "queued", "shown", "snoozed"};
  EngineDb f;
  ReminderRow r;
  std::string times = "[";
  // Builds "01:00", "02:00" and so on, one hour for each status. The zero is put in front by hand,
  // so the list must stay below ten entries for the times to be valid.
  for (size_t i = 0; i < statuses.size(); ++i) times += (i ? ",\"0" : "\"0") + std::to_string(i + 1) + ":00\"";
  r.times = times + "]";
  r.created = local_at(date_of(2026, 1, 1), "00:00");
  const int64_t id = f.add_reminder(r);
  for (size_t i = 0; i < statuses.size(); ++i)
    f.add_history({.reminder = id,
                   .scheduled = local_at(kDay, ("0" + std::to_string(i + 1) + ":00").c_str()),
                   .status = statuses[i]});

  // At 00:30 even the first slot, 01:00, is ahead, so without its row each item would read as
  // upcoming. A status such as "done" must still win, and the next time stays the item's own time.
  auto items = agenda(f, kDay, local_at(kDay, "00:30"));  // every slot still ahead
  ASSERT_EQ(items.size(), statuses.size());
  for (size_t i = 0; i < statuses.size(); ++i) {
    SCOPED_TRACE(statuses[i]);
    EXPECT_EQ(items[i].status, statuses[i]);
    EXPECT_EQ(items[i].doneCount, statuses[i] == "done" ? 1 : 0);
    EXPECT_EQ(items[i].nextAt, items[i].at);
  }
}

TEST(DayAgenda, SortsByTimeKeepingReminderOrderForEqualTimes) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  const int64_t long_ago = local_at(date_of(2026, 1, 1), "00:00");
  ReminderRow later;
  later.title = "Later";
  later.times = R"(["18:00","09:00"])";
  // This reminder is inserted first but created 100 seconds after the other, so the tie at 09:00
  // shows that insertion order does not decide. Its times are also listed out of order, to show
  // that items are sorted across and within reminders.
  later.created = long_ago + 100;
  ReminderRow earlier;
  earlier.title = "Earlier";
  earlier.times = R"(["12:00","09:00"])";
  earlier.created = long_ago;
  ReminderRow off;
  off.title = "Off";
  off.times = R"(["09:00"])";
  // A disabled reminder stays out of the agenda even though it has a recorded occurrence on this
  // day.
  off.enabled = false;
  off.created = long_ago - 100;
  f.add_reminder(later);
  f.add_reminder(earlier);
  const int64_t off_id = f.add_reminder(off);
  f.add_history({.reminder = off_id, .scheduled = local_at(kDay, "09:00"), .status = "done"});

  auto items = agenda(f, kDay, local_at(kDay, "10:00"));
  std::vector<std::pair<std::string, int64_t>> got;
  for (const auto& i : items) got.emplace_back(i.title, i.at);
  const std::vector<std::pair<std::string, int64_t>> want = {{"Earlier", local_at(kDay, "09:00")},
                                                             {"Later", local_at(kDay, "09:00")},
                                                             {"Earlier", local_at(kDay, "12:00")},
                                                             {"Later", local_at(kDay, "18:00")}};
  EXPECT_EQ(got, want);
}

TEST(DayAgenda, WeeklyReminderAppearsOnlyOnItsDays) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  ReminderRow r;
  r.recurrence = "weekly";
  r.times = R"(["09:00"])";
  r.days = "[0,4]";  // Monday and Friday
  r.created = local_at(date_of(2026, 1, 1), "00:00");
  f.add_reminder(r);
  const int64_t now = local_at(kDay, "08:00");
  EXPECT_EQ(agenda(f, kDay, now).size(), 1u);                   // Friday
  EXPECT_TRUE(agenda(f, date_of(2026, 11, 18), now).empty());   // Wednesday
  EXPECT_EQ(agenda(f, date_of(2026, 11, 23), now).size(), 1u);  // Monday
}

TEST(DayAgenda, FindsRowsOfShortAndLongDays) {
  ScopedTz tz("Europe/Berlin");
  // In Berlin 02:30 does not exist on the first date and comes twice on the second. On the long
  // day 23:30 is 24.5 hours after midnight, so a search limited to 24 hours would miss its row.
  for (const Date d : {date_of(2026, 3, 29), date_of(2026, 10, 25)}) {
    SCOPED_TRACE(format_date(d));
    EngineDb f;
    ReminderRow r;
    r.times = R"(["00:15","02:30","23:30"])";
    r.created = local_at(date_of(2026, 1, 1), "00:00");
    const int64_t id = f.add_reminder(r);
    for (const char* t : {"00:15", "02:30", "23:30"})
      f.add_history({.reminder = id, .scheduled = local_at(d, t), .status = "done"});
    // Now is noon of the following day, so an occurrence whose row was not matched would show as
    // passed instead of done.
    auto items = agenda(f, d, local_at(d.next(), "12:00"));
    ASSERT_EQ(items.size(), 3u);
    for (const auto& i : items) EXPECT_EQ(i.status, "done");
  }
}

TEST(DayAgenda, ReadFailureReturnsTheDatabaseText) {
  EngineDb f;
  // With the table gone the history cannot be read. The agenda must fail with the database's own
  // message, which names the table, and not return a day that merely looks empty.
  f.exec("DROP TABLE reminder_history");
  auto items = day_agenda(f.db(), Settings{}, kDay, 0);
  ASSERT_FALSE(items.ok());
  EXPECT_NE(items.error().find("reminder_history"), std::string::npos) << items.error();
}

}  // namespace
}  // namespace ilvane
