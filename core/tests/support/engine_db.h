/*
 * Lets a test fill a migrated database with plain inserts instead of the store functions. A test
 * takes a row struct, changes the members it cares about and hands it to an EngineDb method, which
 * prepares one insert, binds by position and runs it. A failure throws std::runtime_error, so a
 * broken setup stops the test rather than giving a puzzling result later. The date helpers produce
 * the instants such rows hold.
 */
#pragma once
// A fresh migrated database with rows written directly, so tests control creation and
// change times, statuses and categories exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/database.h"
#include "test_support.h"
#include "time/local_time.h"

namespace ilvane::testing {

// The defaults describe a daily reminder without times; a test that needs it to ring sets the
// times itself.
struct ReminderRow {
  std::string title = "Stretch";
  std::string recurrence = "daily";
  std::optional<std::string> date;
  std::string times = "[]";  // JSON text, as stored
  std::string days = "[]";
  std::optional<int64_t> interval;
  std::optional<std::string> window_start;
  std::optional<std::string> window_end;
  std::optional<int64_t> category;
  std::optional<std::string> gradient;
  std::optional<std::string> icon;
  bool enabled = true;
  int64_t created = 0;
  // 0 means "same as created": with created 500 and this left alone, add_reminder stores 500 in
  // both columns.
  int64_t updated = 0;
};

// The title is held here as well as in the reminder, so a row can stand without any reminder.
struct HistoryRow {
  std::optional<int64_t> reminder;
  int64_t scheduled = 0;
  std::string status = "done";
  std::optional<int64_t> acted;
  int64_t snoozes = 0;
  std::optional<int64_t> category;
  std::string title = "Stretch";
};

// The instant of a local date and "%H:%M" time in the current zone.
inline int64_t local_at(const Date& d, const char* hhmm, int seconds = 0) {
  // The time must be a valid one, since the parsed value is used unchecked. Seconds are added
  // after the zone is applied: "09:00" with 30 is half a minute past nine.
  return resolve_local(d, *parse_hhmm(hhmm)).seconds + seconds;
}

// The date must exist in the calendar; the result is used unchecked.
inline Date date_of(int y, int m, int d) { return *Date::make(y, m, d); }

class EngineDb {
 public:
  EngineDb() {
    auto opened = open_database(dir_.file("ilvane.db"));
    // Google Test's ASSERT macros cannot be used in a constructor, so failure is thrown.
    if (!opened) throw std::runtime_error(opened.error());
    db_ = std::move(*opened);
  }

  sqlite3* db() const { return db_; }

  int64_t add_reminder(const ReminderRow& r) {
    // The placeholders follow the column list and the binds use the same numbers, so a new column
    // means extending all three.
    auto st = Stmt::prepare(db_,
                            "INSERT INTO reminders (title, recurrence_type, scheduled_date, scheduled_times, "
                            "recurrence_days, interval_minutes, window_start, window_end, category_id, "
                            "gradient_id, icon, enabled, created_at, updated_at) "
                            "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14)");
    // The arguments are evaluated before must() runs, so the condition keeps error() from being
    // read on a success.
    must(st.ok(), st.ok() ? "" : st.error());
    st->bind(1, r.title).bind(2, r.recurrence).bind(3, r.date).bind(4, r.times).bind(5, r.days);
    st->bind(6, r.interval).bind(7, r.window_start).bind(8, r.window_end).bind(9, r.category);
    st->bind(10, r.gradient).bind(11, r.icon).bind(12, r.enabled).bind(13, r.created);
    st->bind(14, r.updated ? r.updated : r.created);
    run(*st);
    // Read straight after the insert, because the next insert on this connection replaces it.
    // Tests can use it as HistoryRow::reminder.
    return sqlite3_last_insert_rowid(db_);
  }

  void add_history(const HistoryRow& h) {
    auto st = Stmt::prepare(db_,
                            "INSERT INTO reminder_history (reminder_id, category_id, title, scheduled_at, "
                            "acted_at, snooze_count, status) VALUES (?1,?2,?3,?4,?5,?6,?7)");
    must(st.ok(), st.ok() ? "" : st.error());
    st->bind(1, h.reminder).bind(2, h.category).bind(3, h.title).bind(4, h.scheduled);
    st->bind(5, h.acted).bind(6, h.snoozes).bind(7, h.status);
    run(*st);
  }

  void add_focus(const std::string& kind, int64_t started, int64_t ended, int64_t planned, bool completed) {
    auto st = Stmt::prepare(db_,
                            "INSERT INTO focus_sessions (kind, started_at, ended_at, planned_minutes, completed) "
                            "VALUES (?1,?2,?3,?4,?5)");
    must(st.ok(), st.ok() ? "" : st.error());
    st->bind(1, kind).bind(2, started).bind(3, ended).bind(4, planned).bind(5, completed);
    run(*st);
  }

  // Only the creation time varies; the name, icon and gradient are fixed.
  void add_category(int64_t created) {
    auto st = Stmt::prepare(db_,
                            "INSERT INTO categories (name, icon, gradient_id, created_at) "
                            "VALUES ('Health', 'heart', 'lilac', ?1)");
    must(st.ok(), st.ok() ? "" : st.error());
    st->bind(1, created);
    run(*st);
  }

  void exec(const char* sql) {
    auto s = exec_batch(db_, sql);
    must(s.ok(), s.ok() ? "" : s.error());
  }

 private:
  static void must(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
  }
  static void run(Stmt& st) {
    auto s = st.run();
    must(s.ok(), s.ok() ? "" : s.error());
  }

  // Declared before db_ and so destroyed after it: the connection closes before the folder object
  // goes.
  TempDir dir_;
  Database db_;
};

}  // namespace ilvane::testing
