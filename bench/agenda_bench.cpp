// The calendar's and the Progress screen's reads at a heavy user's size: 1,000 reminders
// and 100,000 history rows. The calendar asks for 42 days, the Progress screen for up to 60.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "db/database.h"
#include "engine/agenda.h"
#include "engine/journey.h"
#include "engine/stats.h"
#include "time/local_time.h"

namespace ilvane {
namespace {

// Times three reads, the agenda, the stats and the journey, against one seeded SQLite file in a
// temporary folder. The benchmarks share a single fixture, fetched before their timing loops so
// that seeding stays out of the figures. Date, clock and time zone are fixed, so the seeded rows
// and the reads agree on what today is. A failed setup step ends the process, while a failed read
// only marks its own benchmark as skipped.
constexpr int kReminders = 1000;
constexpr int kHistoryDays = 100;  // one row per reminder per day: 100,000 rows

void must(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "bench setup failed: %s\n", what.c_str());
    std::exit(1);
  }
}

void must(const Status& s) { must(s.ok(), s.ok() ? "" : s.error()); }

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

class Fixture {
 public:
  Fixture() {
    // Must come before the first local time is resolved, since today_, now_ and the seeded
    // timestamps all have to use one zone.
    setenv("TZ", "Europe/Berlin", 1);
    std::string tmpl = (std::filesystem::temp_directory_path() / "ilvane-bench-XXXXXX").string();
    must(mkdtemp(tmpl.data()) != nullptr, "mkdtemp");
    // mkdtemp replaces the X's in tmpl in place, so the real path exists only after it succeeds.
    dir_ = tmpl;
    auto opened = open_database((dir_ / "ilvane.db").string());
    must(opened.ok(), opened.ok() ? "" : opened.error());
    db_ = std::move(*opened);
    today_ = *Date::make(2026, 11, 20);
    now_ = resolve_local(today_, TimeOfDay::hm(13, 30)).seconds;
    fill();
  }
  ~Fixture() {
    // Members outlive the destructor's body, so the handle is let go here, before its folder is
    // deleted.
    db_ = Database();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  sqlite3* db() const { return db_; }
  const Date& today() const { return today_; }
  int64_t now() const { return now_; }

 private:
  // Nine in ten reminders are daily at one time, one in ten runs every 90 minutes.
  void fill() {
    // One transaction spans all the inserts; otherwise SQLite would commit each of the 100,000
    // rows separately.
    auto tx = Transaction::begin(db_);
    must(tx.ok(), "begin");
    // 101 days back, two days before the first history row, so no row predates its reminder.
    const int64_t created = resolve_local(today_.plus_days(-kHistoryDays - 1), TimeOfDay::hm(8, 0)).seconds;
    auto ins = Stmt::prepare(db_,
                             "INSERT INTO reminders (id, title, recurrence_type, scheduled_times, interval_minutes, "
                             "category_id, created_at, updated_at) VALUES (?1,?2,?3,?4,?5,NULL,?6,?6)");
    must(ins.ok(), "prepare reminders");
    auto hist = Stmt::prepare(db_,
                              "INSERT INTO reminder_history (reminder_id, category_id, title, scheduled_at, "
                              "acted_at, snooze_count, status) VALUES (?1,?2,?3,?4,?5,?6,?7)");
    must(hist.ok(), "prepare history");
    static const char* kStatuses[] = {"done", "done", "done", "dismissed", "missed", "snoozed"};
    for (int i = 1; i <= kReminders; ++i) {
      const bool interval = i % 10 == 0;
      // Hours run from 6 to 20, so times stay within one day: i = 44 gives 20:44.
      const int hour = 6 + i % 15, minute = i % 60;
      const std::string time = two(hour) + ":" + two(minute);
      ins->reset();
      ins->bind(1, int64_t{i}).bind(2, "Reminder " + std::to_string(i % 50));
      ins->bind(3, interval ? "interval" : "daily").bind(4, interval ? "[]" : "[\"" + time + "\"]");
      // A plain SQLite reset keeps old bindings, so a daily reminder binds NULL explicitly instead
      // of inheriting the 90 of an interval one.
      if (interval)
        ins->bind(5, int64_t{90});
      else
        ins->bind_null(5);
      ins->bind(6, created);
      must(ins->run());
      for (int d = 1; d <= kHistoryDays; ++d) {
        // d = 1 is 99 days ago and d = 100 is today.
        const Date day = today_.plus_days(-kHistoryDays + d);
        // Resolved day by day, so the wall-clock time holds across the October clock change, which
        // adding 86,400 seconds would not do.
        const int64_t at = resolve_local(day, interval ? TimeOfDay::hm(9, 30) : *parse_hhmm(time)).seconds;
        hist->reset();
        hist->bind(1, int64_t{i}).bind(2, int64_t{i % 8}).bind(3, "Reminder " + std::to_string(i % 50));
        hist->bind(4, at).bind(5, at + 120).bind(6, int64_t{(i + d) % 3 == 0 ? 1 : 0});
        hist->bind(7, kStatuses[(i + d) % 6]);
        must(hist->run());
      }
    }
    for (int d = 0; d < kHistoryDays; ++d) {
      const int64_t end = resolve_local(today_.plus_days(-d), TimeOfDay::hm(10, 25)).seconds;
      must(exec_batch(db_,
                      "INSERT INTO focus_sessions (kind, started_at, ended_at, planned_minutes, completed) "
                      "VALUES ('focus', " +
                          std::to_string(end - 1500) + ", " + std::to_string(end) + ", 25, 1)"));
    }
    must(tx->commit());
  }

  std::filesystem::path dir_;
  Database db_;
  Date today_;
  int64_t now_ = 0;
};

// Built on the first call and destroyed at normal exit, which also removes the folder.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_DayAgenda42Days(benchmark::State& state) {
  Fixture& f = fixture();
  const Settings settings;
  // The window runs from 30 October to 10 December, so it covers both past days and days still to
  // come.
  const Date start = f.today().plus_days(-21);
  size_t items = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter shows the items of one read, not a sum over iterations.
    items = 0;
    auto days = agenda_days(f.db(), settings, start, 42, f.now());
    if (!days.ok()) {
      state.SkipWithError(days.error().c_str());
      return;
    }
    for (const auto& day : *days) items += day.second.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_DayAgenda42Days)->Unit(benchmark::kMillisecond);

void BM_ComputeStats60Days(benchmark::State& state) {
  Fixture& f = fixture();
  const Settings settings;
  for (auto _ : state) {
    auto s = compute_stats(f.db(), settings, 60, f.now());
    if (!s.ok()) {
      state.SkipWithError(s.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(s->streakDays);
  }
}
BENCHMARK(BM_ComputeStats60Days)->Unit(benchmark::kMillisecond);

void BM_ComputeJourney(benchmark::State& state) {
  Fixture& f = fixture();
  const Settings settings;
  for (auto _ : state) {
    auto j = compute_journey(f.db(), settings, f.now());
    if (!j.ok()) {
      state.SkipWithError(j.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(j->remindersDone);
  }
}
BENCHMARK(BM_ComputeJourney)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ilvane
