// Every read command, on a data folder seeded with a few months of use, answers with
// exactly the text of the plain one-piece-at-a-time computation, in zones with daylight
// saving and on dates around their clock changes.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "app_harness.h"
#include "db/database.h"
#include "db/settings.h"
#include "reference.h"
#include "schedule/rules.h"
#include "schedule/slots.h"
#include "time/local_time.h"

namespace ilvane::testing {
namespace {

struct Moment {
  const char* zone;
  Date today;
  const char* time;  // local "%H:%M" of now
};

// Autumn: both zones went back to standard time within the last fortnight. Spring: the
// zones' clocks went forward a day ago (Berlin) and three weeks ago (New York), and the
// seeded reminders have times in the skipped and the repeated hour; Santiago's go back
// at midnight within the calendar's range.
const Date kAutumn = *Date::make(2026, 11, 3);
const Date kSpring = *Date::make(2026, 3, 30);

int64_t at(const Date& d, int hour, int minute) { return resolve_local(d, TimeOfDay::hm(hour, minute)).seconds; }

// Writes the rows directly: reminders of all four kinds, some off, some changed lately;
// history rows on most of their past slots with every status, snoozed rows among them;
// rows of deleted reminders, rows off any slot and a row dated after now; focus phases.
void seed(sqlite3* db, const Date& today, int64_t now) {
  std::mt19937 rng(7);
  auto tx = Transaction::begin(db);
  ASSERT_TRUE(tx);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto exec = [db](std::string_view sql, auto&& bind) {
    auto st = Stmt::prepare(db, sql);
    ASSERT_TRUE(st) << st.error();
    bind(*st);
    auto ran = st->run();
    ASSERT_TRUE(ran) << ran.error();
  };
  const int64_t long_ago = at(today.plus_days(-120), 8, 0);
  exec("INSERT INTO categories (name, icon, gradient_id, created_at) VALUES ('Health', 'heart', 'lilac', ?1)",
       [&](Stmt& st) { st.bind(1, long_ago - 3600); });

  struct Kind {
    const char* type;
    const char* times;
    const char* days;
    std::optional<int64_t> interval;
    const char* window_start;
    const char* window_end;
  };
  static const Kind kKinds[] = {
      {"daily", R"(["09:00","18:30"])", "[]", {}, nullptr, nullptr},
      {"daily", R"(["02:30","00:15","23:45"])", "[]", {}, nullptr, nullptr},  // skipped and repeated hours
      {"weekly", R"(["07:45"])", "[0,2,4]", {}, nullptr, nullptr},
      {"weekly", R"(["02:00","12:00"])", "[6]", {}, nullptr, nullptr},
      {"interval", "[]", "[]", 60, "01:00", "04:30"},
      {"interval", "[]", "[]", 45, nullptr, nullptr},  // the working hours and days
      {"interval", "[]", "[5,6]", 90, "08:00", "20:00"},
      {"once", R"(["10:00"])", "[]", {}, nullptr, nullptr},
      {"daily", R"(["not a time"])", "[]", {}, nullptr, nullptr},
      {"interval", "[]", "[]", 30, "22:00", "00:00"},         // a window ending at midnight runs to 23:59
      {"daily", R"(["00:00"])", "[]", {}, nullptr, nullptr},  // on the day's first instant
  };
  for (int i = 0; i < 27; ++i) {
    const Kind& k = kKinds[i % std::size(kKinds)];
    // Made three at a time, so the listing's order among equals is checked too.
    const int64_t created = long_ago + i / 3 * 60;
    // Every fifth changed this morning, hiding its earlier slots unless recorded.
    const int64_t updated = i % 5 == 4 ? at(today, 8, 20) : created;
    std::optional<std::string> date;
    if (std::string_view(k.type) == "once") date = format_date(today.plus_days(pick(-30, 20)));
    exec(
        "INSERT INTO reminders (title, category_id, recurrence_type, scheduled_date, scheduled_times, "
        "recurrence_days, interval_minutes, window_start, window_end, gradient_id, icon, enabled, snooze_duration, "
        "created_at, updated_at, next_fire_at) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16)",
        [&](Stmt& st) {
          st.bind(1, "Reminder " + std::to_string(i % 11)).bind(3, k.type).bind(4, date).bind(5, k.times);
          if (i % 3 == 0)
            st.bind(2, int64_t{1});
          else
            st.bind_null(2);
          st.bind(6, k.days).bind(7, k.interval);
          if (k.window_start)
            st.bind(8, k.window_start).bind(9, k.window_end);
          else
            st.bind_null(8).bind_null(9);
          if (i % 2 == 0)
            st.bind(10, "cosmic-blue");
          else
            st.bind_null(10);
          if (i % 4 == 1)
            st.bind(11, "droplet");
          else
            st.bind_null(11);
          st.bind(12, i % 7 != 6).bind(13, i % 3 == 1 ? std::optional<int64_t>(10) : std::nullopt);
          st.bind(14, created).bind(15, updated);
          if (i % 4 != 3)
            st.bind(16, now + pick(1, 9000));
          else
            st.bind_null(16);
        });
  }

  static const char* kStatuses[] = {"done",    "done",       "done",  "dismissed", "missed",
                                    "snoozed", "suppressed", "shown", "queued"};
  auto history = [&](std::optional<int64_t> reminder, int64_t scheduled, const std::string& status) {
    const bool answered = status != "suppressed" && status != "queued" && status != "shown";
    const int64_t acted = scheduled + pick(0, 5 * 3600);  // now and then past midnight
    exec(
        "INSERT OR IGNORE INTO reminder_history (reminder_id, category_id, title, scheduled_at, displayed_at, "
        "acted_at, snoozed_until, snooze_count, status) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9)",
        [&](Stmt& st) {
          st.bind(1, reminder).bind(3, "Reminder " + std::to_string(pick(0, 12))).bind(4, scheduled);
          if (pick(0, 2) == 0)
            st.bind(2, int64_t{pick(1, 3)});
          else
            st.bind_null(2);
          st.bind(5, answered ? std::optional<int64_t>(scheduled + 2) : std::nullopt);
          st.bind(6, answered && pick(0, 9) != 0 ? std::optional<int64_t>(acted) : std::nullopt);
          st.bind(7, status == "snoozed" ? std::optional<int64_t>(acted + pick(1, 9) * 300) : std::nullopt);
          st.bind(8, int64_t{status == "snoozed" ? pick(1, 3) : pick(0, 4) == 0 ? 1 : 0}).bind(9, status);
        });
  };
  auto listed = Stmt::prepare(db, "SELECT id FROM reminders");
  ASSERT_TRUE(listed);
  std::vector<Reminder> reminders;
  while (*listed->step()) {
    auto one = Stmt::prepare(db,
                             "SELECT recurrence_type, scheduled_date, scheduled_times, recurrence_days, "
                             "interval_minutes, window_start, window_end FROM reminders WHERE id = ?1");
    ASSERT_TRUE(one);
    one->bind(1, listed->int64(0));
    ASSERT_TRUE(*one->step());
    Reminder r;
    r.id = listed->int64(0);
    r.recurrenceType = one->text(0);
    r.scheduledDate = one->opt_text(1);
    auto times = nlohmann::json::parse(one->text(2));
    for (const auto& t : times) r.scheduledTimes.push_back(t);
    for (const auto& d : nlohmann::json::parse(one->text(3))) r.recurrenceDays.push_back(d);
    r.intervalMinutes = one->opt_int64(4);
    r.windowStart = one->opt_text(5);
    r.windowEnd = one->opt_text(6);
    reminders.push_back(r);
  }
  const Settings settings;
  for (const Reminder& r : reminders) {
    auto rule = rule_from_reminder(r, settings);
    ASSERT_TRUE(rule);
    for (int d = -61; d <= 1; ++d)
      for (const auto& slot : day_slots(*rule, today.plus_days(d)))
        if (slot.seconds <= now + 3600 && pick(0, 3) != 0)
          history(r.id, slot.seconds + (pick(0, 40) == 0 ? 1 : 0), kStatuses[pick(0, 8)]);
  }
  for (int k = 0; k < 40; ++k) history(std::nullopt, now - pick(0, 80 * 86400), kStatuses[pick(0, 8)]);
  history(std::nullopt, at(today, 0, 5), "done");  // a deleted reminder's done row today
  history(reminders[0].id, now + 7200, "done");    // the clock was set back since
  history(std::nullopt, -5, "done");               // before 1970

  static const char* kPhases[] = {"focus", "focus", "short_break", "long_break"};
  for (int d = -61; d <= 0; ++d)
    for (int k = pick(0, 3); k > 0; --k) {
      const int64_t start = at(today.plus_days(d), pick(0, 23), pick(0, 59));
      if (start >= now) continue;
      exec(
          "INSERT INTO focus_sessions (kind, started_at, ended_at, planned_minutes, completed) "
          "VALUES (?1,?2,?3,?4,?5)",
          [&](Stmt& st) {
            st.bind(1, kPhases[pick(0, 3)]).bind(2, start).bind(3, start + pick(-60, 1800));
            st.bind(4, int64_t{pick(5, 25)}).bind(5, pick(0, 3) != 0);
          });
    }
  ASSERT_TRUE(tx->commit());
}

// The first place where two texts part, with what stands around it on both sides.
::testing::AssertionResult same_text(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  const size_t from = i < 80 ? 0 : i - 80;
  return ::testing::AssertionFailure() << "texts part at byte " << i << " of " << got.size() << " / " << want.size()
                                       << "\n  got:  ..." << got.substr(from, 200) << "\n  want: ..."
                                       << want.substr(from, 200);
}

class ReadReference : public AppHarness, public ::testing::WithParamInterface<Moment> {
 protected:
  // Some seconds into the minute, so nothing lines up with a slot by chance.
  static double now_of(const Moment& m) {
    ScopedTz tz(m.zone);
    return static_cast<double>(resolve_local(m.today, *parse_hhmm(m.time)).seconds + 17);
  }

  ReadReference()
      : AppHarness({.zone = GetParam().zone, .now = now_of(GetParam()), .dispatch = true}), now_(clock.now_seconds()) {
    seed(db(), GetParam().today, now_);
  }

  std::string reply(const std::string& name, const std::string& args = "{}") {
    auto answer = shell.invoke("main", name, args);
    EXPECT_TRUE(answer->ok) << name << " " << args << ": " << answer->value;
    return answer->value;
  }
  sqlite3* db() { return st->db.lock()->get(); }

  int64_t now_;
};

TEST_P(ReadReference, ListingAndAgendas) {
  const Settings settings;
  EXPECT_TRUE(same_text(reply("list_reminders"), reference::list_reminders(db())));
  EXPECT_TRUE(same_text(reply("agenda_today"), reference::agenda_today(db(), settings, now_)));
  // The calendar's 42 days from a Monday about three weeks back, and a single day.
  const Date today = GetParam().today;
  const Date monday = today.plus_days(-21 - today.weekday());
  for (int64_t days : {42, 1}) {
    const std::string args = R"({"start":")" + format_date(monday) + R"(","days":)" + std::to_string(days) + "}";
    EXPECT_TRUE(same_text(reply("agenda_range", args), reference::agenda_range(db(), settings, monday, days, now_)))
        << days << " days";
  }
}

TEST_P(ReadReference, HistoryStatisticsAndJourney) {
  const Settings settings;
  for (int64_t limit : {30, 200})
    EXPECT_TRUE(same_text(reply("recent_history", R"({"limit":)" + std::to_string(limit) + "}"),
                          reference::recent_history(db(), limit, now_)))
        << limit;
  EXPECT_TRUE(same_text(reply("get_stats"), reference::get_stats(db(), settings, std::nullopt, now_)));
  for (int64_t days : {1, 7, 60})
    EXPECT_TRUE(same_text(reply("get_stats", R"({"days":)" + std::to_string(days) + "}"),
                          reference::get_stats(db(), settings, days, now_)))
        << days << " days";
  EXPECT_TRUE(same_text(reply("journey"), reference::journey(db(), settings, now_)));
}

INSTANTIATE_TEST_SUITE_P(
    Zones, ReadReference,
    ::testing::Values(Moment{"Europe/Berlin", kAutumn, "09:30"}, Moment{"America/New_York", kAutumn, "09:30"},
                      Moment{"Europe/Berlin", kSpring, "02:45"}, Moment{"America/New_York", kSpring, "23:50"},
                      Moment{"Australia/Lord_Howe", kSpring, "12:00"}, Moment{"America/Santiago", kSpring, "09:30"}),
    [](const ::testing::TestParamInfo<Moment>& p) {
      std::string name = std::string(p.param.zone) + "_" + format_date(p.param.today);
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace ilvane::testing
