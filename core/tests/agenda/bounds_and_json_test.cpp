// Local-day boundaries, the range step and the agenda's JSON text.

#include <gtest/gtest.h>

#include "engine/agenda.h"
#include "engine_db.h"

namespace ilvane {
namespace {

using testing::date_of;
using testing::EngineDb;
using testing::local_at;
using testing::ReminderRow;
using testing::ScopedTz;

// One local date with the instants, in Unix seconds, at which it begins and ends. The end is the
// next local midnight, so the difference is the day's real length: 1774821600 - 1774738800 = 82800
// s, which is 23 h.
struct BoundsCase {
  const char* zone;
  const char* date;
  int64_t start;
  int64_t end;
};

class DayBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(DayBoundsTest, SpansLocalMidnightToLocalMidnight) {
  const auto& c = GetParam();
  // day_bounds is given only a date, so the zone has to be in place before the call and stay until
  // the checks are done.
  ScopedTz tz(c.zone);
  const DayBounds b = day_bounds(*parse_date(c.date));
  EXPECT_EQ(b.start, c.start);
  EXPECT_EQ(b.end, c.end);
}

// Lord Howe shifts its clocks by half an hour, so its rows catch arithmetic that assumes
// whole-hour changes: 1791118800 - 1791034200 = 84600 s, or 23.5 h.
INSTANTIATE_TEST_SUITE_P(
    ChangeDays, DayBoundsTest,
    ::testing::Values(BoundsCase{"Europe/Berlin", "2026-03-29", 1774738800, 1774821600},        // 23 h
                      BoundsCase{"Europe/Berlin", "2026-10-25", 1792879200, 1792969200},        // 25 h
                      BoundsCase{"Europe/Berlin", "2026-11-20", 1795129200, 1795215600},        // 24 h
                      BoundsCase{"America/New_York", "2026-03-08", 1772946000, 1773028800},     // 23 h
                      BoundsCase{"America/New_York", "2026-11-01", 1793505600, 1793595600},     // 25 h
                      BoundsCase{"Australia/Lord_Howe", "2026-10-04", 1791034200, 1791118800},  // 23.5 h
                      BoundsCase{"Australia/Lord_Howe", "2026-04-05", 1775307600, 1775395800}   // 24.5 h
                      ));

TEST(AgendaRange, StepsByCalendarDaysAcrossMonthAndYearEnds) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  ReminderRow r;
  r.times = R"(["09:00"])";
  r.created = local_at(date_of(2026, 1, 1), "00:00");
  f.add_reminder(r);
  const Date start = date_of(2026, 12, 30);
  // Noon on the first day puts that day's 09:00 behind now and the next day's 09:00 ahead of it,
  // which is what the two status checks at the end rely on.
  const int64_t now = local_at(start, "12:00");

  auto days = agenda_days(f.db(), Settings{}, start, 3, now);
  ASSERT_TRUE(days.ok()) << days.error();
  auto formatted = format_agenda_days(std::move(*days));
  ASSERT_EQ(formatted.size(), 3u);
  EXPECT_EQ(formatted[0].date, "2026-12-30");
  EXPECT_EQ(formatted[1].date, "2026-12-31");
  EXPECT_EQ(formatted[2].date, "2027-01-01");
  EXPECT_EQ(formatted[2].items.at(0).at, local_at(date_of(2027, 1, 1), "09:00"));
  EXPECT_EQ(formatted[0].items.at(0).status, "passed");
  EXPECT_EQ(formatted[1].items.at(0).status, "upcoming");
}

TEST(AgendaRange, StepAcrossTheSpringChangeLandsOnMidnightDates) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  // The range crosses 29 March, which has only 23 hours in Berlin. No reminder is added, so this
  // also shows that days without items still get their entry.
  auto days = agenda_days(f.db(), Settings{}, date_of(2026, 3, 28), 3, 0);
  ASSERT_TRUE(days.ok()) << days.error();
  ASSERT_EQ(days->size(), 3u);
  EXPECT_EQ(days->at(2).first, date_of(2026, 3, 30));
}

TEST(AgendaRange, RunsPastTheLastCalendarYearWithoutFailing) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  ReminderRow r;
  r.times = R"(["09:00"])";
  r.created = 0;
  f.add_reminder(r);
  // The second day lies past the year 9999, beyond what a four-digit year can write. The checks
  // therefore use the dates and their bounds and never format them.
  auto days = agenda_days(f.db(), Settings{}, date_of(9999, 12, 31), 2, 0);
  ASSERT_TRUE(days.ok()) << days.error();
  ASSERT_EQ(days->size(), 2u);
  for (const auto& [date, items] : *days) {
    EXPECT_EQ(items.size(), 1u);
    const DayBounds b = day_bounds(date);
    EXPECT_LT(b.start, b.end);
  }
}

// The range writes its items straight from its own compact form; that text must be the
// writers' text for the same days, escapes, nulls and rows' own statuses included.
TEST(AgendaRange, WritesTheSameTextAsTheWritersForItsDays) {
  ScopedTz tz("Europe/Berlin");
  EngineDb f;
  const Date start = date_of(2026, 10, 24);  // the clocks go back on the 25th
  ReminderRow tea;
  // The quote and the line break need escaping, while the two-byte letter is text outside ASCII;
  // both routes to JSON have to treat all three alike.
  tea.title = "Tea \"break\"\n\u00e9";
  // On the 25th the clocks go back from 03:00 to 02:00, so 02:30 comes twice that day and both
  // routes must settle on the same instant.
  tea.times = R"(["02:30","09:00"])";
  tea.gradient = "ocean";
  tea.created = local_at(start.plus_days(-3), "08:00");
  const int64_t tea_id = f.add_reminder(tea);
  ReminderRow water;
  water.title = "Water";
  water.recurrence = "interval";
  // Steps of 90 minutes from 07:00 reach 08:30 and 10:00, so the two history rows added below fall
  // on real slots.
  water.interval = 90;
  water.window_start = "07:00";
  water.window_end = "13:00";
  f.add_category(0);
  water.category = 1;
  water.icon = "droplet";
  water.created = tea.created;
  const int64_t water_id = f.add_reminder(water);
  // A status outside the usual words, with quotes in it, shows that a row's own text is carried
  // through and escaped, not mapped to a fixed list.
  f.add_history({tea_id, local_at(start, "09:00"), "some \"odd\" status"});
  f.add_history({water_id, local_at(start, "08:30"), "done"});
  f.add_history({water_id, local_at(start, "10:00"), "snoozed"});
  // Now lies on the second of the three days, so the compared text covers a day gone by, one under
  // way and one still to come.
  const int64_t now = local_at(start.next(), "09:45");

  auto range = AgendaRange::compute(f.db(), Settings{}, start, 3, now);
  ASSERT_TRUE(range.ok()) << range.error();
  const auto days = range->days();
  ASSERT_EQ(days.size(), 3u);
  // Two tea times and one summary item for the whole water interval make three. The check also
  // keeps the text comparisons below from passing on empty days.
  EXPECT_EQ(days[0].second.size(), 3u);
  EXPECT_EQ(range->days_json(), write_agenda_days_json(format_agenda_days(days)));
  EXPECT_EQ(range->first_day_json(), write_agenda_items_json(days[0].second));
}

TEST(AgendaJson, WritesEveryKeyInOrderWithNulls) {
  // The members left unset here, such as categoryId and icon, must appear as null and not be
  // dropped; doneCount is left at its default and is expected as 0.
  AgendaItem single;
  single.reminderId = 3;
  single.title = "Tea \"break\"";
  single.kind = "single";
  single.at = 1795161600;
  single.status = "upcoming";
  single.totalCount = 1;
  single.nextAt = 1795161600;
  AgendaItem interval;
  interval.reminderId = 4;
  interval.title = "Water";
  interval.categoryId = 2;
  interval.gradientId = "ocean";
  interval.kind = "interval";
  interval.at = 1795165200;
  interval.status = "snoozed";
  interval.doneCount = 2;
  interval.totalCount = 12;
  interval.intervalMinutes = 60;
  interval.icon = "droplet";

  // The expected text fixes the key order as well as the values, so reordering or renaming a
  // member of the item changes this string. It is reused below as the inner list of a day.
  const std::string items =
      R"([{"reminderId":3,"title":"Tea \"break\"","categoryId":null,"gradientId":null,"kind":"single",)"
      R"("at":1795161600,"status":"upcoming","doneCount":0,"totalCount":1,"intervalMinutes":null,)"
      R"("nextAt":1795161600,"icon":null},)"
      R"({"reminderId":4,"title":"Water","categoryId":2,"gradientId":"ocean","kind":"interval",)"
      R"("at":1795165200,"status":"snoozed","doneCount":2,"totalCount":12,"intervalMinutes":60,)"
      R"("nextAt":null,"icon":"droplet"}])";
  EXPECT_EQ(write_agenda_items_json({single, interval}), items);
  EXPECT_EQ(write_agenda_items_json({}), "[]");
  EXPECT_EQ(write_agenda_days_json({AgendaDay{"2026-11-20", {single, interval}}, AgendaDay{"2026-11-21", {}}}),
            R"([{"date":"2026-11-20","items":)" + items + R"(},{"date":"2026-11-21","items":[]}])");
}

}  // namespace
}  // namespace ilvane
