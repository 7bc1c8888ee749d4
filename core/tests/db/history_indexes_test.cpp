// The history indexes come with opening the file, not with a migration: a file written
// before them gains them and keeps its version, and its backup does not change. A large
// history is indexed afterwards on a connection of its own while the program reads on.

#include <gtest/gtest.h>

#include <string>

#include "db/backup_format.h"
#include "db/data_store.h"
#include "db/database.h"
#include "test_sql.h"
#include "test_support.h"

namespace ilvane {
namespace {

constexpr int64_t kExportedAt = 1795172400;

// A version-3 file as the program wrote it before the indexes: the three scripts run by
// hand, a row of every kind, a deleted reminder's history, a snoozed and a done row.
void make_version_three_file(const std::string& path, const std::string& extra = "") {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  Database db(raw);
  for (const char* script : MIGRATIONS) ASSERT_TRUE(exec_batch(db, script).ok());
  const auto seeded = exec_batch(db, R"SQL(
      PRAGMA user_version = 3;
      INSERT INTO settings (key, value) VALUES ('theme', '"dark"'), ('defaultSnooze', '15');
      INSERT INTO categories (id, name, icon, gradient_id, builtin, sort_order, created_at)
        VALUES (1, 'Health', 'heart', 'lilac', 1, 0, 1790000000), (4, 'Work', 'briefcase', 'cosmic-blue', 0, 1, 1790000100);
      INSERT INTO reminders (id, title, description, category_id, recurrence_type, scheduled_date, scheduled_times,
          recurrence_days, interval_minutes, window_start, window_end, gradient_id, enabled, snooze_duration,
          next_fire_at, last_fired_at, created_at, updated_at, icon, ring_in_quiet)
        VALUES (1, 'Water', 'A glass', 1, 'interval', NULL, '[]', '[]', 60, '08:00', '20:00', NULL, 1, NULL,
                1795176000, 1795172400, 1790000200, 1790000200, 'droplet', 0),
               (2, 'Stretch', '', 4, 'weekly', NULL, '["09:30"]', '[0,2]', NULL, NULL, NULL, 'sunset', 0, 10,
                NULL, NULL, 1790000300, 1791000000, NULL, 1);
      INSERT INTO reminder_history (id, reminder_id, category_id, title, scheduled_at, displayed_at, acted_at,
          snoozed_until, snooze_count, status)
        VALUES (1, 1, 1, 'Water', 1795160000, 1795160002, 1795160300, NULL, 1, 'done'),
               (2, 1, 1, 'Water', 1795163600, 1795163601, 1795163700, 1795164300, 1, 'snoozed'),
               (3, 2, 4, 'Stretch', 1794900000, NULL, 1794986400, NULL, 0, 'missed'),
               (4, NULL, 7, 'Gone', 1795000000, 1795000001, NULL, NULL, 0, 'done'),
               (5, 1, 1, 'Water', 1795167200, NULL, NULL, NULL, 0, 'suppressed');
      INSERT INTO focus_sessions (id, kind, started_at, ended_at, planned_minutes, completed)
        VALUES (1, 'focus', 1795150000, 1795151500, 25, 1);
  )SQL");
  ASSERT_TRUE(seeded.ok()) << seeded.error();
  if (!extra.empty()) {
    ASSERT_TRUE(exec_batch(db, extra).ok());
  }
}

std::string backup_of(sqlite3* db) {
  auto data = read_backup_data(db);
  EXPECT_TRUE(data.ok()) << data.error();
  return data.ok() ? write_backup_text(*data, kExportedAt) : "";
}

int64_t query_int(sqlite3* db, const std::string& sql) { return testing::query_int64(db, sql).value_or(-1); }

int64_t history_indexes(sqlite3* db) {
  return query_int(db,
                   "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                   "('idx_history_day', 'idx_history_snoozed', 'idx_history_answered', 'idx_history_titles')");
}

TEST(HistoryIndexes, FileFromBeforeGainsThemAndKeepsItsVersionAndBackup) {
  testing::TempDir dir;
  const std::string path = dir.file("ilvane.db");
  // With the index of done rows an earlier build made, which none reads any more.
  make_version_three_file(path,
                          "CREATE INDEX idx_history_done ON reminder_history(status, scheduled_at, acted_at, title) "
                          "WHERE status = 'done'");
  std::string before;
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    Database old(raw);
    EXPECT_EQ(history_indexes(old), 0);
    before = backup_of(old);
  }
  ASSERT_NE(before.find("\"Gone\""), std::string::npos) << before;

  for (int open = 0; open < 2; ++open) {  // the second open finds them there
    auto db = open_database(path);
    ASSERT_TRUE(db.ok()) << db.error();
    EXPECT_EQ(history_indexes(*db), 4);
    EXPECT_EQ(query_int(*db, "SELECT count(*) FROM sqlite_master WHERE name = 'idx_history_done'"), 0);
    EXPECT_FALSE(*history_indexes_missing(*db));
    EXPECT_EQ(query_int(*db, "PRAGMA user_version"), 3);
    EXPECT_EQ(backup_of(*db), before);
  }
}

TEST(HistoryIndexes, LargeHistoryIsIndexedLaterWhileTheProgramReads) {
  testing::TempDir dir;
  const std::string path = dir.file("ilvane.db");
  // Row ids are what opening goes by: one far-out id stands for a large history.
  make_version_three_file(path,
                          "INSERT INTO reminder_history (id, reminder_id, title, scheduled_at, status) "
                          "VALUES (250000, 1, 'Water', 1795170800, 'done')");
  auto db = open_database(path);
  ASSERT_TRUE(db.ok()) << db.error();
  EXPECT_EQ(history_indexes(*db), 0);
  ASSERT_TRUE(*history_indexes_missing(*db));
  const std::string before = backup_of(*db);

  // The program's connection is in the middle of a read while the builder runs.
  auto reading = Stmt::prepare(*db, "SELECT id FROM reminder_history ORDER BY id");
  ASSERT_TRUE(reading.ok());
  ASSERT_TRUE(*reading->step());
  EXPECT_EQ(reading->int64(0), 1);
  const auto built = build_history_indexes(path);
  ASSERT_TRUE(built.ok()) << built.error();
  int64_t rows = 1;
  while (*reading->step()) ++rows;
  EXPECT_EQ(rows, 6);
  reading->reset();

  EXPECT_EQ(history_indexes(*db), 4);
  EXPECT_FALSE(*history_indexes_missing(*db));
  EXPECT_EQ(query_int(*db, "PRAGMA user_version"), 3);
  EXPECT_EQ(backup_of(*db), before);
}

TEST(HistoryIndexes, LaterVersionIsLeftWithoutThem) {
  testing::TempDir dir;
  const std::string path = dir.file("ilvane.db");
  make_version_three_file(path, "PRAGMA user_version = 7");
  auto db = open_database(path);
  ASSERT_TRUE(db.ok()) << db.error();
  EXPECT_EQ(history_indexes(*db), 0);
  EXPECT_FALSE(*history_indexes_missing(*db));
  EXPECT_EQ(query_int(*db, "PRAGMA user_version"), 7);
}

}  // namespace
}  // namespace ilvane
