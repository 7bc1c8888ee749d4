/*
 * Checks how a database file is opened, created and brought up to the current schema, then the
 * constraints of that schema, the transaction guard and the checkpoint. Apart from the bad-path
 * test, the tests work on real files in a temporary directory, because migration and the
 * write-ahead log only show across a file on disk. Older files are built through a plain SQLite
 * connection from the same MIGRATIONS scripts and then handed to open_database. Results are read
 * back with SQL, so the tests see what SQLite holds and not what the code reports.
 */
#include "db/database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace ilvane {
namespace {

int64_t query_int(sqlite3* db, const std::string& sql) {
  auto st = Stmt::prepare(db, sql);
  EXPECT_TRUE(st.ok()) << st.error();
  auto row = st->step();
  EXPECT_TRUE(row.ok() && *row);
  return st->int64(0);
}

std::string query_text(sqlite3* db, const std::string& sql) {
  auto st = Stmt::prepare(db, sql);
  EXPECT_TRUE(st.ok()) << st.error();
  auto row = st->step();
  EXPECT_TRUE(row.ok() && *row);
  return st->text(0);
}

// Builds a file at an older schema version by applying the first `version` scripts by hand.
void make_file_at_version(const std::string& path, int version, const std::string& extra = "") {
  // Opened with sqlite3_open directly, since open_database would migrate the file to version 3 at
  // once.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  Database db(raw);
  // Script n is MIGRATIONS[n - 1], so version 2 runs entries 0 and 1. The bound of 3 keeps the
  // index within the known scripts when a higher version is asked for.
  for (int n = 1; n <= version && n <= 3; ++n) {
    ASSERT_TRUE(exec_batch(db, MIGRATIONS[n - 1]).ok());
  }
  // Runs after the scripts, so it can fill or alter the tables they made.
  if (!extra.empty()) {
    ASSERT_TRUE(exec_batch(db, extra).ok());
  }
  ASSERT_TRUE(exec_batch(db, "PRAGMA user_version = " + std::to_string(version)).ok());
}

TEST(OpenDatabase, NewFileGetsTheWholeSchemaInWalMode) {
  testing::TempDir dir;
  auto db = open_database(dir.file("ilvane.db"));
  ASSERT_TRUE(db.ok()) << db.error();
  EXPECT_EQ(query_int(*db, "PRAGMA user_version"), 3);
  EXPECT_EQ(query_text(*db, "PRAGMA journal_mode"), "wal");
  // SQLite keeps this switch per connection and not in the file, so it has to be turned on at
  // every open.
  EXPECT_EQ(query_int(*db, "PRAGMA foreign_keys"), 1);
  // An AUTOINCREMENT column would raise this count, because SQLite then adds a table of its own.
  EXPECT_EQ(query_int(*db, "SELECT count(*) FROM sqlite_master WHERE type='table'"), 5);
  // The indexes are picked by name because the text primary key of `settings` brings an automatic
  // index that would be counted too.
  EXPECT_EQ(query_int(*db,
                      "SELECT count(*) FROM sqlite_master WHERE type='index' AND name IN "
                      "('idx_reminders_next','idx_history_occurrence','idx_history_time',"
                      "'idx_history_status','idx_focus_time')"),
            5);
  for (const char* t : {"categories", "reminders", "reminder_history", "focus_sessions", "settings"})
    EXPECT_EQ(query_int(*db, std::string("SELECT count(*) FROM ") + t), 0) << t;
}

TEST(OpenDatabase, CreationScriptIsStoredAsWritten) {
  testing::TempDir dir;
  auto db = open_database(dir.file("ilvane.db"));
  ASSERT_TRUE(db.ok());
  // SQLite keeps each CREATE statement's own text, from "CREATE" to the closing parenthesis.
  const std::string categories =
      "CREATE TABLE categories (\n"
      "        id INTEGER PRIMARY KEY,\n"
      "        name TEXT NOT NULL,\n"
      "        icon TEXT NOT NULL,\n"
      "        gradient_id TEXT NOT NULL,\n"
      "        builtin INTEGER NOT NULL DEFAULT 0,\n"
      "        sort_order INTEGER NOT NULL DEFAULT 0,\n"
      "        created_at INTEGER NOT NULL\n"
      "    )";
  // `categories` suits this check because the later scripts leave it alone. Adding a column makes
  // SQLite rewrite the stored text, so `reminders` would no longer match its first script.
  EXPECT_EQ(query_text(*db, "SELECT sql FROM sqlite_master WHERE name='categories'"), categories);
  EXPECT_EQ(query_text(*db, "SELECT sql FROM sqlite_master WHERE name='idx_history_occurrence'"),
            "CREATE UNIQUE INDEX idx_history_occurrence ON reminder_history(reminder_id, scheduled_at)");
  // The script laid out by its rules: statements on new lines indented by four spaces,
  // one column per line indented by eight, and a trailing line break plus four spaces.
  using Cols = std::vector<std::string>;
  // Every column but the last gets a comma. For `settings` that gives "key TEXT PRIMARY KEY," on
  // one line and "value TEXT NOT NULL" on the next.
  auto table = [](const std::string& name, const Cols& cols) {
    std::string t = "\n    CREATE TABLE " + name + " (";
    for (size_t i = 0; i < cols.size(); ++i) t += "\n        " + cols[i] + (i + 1 < cols.size() ? "," : "");
    return t + "\n    );";
  };
  std::string expected;
  expected += table("categories", {"id INTEGER PRIMARY KEY", "name TEXT NOT NULL", "icon TEXT NOT NULL",
                                   "gradient_id TEXT NOT NULL", "builtin INTEGER NOT NULL DEFAULT 0",
                                   "sort_order INTEGER NOT NULL DEFAULT 0", "created_at INTEGER NOT NULL"});
  // Lists the columns of the first script only; `icon` and `ring_in_quiet` are added by later
  // scripts and must not appear here.
  expected += table(
      "reminders",
      {"id INTEGER PRIMARY KEY", "title TEXT NOT NULL", "description TEXT NOT NULL DEFAULT ''",
       "category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL",
       "recurrence_type TEXT NOT NULL CHECK (recurrence_type IN ('once','daily','weekly','interval'))",
       "scheduled_date TEXT", "scheduled_times TEXT NOT NULL DEFAULT '[]'",
       "recurrence_days TEXT NOT NULL DEFAULT '[]'", "interval_minutes INTEGER", "window_start TEXT", "window_end TEXT",
       "gradient_id TEXT", "enabled INTEGER NOT NULL DEFAULT 1", "snooze_duration INTEGER", "next_fire_at INTEGER",
       "last_fired_at INTEGER", "created_at INTEGER NOT NULL", "updated_at INTEGER NOT NULL"});
  expected += "\n    CREATE INDEX idx_reminders_next ON reminders(enabled, next_fire_at);";
  expected += table(
      "reminder_history",
      {"id INTEGER PRIMARY KEY", "reminder_id INTEGER REFERENCES reminders(id) ON DELETE SET NULL",
       "category_id INTEGER", "title TEXT NOT NULL", "scheduled_at INTEGER NOT NULL", "displayed_at INTEGER",
       "acted_at INTEGER", "snoozed_until INTEGER", "snooze_count INTEGER NOT NULL DEFAULT 0", "status TEXT NOT NULL"});
  expected += "\n    CREATE UNIQUE INDEX idx_history_occurrence ON reminder_history(reminder_id, scheduled_at);";
  expected += "\n    CREATE INDEX idx_history_time ON reminder_history(scheduled_at);";
  expected += "\n    CREATE INDEX idx_history_status ON reminder_history(status);";
  expected += table("focus_sessions",
                    {"id INTEGER PRIMARY KEY", "kind TEXT NOT NULL", "started_at INTEGER NOT NULL",
                     "ended_at INTEGER NOT NULL", "planned_minutes INTEGER NOT NULL", "completed INTEGER NOT NULL"});
  expected += "\n    CREATE INDEX idx_focus_time ON focus_sessions(ended_at);";
  expected += table("settings", {"key TEXT PRIMARY KEY", "value TEXT NOT NULL"});
  expected += "\n    ";
  // Compares every character, spaces included. Files that are already at version 1 do not run this
  // script again, so a schema change belongs in a further script and not in an edit of this one.
  EXPECT_EQ(std::string(MIGRATIONS[0]), expected);
}

// The parameter is the schema version the file has before it is opened.
class OpenOlderFile : public ::testing::TestWithParam<int> {};

// The inserted row names only columns that exist from version 1 on, so the same SQL works for
// every starting version. It is written before the migration, and so shows what old rows hold in
// the added columns: 0 for `ring_in_quiet` and NULL for `icon`.
TEST_P(OpenOlderFile, MigratesExistingRowsToVersionThree) {
  const int version = GetParam();
  testing::TempDir dir;
  const std::string path = dir.file("ilvane.db");
  make_file_at_version(path, version,
                       "INSERT INTO reminders (title, recurrence_type, created_at, updated_at) "
                       "VALUES ('Water', 'daily', 1, 1);");
  auto db = open_database(path);
  ASSERT_TRUE(db.ok()) << db.error();
  EXPECT_EQ(query_int(*db, "PRAGMA user_version"), 3);
  EXPECT_EQ(query_int(*db, "SELECT ring_in_quiet FROM reminders"), 0);
  EXPECT_EQ(query_int(*db, "SELECT icon IS NULL FROM reminders"), 1);
}

// Version 3 covers a file that is already current, where running a script again would fail on a
// duplicate column.
INSTANTIATE_TEST_SUITE_P(Versions, OpenOlderFile, ::testing::Values(1, 2, 3));

// A version above the known scripts is neither refused nor set back to 3. The inner block ends the
// life of the raw connection's Database before the file is opened again.
TEST(OpenDatabase, LaterVersionOpensUnchanged) {
  testing::TempDir dir;
  const std::string path = dir.file("ilvane.db");
  make_file_at_version(path, 3);
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    Database db(raw);
    ASSERT_TRUE(exec_batch(db, "PRAGMA user_version = 7").ok());
  }
  auto db = open_database(path);
  ASSERT_TRUE(db.ok()) << db.error();
  EXPECT_EQ(query_int(*db, "PRAGMA user_version"), 7);
}

TEST(OpenDatabase, FailingScriptKeepsTheLastCommittedVersion) {
  testing::TempDir dir;
  const std::string path = dir.file("ilvane.db");
  // Version 1 that already has the column script 2 adds: script 2 fails.
  make_file_at_version(path, 1, "ALTER TABLE reminders ADD COLUMN icon TEXT;");
  auto db = open_database(path);
  ASSERT_FALSE(db.ok());
  EXPECT_NE(db.error().find("duplicate column name: icon"), std::string::npos) << db.error();

  // Looks at the file through a plain connection, because open_database would run script 2 again
  // and fail the same way. The version must still be 1, so that a later open knows where to
  // resume.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  Database again(raw);
  EXPECT_EQ(query_int(again, "PRAGMA user_version"), 1);
}

TEST(OpenDatabase, PathWithNulFails) {
  // The length of 6 is needed to keep the NUL inside the string; built from the literal alone, the
  // path would end after "a". SQLite's C interface stops at a NUL as well and would open a file of
  // that shorter name.
  auto db = open_database(std::string("a\0b.db", 6));
  EXPECT_FALSE(db.ok());
}

TEST(Schema, ForeignKeysAndUniqueOccurrences) {
  testing::TempDir dir;
  auto db = open_database(dir.file("ilvane.db"));
  ASSERT_TRUE(db.ok());
  // The last two rows are identical, yet both are accepted: a SQLite unique index treats NULLs as
  // different from each other, so occurrences without a reminder never collide.
  ASSERT_TRUE(
      exec_batch(
          *db,
          "INSERT INTO categories (id, name, icon, gradient_id, created_at) VALUES (1,'A','x','y',0);"
          "INSERT INTO reminders (id, title, category_id, recurrence_type, created_at, updated_at)"
          " VALUES (1,'R',1,'daily',0,0);"
          "INSERT INTO reminder_history (reminder_id, title, scheduled_at, status) VALUES (1,'R',100,'done');"
          "INSERT INTO reminder_history (reminder_id, title, scheduled_at, status) VALUES (NULL,'R',100,'done');"
          "INSERT INTO reminder_history (reminder_id, title, scheduled_at, status) VALUES (NULL,'R',100,'done');")
          .ok());
  // The refusal comes from the pair of reminder 1 and time 100 being taken already. The odd status
  // plays no part, as that column has no CHECK.
  EXPECT_FALSE(
      exec_batch(*db, "INSERT INTO reminder_history (reminder_id, title, scheduled_at, status) VALUES (1,'R',100,'x')")
          .ok());
  // Here the CHECK on `recurrence_type` refuses the row, since 'hourly' is not among its four
  // values.
  EXPECT_FALSE(
      exec_batch(*db,
                 "INSERT INTO reminders (title, recurrence_type, created_at, updated_at) VALUES ('R','hourly',0,0)")
          .ok());
  ASSERT_TRUE(exec_batch(*db, "DELETE FROM categories WHERE id = 1").ok());
  EXPECT_EQ(query_int(*db, "SELECT category_id IS NULL FROM reminders WHERE id = 1"), 1);
  // The reminder's own history row survives with its reminder set to NULL and joins the two that
  // had none, which makes three.
  ASSERT_TRUE(exec_batch(*db, "DELETE FROM reminders WHERE id = 1").ok());
  EXPECT_EQ(query_int(*db, "SELECT count(*) FROM reminder_history WHERE reminder_id IS NULL"), 3);
}

TEST(Transaction, RollsBackUnlessCommitted) {
  testing::TempDir dir;
  auto db = open_database(dir.file("ilvane.db"));
  ASSERT_TRUE(db.ok());
  {
    // The guard goes out of scope without a commit, and that alone must undo the insert.
    auto tx = Transaction::begin(*db);
    ASSERT_TRUE(tx.ok());
    ASSERT_TRUE(exec_batch(*db, "INSERT INTO settings VALUES ('a','1')").ok());
  }
  EXPECT_EQ(query_int(*db, "SELECT count(*) FROM settings"), 0);
  // Autocommit being on again means that no transaction is left open on the connection.
  EXPECT_TRUE(sqlite3_get_autocommit(*db));
  {
    auto tx = Transaction::begin(*db);
    ASSERT_TRUE(tx.ok());
    // Uses the same key as before, so a row left behind by the first block would make this insert
    // fail on the primary key.
    ASSERT_TRUE(exec_batch(*db, "INSERT INTO settings VALUES ('a','1')").ok());
    ASSERT_TRUE(tx->commit().ok());
  }
  EXPECT_EQ(query_int(*db, "SELECT count(*) FROM settings"), 1);
}

// The connection has to stay open throughout, because SQLite normally deletes the log when the
// last connection closes, and file_size throws for a missing file. A checkpoint that only copied
// the pages back would leave the log at its old size, so a size of 0 shows that it was truncated.
TEST(Checkpoint, TruncatesTheLog) {
  testing::TempDir dir;
  const std::string path = dir.file("ilvane.db");
  auto db = open_database(path);
  ASSERT_TRUE(db.ok());
  ASSERT_TRUE(exec_batch(*db, "INSERT INTO settings VALUES ('a','1')").ok());
  EXPECT_GT(std::filesystem::file_size(path + "-wal"), 0u);
  checkpoint(*db);
  EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
}

}  // namespace
}  // namespace ilvane
