// Agenda, history, statistics and journey commands through the driver.

#include <sqlite3.h>

#include "db/database.h"
#include "fixture.h"
#include "test_sql.h"

namespace ilvane::testing {
namespace {

// Checks the commands that only read: agenda, recent history, statistics and journey. The agenda
// tests compare lists of dates, which this helper extracts in reply order. The history tests need
// rows with chosen times and statuses, so they stop the driver, insert the rows through SQLite and
// start it again on the same folder. The expected values all rest on the fixture's noon start.
std::vector<std::string> dates_of(const nlohmann::json& days) {
  std::vector<std::string> out;
  for (const auto& d : days) out.push_back(d.at("date"));
  return out;
}

TEST_F(DriverTest, AgendaRangeClampsItsDayCountAndRunsOnAcrossMonthsAndYears) {
  auto three = ok("agenda_range", {{"start", "2026-11-20"}, {"days", 3}});
  EXPECT_EQ(dates_of(three), (std::vector<std::string>{"2026-11-20", "2026-11-21", "2026-11-22"}));
  for (const auto& d : three) EXPECT_TRUE(d.at("items").is_array());

  struct Case {
    int64_t days;
    size_t expected;
  };
  // The day count is held between 1 and 62: 0 and -5 become 1, and 100 becomes 62, without an
  // error.
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{2, 2}, Case{62, 62}, Case{100, 62}})
    EXPECT_EQ(ok("agenda_range", {{"start", "2026-11-20"}, {"days", c.days}}).size(), c.expected) << c.days;

  EXPECT_EQ(dates_of(ok("agenda_range", {{"start", "2026-12-30"}, {"days", 3}})),
            (std::vector<std::string>{"2026-12-30", "2026-12-31", "2027-01-01"}));
  // 2028 is a leap year, so the day after 28 February is the 29th.
  EXPECT_EQ(dates_of(ok("agenda_range", {{"start", "2028-02-28"}, {"days", 2}})),
            (std::vector<std::string>{"2028-02-28", "2028-02-29"}));
}

TEST_F(DriverTest, AgendaRangeStopsAtTheLastDayOfTheCalendar) {
  // Five days are asked for but only two remain before the calendar ends, so the list is shorter
  // than requested instead of failing.
  EXPECT_EQ(dates_of(ok("agenda_range", {{"start", "9999-12-30"}, {"days", 5}})),
            (std::vector<std::string>{"9999-12-30", "9999-12-31"}));
  EXPECT_EQ(dates_of(ok("agenda_range", {{"start", "9999-12-31"}, {"days", 2}})),
            (std::vector<std::string>{"9999-12-31"}));
}

TEST_F(DriverTest, AgendaRangeRefusesDatesThatDoNotRead) {
  // In turn: another notation, a day that does not exist, no text, and a valid date with a
  // character after it.
  for (const char* start : {"20.11.2026", "2026-02-30", "", "2026-11-20x"})
    EXPECT_EQ(fails("agenda_range", {{"start", start}, {"days", 3}}), "Date must look like 2026-11-20.") << start;
}

TEST_F(DriverTest, AgendaTodayListsTheOccurrencesOfEnabledReminders) {
  // A day with nothing planned is an empty array, not null.
  EXPECT_EQ(ok("agenda_today"), nlohmann::json::array());
  nlohmann::json in = {{"title", "Lunch"}, {"recurrenceType", "daily"}, {"scheduledTimes", {"13:00"}}};
  ASSERT_TRUE(drv->cmd("save_reminder", {{"input", in}}).ok());
  auto today = ok("agenda_today");
  ASSERT_EQ(today.size(), 1u);
  EXPECT_EQ(today[0].at("title"), "Lunch");
  EXPECT_EQ(today[0].at("at"), kNoon + 3600);
}

// History rows written straight into the database between two runs of the driver.
class HistoryTest : public DriverTest {
 protected:
  void add_rows(const std::vector<std::pair<int64_t, std::string>>& rows) {
    // The driver is ended first, so it does not hold the database during the inserts. A failed
    // ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(drv->finish(), 0);
    {
      // The inner block ends the connection before the driver opens the file again.
      auto db = open_database((dir.path() / "ilvane.db").string());
      ASSERT_TRUE(db) << db.error();
      for (const auto& [at, status] : rows) {
        ASSERT_TRUE(exec_sql(db->get(),
                             "INSERT INTO reminder_history (reminder_id, title, scheduled_at, status) "
                             "VALUES (NULL, ?1, ?2, ?3)",
                             {"row " + std::to_string(at), at, status}));
      }
    }
    start(kNoon);
  }

  // Rows of a status, read beside the running driver.
  int64_t count_rows(const std::string& status) {
    // -1 marks a failed open or query, so it cannot be mistaken for a count of zero.
    auto db = open_database((dir.path() / "ilvane.db").string());
    if (!db) return -1;
    return query_int64(db->get(), "SELECT COUNT(*) FROM reminder_history WHERE status = ?1", {status}).value_or(-1);
  }
};

TEST_F(HistoryTest, RecentHistoryKeepsSevenDaysOfShownRowsNewestFirst) {
  const int64_t week = 604800;
  // The rows sit on both sides of each limit: exactly seven days old is kept and one second older
  // is not, the current second is kept and one second ahead is not. The suppressed row is recent
  // but was not shown.
  add_rows({{kNoon - week - 1, "done"},
            {kNoon - week, "done"},
            {kNoon - 100, "dismissed"},
            {kNoon - 40, "suppressed"},
            {kNoon - 30, "missed"},
            {kNoon, "snoozed"},
            {kNoon + 1, "done"}});
  // A reminder comes due while the pop-up page has not said it is ready: its row is
  // recorded but waits, queued, and is no history to the person yet.
  nlohmann::json in = {
      {"title", "Tea"}, {"recurrenceType", "once"}, {"scheduledDate", "2026-11-20"}, {"scheduledTimes", {"12:00"}}};
  // Due at 12:00, the very time the clock shows, so the next pass records it without moving the
  // clock.
  ASSERT_TRUE(drv->cmd("save_reminder", {{"input", in}}).ok());
  ASSERT_TRUE(drv->pass().ok());
  EXPECT_EQ(count_rows("queued"), 1);

  auto rows = ok("recent_history");
  std::vector<int64_t> at;
  for (const auto& r : rows) at.push_back(r.at("scheduledAt"));
  // Four of the seven inserted rows remain. The queued reminder is also scheduled at noon, so
  // including it would show as a second kNoon.
  EXPECT_EQ(at, (std::vector<int64_t>{kNoon, kNoon - 30, kNoon - 100, kNoon - week}));
  EXPECT_EQ(rows[0].at("reminderId"), nullptr);
  EXPECT_EQ(rows[0].at("status"), "snoozed");
}

TEST_F(HistoryTest, RecentHistoryLimits) {
  std::vector<std::pair<int64_t, std::string>> many;
  // 250 rows exceed the largest limit, and all lie well within seven days, so the limit alone
  // decides the size.
  for (int i = 0; i < 250; ++i) many.emplace_back(kNoon - 1000 - i, "done");
  add_rows(many);
  struct Case {
    nlohmann::json args;
    size_t expected;
  };
  // A missing or null limit means 30; other values are held between 1 and 200, so 0 and -3 give 1
  // and 1000 gives 200.
  for (const auto& c :
       {Case{nullptr, 30}, Case{{{"limit", nullptr}}, 30}, Case{{{"limit", 0}}, 1}, Case{{{"limit", -3}}, 1},
        Case{{{"limit", 2}}, 2}, Case{{{"limit", 200}}, 200}, Case{{{"limit", 1000}}, 200}})
    EXPECT_EQ(ok("recent_history", c.args).size(), c.expected) << c.args.dump();
}

TEST_F(DriverTest, StatsAndJourneyOnAFreshDataFolder) {
  auto stats = ok("get_stats");
  ASSERT_EQ(stats.at("days").size(), 7u);
  // The list runs up to today, so even an empty folder yields seven entries with today last.
  EXPECT_EQ(stats.at("days").back().at("date"), "2026-11-20");
  EXPECT_EQ(stats.at("todayTotal"), 0);
  EXPECT_EQ(ok("get_stats", {{"days", 60}}).at("days").size(), 60u);

  auto j = ok("journey");
  // The first day counts as zero days together, and no letter is given yet.
  EXPECT_EQ(j.at("daysTogether"), 0);
  EXPECT_TRUE(j.at("letter").is_null());
  EXPECT_EQ(j.at("firstDay"), "2026-11-20");
  EXPECT_EQ(j.at("remindersDone"), 0);
}

}  // namespace
}  // namespace ilvane::testing
