// One scheduler pass at a heavy user's size: 1,000 enabled reminders and 100,000
// history rows. The quiet pass (nothing due) is what the thread does most of the time;
// the busy one records 20 due reminders and turns them into cards.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "db/database.h"
#include "db/settings.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "scheduler/scheduler.h"
#include "state/app_state.h"
#include "time/local_time.h"

namespace ilvane {
namespace {

constexpr int kReminders = 1000;
constexpr int kHistoryDays = 100;  // one row per reminder per day: 100,000 rows
constexpr int kDuePerPass = 20;

void must(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "bench setup failed: %s\n", what.c_str());
    std::exit(1);
  }
}

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Owns the scratch directory, the database in it, the clock and the App that run_pass works on.
// The constructor's order matters: fill() needs now_ and the opened database before that is moved
// into AppState, and the first run_pass happens here so that its cost stays out of the timed
// loops.
class Fixture {
 public:
  Fixture() {
    setenv("TZ", "Europe/Berlin", 1);
    std::string tmpl = (std::filesystem::temp_directory_path() / "ilvane-sched-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so tmpl holds the real path afterwards.
    must(mkdtemp(tmpl.data()) != nullptr, "mkdtemp");
    dir_ = tmpl;
    auto opened = open_database((dir_ / "ilvane.db").string());
    must(opened.ok(), opened.ok() ? "" : opened.error());
    now_ = resolve_local(*Date::make(2026, 11, 20), TimeOfDay::hm(13, 30)).seconds;
    fill(*opened);
    clock_ = std::make_unique<FakeClock>(static_cast<double>(now_));
    st_ = std::make_unique<AppState>(dir_, std::move(*opened), default_settings());
    app_ = std::make_unique<App>(App{*st_, shell_, *clock_});
    st_->cards.lock()->ready = true;
    bases_ = take_pass_bases(*app_);
    run_pass(*app_, bases_);  // fills every next fire time
  }
  ~Fixture() {
    // The App goes before the state it was built on, and the state, which took over the database,
    // goes before the directory holding the file is deleted.
    app_.reset();
    st_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  const App& app() { return *app_; }
  FakeClock& clock() { return *clock_; }
  PassBases& bases() { return bases_; }
  AppState& st() { return *st_; }

 private:
  // Nine in ten reminders are daily at one time, one in ten runs every 90 minutes;
  // a few history rows are still snoozed into the future.
  void fill(Database& db) {
    // One transaction spans all 101,000 inserts, so they are committed once instead of row by row.
    auto tx = Transaction::begin(db);
    must(tx.ok(), "begin");
    const int64_t created = now_ - (kHistoryDays + 1) * 86400;
    auto ins = Stmt::prepare(db,
                             "INSERT INTO reminders (id, title, recurrence_type, scheduled_times, interval_minutes, "
                             "window_start, window_end, created_at, updated_at) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?8)");
    must(ins.ok(), "prepare reminders");
    auto hist = Stmt::prepare(db,
                              "INSERT INTO reminder_history (reminder_id, title, scheduled_at, acted_at, "
                              "snoozed_until, snooze_count, status) VALUES (?1,?2,?3,?4,?5,?6,?7)");
    must(hist.ok(), "prepare history");
    static const char* kStatuses[] = {"done", "done", "done", "dismissed", "missed", "suppressed"};
    for (int i = 1; i <= kReminders; ++i) {
      const bool interval = i % 10 == 0;
      // Spreads the times over the hours 6 to 20: reminder 37 gets hour 6 + 7 and minute 37,
      // "13:37".
      const std::string time = two(6 + i % 15) + ":" + two(i % 60);
      ins->reset();
      ins->bind(1, int64_t{i}).bind(2, "Reminder " + std::to_string(i));
      ins->bind(3, interval ? "interval" : "daily").bind(4, interval ? "[]" : "[\"" + time + "\"]");
      if (interval) {
        ins->bind(5, int64_t{90}).bind(6, "08:00").bind(7, "20:00");
      } else {
        ins->bind_null(5).bind_null(6).bind_null(7);
      }
      ins->bind(8, created);
      must(ins->run().ok(), "insert reminder");
      for (int d = 1; d <= kHistoryDays; ++d) {
        // The offset of i seconds gives each row its own timestamp. Even the largest, 1,000
        // seconds, leaves the rows of d = 1 in the past.
        const int64_t at = now_ - d * 86400 + i;
        // True for ten rows: the newest one of reminders 100, 200 and so on up to 1000.
        const bool snoozed = d == 1 && i % 100 == 0;
        hist->reset();
        hist->bind(1, int64_t{i}).bind(2, "Reminder " + std::to_string(i)).bind(3, at).bind(4, at + 60);
        if (snoozed) {
          hist->bind(5, now_ + 7200).bind(6, int64_t{1}).bind(7, "snoozed");
        } else {
          // The index moves on by one per day: reminder 1 gets kStatuses[2], "done", for d = 1 and
          // kStatuses[3], "dismissed", for d = 2.
          hist->bind_null(5).bind(6, int64_t{0}).bind(7, kStatuses[(i + d) % 6]);
        }
        must(hist->run().ok(), "insert history");
      }
    }
    must(tx->commit().ok(), "commit");
  }

  std::filesystem::path dir_;
  int64_t now_ = 0;
  FakeShell shell_;
  std::unique_ptr<FakeClock> clock_;
  std::unique_ptr<AppState> st_;
  std::unique_ptr<App> app_;
  PassBases bases_;
};

// Built on the first call and kept until the program exits, so both benchmarks and their repeated
// runs share one database and one clock. Rows written and time advanced in one run carry over to
// the next.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_QuietPass(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    f.clock().advance(1);
    benchmark::DoNotOptimize(run_pass(f.app(), f.bases()));
  }
}
BENCHMARK(BM_QuietPass)->Unit(benchmark::kMillisecond);

void BM_PassWithDueReminders(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.clock().advance(1000);
    const int64_t now = f.clock().now_seconds();
    {
      // Makes reminders 1 to 20 due by writing the current time straight into their rows; 10 and
      // 20 are interval reminders, the rest daily. The block ends the lock before run_pass starts.
      auto db = f.st().db.lock();
      auto st = Stmt::prepare(db->get(), "UPDATE reminders SET next_fire_at = ?1 WHERE id <= ?2");
      must(st.ok(), "prepare due");
      st->bind(1, now).bind(2, int64_t{kDuePerPass});
      must(st->run().ok(), "make due");
    }
    {
      auto q = f.st().cards.lock();
      // Without this, cards from earlier iterations would pile up and the passes would not start
      // alike.
      q->visible.clear();
      q->waiting.clear();
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(run_pass(f.app(), f.bases()));
  }
}
BENCHMARK(BM_PassWithDueReminders)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ilvane
