/*
 * Checks how fill_next_fire_times and reschedule_all choose a reminder's next firing, using a
 * database in a temporary directory. A test saves reminders, bends single columns with raw SQL,
 * runs a fill or a full reschedule at a chosen now, then reads nextFireAt back. The fixture's
 * tests run once per zone, with expected instants worked out by at() in that same zone. A fill
 * skips rows whose value is already set, so a row must have next_fire_at cleared before it can be
 * filled again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "db/database.h"
#include "db/reminder_store.h"
#include "db/settings.h"
#include "engine/reschedule.h"
#include "reminder_builder.h"
#include "test_support.h"
#include "time/local_time.h"

namespace ilvane::testing {
namespace {

// Local reading to instant in the zone under test.
int64_t at(const char* date, const char* time) { return resolve_local(*parse_date(date), *parse_hhmm(time)).seconds; }

class RescheduleTest : public ::testing::TestWithParam<const char*> {
 protected:
  // A fatal assertion here makes gtest skip the test body, so no test runs with an unopened db_.
  void SetUp() override {
    auto opened = open_database(dir_.file("ilvane.db"));
    ASSERT_TRUE(opened.ok()) << opened.error();
    db_ = std::move(*opened);
  }

  // A saved row starts with next_fire_at NULL, so filled() can follow add() directly. ASSERT
  // macros need a void function; here a failed save is recorded and gives id 0.
  int64_t add(const std::string& kind, std::optional<std::string> date, std::vector<std::string> times,
              bool enabled = true) {
    ReminderBuilder in(kind);
    in.titled("r").dated(std::move(date)).at(std::move(times)).enabled(enabled);
    if (kind == "weekly") in.on_days({0});
    auto id = db_save_reminder(db_.get(), in, 1);
    EXPECT_TRUE(id.ok()) << id.error();
    return id.ok() ? *id : 0;
  }

  // The assignment goes into the statement as written, so callers supply SQL literals with their
  // own quotes.
  void set(int64_t id, const std::string& assignment) {
    auto r = exec_batch(db_.get(), "UPDATE reminders SET " + assignment + " WHERE id = " + std::to_string(id));
    ASSERT_TRUE(r.ok()) << r.error();
  }

  // An empty result can mean a NULL column or a failed read; the expectation fails in the second
  // case, which tells them apart.
  std::optional<int64_t> next_of(int64_t id) {
    auto r = get_reminder(db_.get(), id);
    EXPECT_TRUE(r.ok() && r->has_value());
    return r.ok() && r->has_value() ? (*r)->nextFireAt : std::nullopt;
  }

  std::optional<int64_t> filled(int64_t id, int64_t now) {
    auto r = fill_next_fire_times(db_.get(), settings_, now);
    EXPECT_TRUE(r.ok()) << r.error();
    return next_of(id);
  }

  // Members are built in this order and destroyed in reverse: the zone is set before the database
  // opens, and db_ goes before the directory that holds it.
  ScopedTz tz_{GetParam()};
  TempDir dir_;
  Database db_;
  Settings settings_;
};

TEST_P(RescheduleTest, OneTimeReminderWalksThroughItsTimes) {
  const int64_t id = add("once", "2026-11-20", {"09:00", "17:00"});
  const int64_t nine = at("2026-11-20", "09:00"), five = at("2026-11-20", "17:00");
  struct Case {
    const char* name;
    std::optional<int64_t> last_fired;
    int64_t now;
    std::optional<int64_t> next;
  };
  // Without a last firing the earliest slot is returned even when now is past it, so a missed
  // 09:00 still comes due. With one, the search starts after that firing: nine gives five even
  // when asked the next day, and five leaves nothing.
  const Case cases[] = {
      {"before both, never fired", std::nullopt, at("2026-11-19", "08:00"), nine},
      {"between, never fired", std::nullopt, at("2026-11-20", "12:00"), nine},
      {"after both, never fired", std::nullopt, at("2026-11-22", "12:00"), nine},
      {"first fired", nine, at("2026-11-20", "12:00"), five},
      {"first fired, asked the next day", nine, at("2026-11-21", "12:00"), five},
      {"last fired", five, at("2026-11-20", "18:00"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set(id, "next_fire_at = NULL, last_fired_at = " + (c.last_fired ? std::to_string(*c.last_fired) : "NULL"));
    EXPECT_EQ(filled(id, c.now), c.next);
  }
}

TEST_P(RescheduleTest, RepeatingRemindersFireStrictlyAfterNow) {
  const int64_t daily = add("daily", std::nullopt, {"09:00"});
  // A slot equal to now doesn't count: 09:00 sharp gives the next day, while 08:59 still gets the
  // same day's slot.
  EXPECT_EQ(filled(daily, at("2026-11-20", "09:00")), at("2026-11-21", "09:00"));
  set(daily, "next_fire_at = NULL");
  EXPECT_EQ(filled(daily, at("2026-11-20", "08:59")), at("2026-11-20", "09:00"));

  auto water = db_save_reminder(db_.get(), interval(30, "08:00", "20:00").titled("water"), 1);
  ASSERT_TRUE(water.ok()) << water.error();
  // Steps count from 08:00, not from now, so 10:20 is followed by 10:30 rather than 10:50.
  EXPECT_EQ(filled(*water, at("2026-11-20", "10:20")), at("2026-11-20", "10:30"));
}

TEST_P(RescheduleTest, FillLeavesSetValuesAlone) {
  const int64_t id = add("daily", std::nullopt, {"09:00"});
  set(id, "next_fire_at = 5");  // long past, but set: the scheduler will find it due
  EXPECT_EQ(filled(id, at("2026-11-20", "12:00")), 5);
}

TEST_P(RescheduleTest, RescheduleAllClearsAndRefillsEveryRow) {
  const int64_t off = add("daily", std::nullopt, {"09:00"}, false);
  const int64_t daily = add("daily", std::nullopt, {"09:00"});
  const int64_t undated = add("daily", std::nullopt, {"09:00"});
  const int64_t weekly = add("weekly", std::nullopt, {"09:00"});
  set(off, "next_fire_at = 77");
  set(daily, "next_fire_at = 77");  // a slot that was due but not fired is skipped
  set(undated, "recurrence_type = 'once'");
  set(weekly, "recurrence_days = '[]'");

  const int64_t now = at("2026-11-20", "12:00");  // a Friday
  // A once rule without a date and a weekly rule without days are not errors: the call succeeds
  // and leaves those rows NULL.
  ASSERT_TRUE(reschedule_all(db_.get(), settings_, now).ok());
  EXPECT_EQ(next_of(off), std::nullopt);
  EXPECT_EQ(next_of(daily), at("2026-11-21", "09:00"));
  EXPECT_EQ(next_of(undated), std::nullopt);
  EXPECT_EQ(next_of(weekly), std::nullopt);

  // they are looked at again on every fill and pick up a repaired rule
  set(weekly, "recurrence_days = '[0]'");
  // Day 0 is Monday, and the first Monday after Friday the 20th is the 23rd.
  EXPECT_EQ(filled(weekly, now), at("2026-11-23", "09:00"));
}

TEST_P(RescheduleTest, DatesAtTheEndsOfTheCalendarAreFilledSafely) {
  const int64_t first = add("once", "1-01-01", {"09:00"});
  const int64_t last = add("once", "9999-12-31", {"09:00"});
  const int64_t now = at("2026-11-20", "12:00");
  ASSERT_TRUE(fill_next_fire_times(db_.get(), settings_, now).ok());
  EXPECT_EQ(next_of(first), std::nullopt);  // the search would start before year 1
  EXPECT_EQ(next_of(last), at("9999-12-31", "09:00"));

  // a last firing far outside the calendar falls back to searching from now
  const int64_t soon = add("once", "2026-11-21", {"09:00"});
  set(soon, "next_fire_at = NULL, last_fired_at = 9223372036854775807");
  EXPECT_EQ(filled(soon, now), at("2026-11-21", "09:00"));
}

TEST_P(RescheduleTest, AnUnreadableRowFailsTheFillBeforeAnyWrite) {
  const int64_t good = add("daily", std::nullopt, {"09:00"});
  const int64_t bad = add("daily", std::nullopt, {"09:00"});
  set(bad, "title = X'00'");  // a blob where text belongs stands in for a damaged row
  auto r = fill_next_fire_times(db_.get(), settings_, at("2026-11-20", "12:00"));
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("title"), std::string::npos) << r.error();
  // The good row was saved first, so writing row by row in id order would already have filled it.
  EXPECT_EQ(next_of(good), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Zones, RescheduleTest,
                         ::testing::Values("Europe/Berlin", "America/New_York", "Australia/Lord_Howe"),
                         [](const auto& tc) {
                           std::string n = tc.param;
                           // Parameter names in gtest allow letters, digits and underscores, so
                           // America/New_York becomes America_New_York.
                           for (char& ch : n)
                             if (ch == '/') ch = '_';
                           return n;
                         });

TEST(RescheduleFixedInstant, BerlinWinterNineIsEightUtc) {
  ScopedTz tz("Europe/Berlin");
  TempDir dir;
  auto db = open_database(dir.file("ilvane.db"));
  ASSERT_TRUE(db.ok());
  auto id = db_save_reminder(db->get(), once("2026-11-20", {"09:00"}).titled("r"), 1);
  ASSERT_TRUE(id.ok());
  // Literal instants keep this check independent of at(). Now is noon in Berlin, three hours past
  // the reminder, which has never fired and so still gets its past slot.
  ASSERT_TRUE(reschedule_all(db->get(), Settings{}, 1795161600 + 3 * 3600).ok());
  EXPECT_EQ((*get_reminder(db->get(), *id))->nextFireAt, 1795161600);  // 2026-11-20T08:00:00Z
}

}  // namespace
}  // namespace ilvane::testing
