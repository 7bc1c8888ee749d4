#include "db/database.h"

#include <cstring>
#include <iterator>

namespace ilvane {

const char* const MIGRATIONS[3] = {
    R"SQL(
    CREATE TABLE categories (
        id INTEGER PRIMARY KEY,
        name TEXT NOT NULL,
        icon TEXT NOT NULL,
        gradient_id TEXT NOT NULL,
        builtin INTEGER NOT NULL DEFAULT 0,
        sort_order INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL
    );
    CREATE TABLE reminders (
        id INTEGER PRIMARY KEY,
        title TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT '',
        category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
        recurrence_type TEXT NOT NULL CHECK (recurrence_type IN ('once','daily','weekly','interval')),
        scheduled_date TEXT,
        scheduled_times TEXT NOT NULL DEFAULT '[]',
        recurrence_days TEXT NOT NULL DEFAULT '[]',
        interval_minutes INTEGER,
        window_start TEXT,
        window_end TEXT,
        gradient_id TEXT,
        enabled INTEGER NOT NULL DEFAULT 1,
        snooze_duration INTEGER,
        next_fire_at INTEGER,
        last_fired_at INTEGER,
        created_at INTEGER NOT NULL,
        updated_at INTEGER NOT NULL
    );
    CREATE INDEX idx_reminders_next ON reminders(enabled, next_fire_at);
    CREATE TABLE reminder_history (
        id INTEGER PRIMARY KEY,
        reminder_id INTEGER REFERENCES reminders(id) ON DELETE SET NULL,
        category_id INTEGER,
        title TEXT NOT NULL,
        scheduled_at INTEGER NOT NULL,
        displayed_at INTEGER,
        acted_at INTEGER,
        snoozed_until INTEGER,
        snooze_count INTEGER NOT NULL DEFAULT 0,
        status TEXT NOT NULL
    );
    CREATE UNIQUE INDEX idx_history_occurrence ON reminder_history(reminder_id, scheduled_at);
    CREATE INDEX idx_history_time ON reminder_history(scheduled_at);
    CREATE INDEX idx_history_status ON reminder_history(status);
    CREATE TABLE focus_sessions (
        id INTEGER PRIMARY KEY,
        kind TEXT NOT NULL,
        started_at INTEGER NOT NULL,
        ended_at INTEGER NOT NULL,
        planned_minutes INTEGER NOT NULL,
        completed INTEGER NOT NULL
    );
    CREATE INDEX idx_focus_time ON focus_sessions(ended_at);
    CREATE TABLE settings (
        key TEXT PRIMARY KEY,
        value TEXT NOT NULL
    );
    )SQL",
    "ALTER TABLE reminders ADD COLUMN icon TEXT;",
    "ALTER TABLE reminders ADD COLUMN ring_in_quiet INTEGER NOT NULL DEFAULT 0;",
};

// The history by due time with what the agenda and the day counts read of a row, so
// those reads never visit the table. A reminder's snoozed rows, few at any time. The
// "done" rows by answer time and by title, so the journey steps from one answered day
// to the next and counts a title's rows within the index instead of reading each row.
// The partial indexes lead with `status` although it is fixed there: a query naming the
// status then matches two of their columns and SQLite takes them over
// idx_history_status, which matches one.
const char* const HISTORY_INDEXES[4] = {
    "CREATE INDEX IF NOT EXISTS idx_history_day "
    "ON reminder_history(scheduled_at, reminder_id, status, snooze_count, category_id)",
    "CREATE INDEX IF NOT EXISTS idx_history_snoozed "
    "ON reminder_history(status, reminder_id, snoozed_until) WHERE status = 'snoozed'",
    "CREATE INDEX IF NOT EXISTS idx_history_answered "
    "ON reminder_history(status, COALESCE(acted_at, scheduled_at), scheduled_at) WHERE status = 'done'",
    "CREATE INDEX IF NOT EXISTS idx_history_titles ON reminder_history(status, title, scheduled_at) "
    "WHERE status = 'done'",
};

// An index of the done rows that earlier builds made for the journey, which no read
// uses since: it only cost room and writes.
constexpr std::string_view kRetiredIndexes = "DROP INDEX IF EXISTS idx_history_done";

namespace {

// Building the indexes over 200,000 history rows takes about a third of a second; a
// larger history gets them from build_history_indexes once the program is up.
constexpr int64_t kIndexAtOpenRows = 200000;

Result<int64_t> query_int64(sqlite3* db, std::string_view sql) {
  auto st = Stmt::prepare(db, sql);
  if (!st) return std::move(st).take_error();
  auto row = st->step();
  if (!row) return std::move(row).take_error();
  return *row ? st->int64(0) : 0;
}

}  // namespace

Database& Database::operator=(Database&& o) noexcept {
  if (this != &o) {
    if (db_) sqlite3_close_v2(db_);
    db_ = o.db_;
    o.db_ = nullptr;
  }
  return *this;
}

Database::~Database() {
  if (db_) sqlite3_close_v2(db_);
}

std::string db_error(sqlite3* db) {
  const char* m = db ? sqlite3_errmsg(db) : nullptr;
  return m ? m : "out of memory";
}

Status exec_batch(sqlite3* db, std::string_view sql) {
  const char* p = sql.data();
  const char* end = sql.data() + sql.size();
  while (p < end) {
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, p, static_cast<int>(end - p), &st, &tail) != SQLITE_OK) return err(db_error(db));
    if (!st) break;  // only white space or comments were left
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      std::string m = db_error(db);
      sqlite3_finalize(st);
      return err(std::move(m));
    }
    sqlite3_finalize(st);
    p = tail;
  }
  return {};
}

Result<Database> open_database(const std::string& path) {
  if (std::memchr(path.data(), '\0', path.size()) != nullptr) return err("path contains a NUL character");
  sqlite3* raw = nullptr;
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK) return err(raw ? db_error(raw) : sqlite3_errstr(rc));

  if (auto s = exec_batch(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA busy_timeout=3000;"); !s)
    return std::move(s).take_error();

  int64_t version = 0;
  {
    auto st = Stmt::prepare(db, "PRAGMA user_version");
    if (!st) return std::move(st).take_error();
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    if (*row) version = st->int64(0);
  }

  for (int64_t n = 1; n <= 3; ++n) {
    if (n <= version) continue;
    auto tx = Transaction::begin(db);
    if (!tx) return std::move(tx).take_error();
    if (auto s = exec_batch(db, MIGRATIONS[n - 1]); !s) return std::move(s).take_error();
    if (auto s = exec_batch(db, "PRAGMA user_version = " + std::to_string(n)); !s) return std::move(s).take_error();
    if (auto s = tx->commit(); !s) return std::move(s).take_error();
  }
  // A file from a later build may have another history table: it is left as it is.
  // Row ids only grow, so the largest is a cheap upper bound of the row count.
  if (version <= 3) {
    auto rows = query_int64(db, "SELECT COALESCE(MAX(id), 0) FROM reminder_history");
    if (!rows) return std::move(rows).take_error();
    if (*rows <= kIndexAtOpenRows) {
      auto tx = Transaction::begin(db);
      if (!tx) return std::move(tx).take_error();
      if (auto s = exec_batch(db, kRetiredIndexes); !s) return std::move(s).take_error();
      for (const char* index : HISTORY_INDEXES)
        if (auto s = exec_batch(db, index); !s) return std::move(s).take_error();
      if (auto s = tx->commit(); !s) return std::move(s).take_error();
    }
  }
  return db;
}

Result<bool> history_indexes_missing(sqlite3* db) {
  auto version = query_int64(db, "PRAGMA user_version");
  if (!version) return std::move(version).take_error();
  if (*version > 3) return false;
  auto present =
      query_int64(db,
                  "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                  "('idx_history_day', 'idx_history_snoozed', 'idx_history_answered', 'idx_history_titles')");
  if (!present) return std::move(present).take_error();
  return *present < static_cast<int64_t>(std::size(HISTORY_INDEXES));
}

Result<bool> index_present(sqlite3* db, std::string_view name) {
  auto st = Stmt::prepare(db, "SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1)");
  if (!st) return std::move(st).take_error();
  st->bind(1, name);
  auto row = st->step();
  if (!row) return std::move(row).take_error();
  return *row && st->int64(0) != 0;
}

Status build_history_indexes(const std::string& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK) return err(raw ? db_error(raw) : sqlite3_errstr(rc));
  if (auto s = exec_batch(db, "PRAGMA busy_timeout=3000"); !s) return s;
  // One index a statement: the program's connection waits to write only while one is
  // being written, and reads on throughout.
  if (auto s = exec_batch(db, kRetiredIndexes); !s) return s;
  for (const char* index : HISTORY_INDEXES)
    if (auto s = exec_batch(db, index); !s) return s;
  return {};
}

void checkpoint(sqlite3* db) { (void)exec_batch(db, "PRAGMA wal_checkpoint(TRUNCATE)"); }

Result<Stmt> Stmt::prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
    std::string m = db_error(db);
    sqlite3_finalize(st);
    return err(std::move(m));
  }
  if (!st) return err("empty statement");
  return Stmt(db, st);
}

Stmt::~Stmt() {
  if (st_) sqlite3_finalize(st_);
}

Stmt& Stmt::bind(int i, int64_t v) {
  sqlite3_bind_int64(st_, i, v);
  return *this;
}

Stmt& Stmt::bind(int i, double v) {
  sqlite3_bind_double(st_, i, v);
  return *this;
}

Stmt& Stmt::bind(int i, std::string_view v) {
  sqlite3_bind_text64(st_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

Stmt& Stmt::bind_null(int i) {
  sqlite3_bind_null(st_, i);
  return *this;
}

Result<bool> Stmt::step() {
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return err(db_error(db_));
}

Status Stmt::run() {
  for (;;) {
    auto r = step();
    if (!r) return std::move(r).take_error();
    if (!*r) return {};
  }
}

Stmt& Stmt::reset() {
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
  return *this;
}

bool Stmt::is_null(int col) const { return sqlite3_column_type(st_, col) == SQLITE_NULL; }
int Stmt::column_type(int col) const { return sqlite3_column_type(st_, col); }
int64_t Stmt::int64(int col) const { return sqlite3_column_int64(st_, col); }
double Stmt::real(int col) const { return sqlite3_column_double(st_, col); }

std::string Stmt::text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
  const int n = sqlite3_column_bytes(st_, col);
  return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

std::optional<int64_t> Stmt::opt_int64(int col) const {
  if (is_null(col)) return std::nullopt;
  return int64(col);
}

std::optional<std::string> Stmt::opt_text(int col) const {
  if (is_null(col)) return std::nullopt;
  return text(col);
}

Result<Transaction> Transaction::begin(sqlite3* db) {
  const bool nested = !sqlite3_get_autocommit(db);
  if (auto s = exec_batch(db, nested ? "SAVEPOINT ilvane_nested" : "BEGIN DEFERRED"); !s)
    return std::move(s).take_error();
  return Transaction(db, nested);
}

Status Transaction::commit() {
  if (auto s = exec_batch(db_, nested_ ? "RELEASE ilvane_nested" : "COMMIT"); !s)
    return s;  // the destructor rolls back
  db_ = nullptr;
  return {};
}

Transaction::~Transaction() {
  if (!db_ || sqlite3_get_autocommit(db_)) return;
  if (nested_)
    (void)exec_batch(db_, "ROLLBACK TO ilvane_nested; RELEASE ilvane_nested");
  else
    (void)exec_batch(db_, "ROLLBACK");
}

}  // namespace ilvane
