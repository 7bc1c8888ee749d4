#pragma once
// The one SQLite connection: opening and migrating "ilvane.db", the exit checkpoint,
// and the small statement and transaction helpers every store operation uses.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace ilvane {

// Owns the connection. The program opens it once and keeps it for the whole run.
class Database {
 public:
  Database() = default;
  explicit Database(sqlite3* db) : db_(db) {}
  Database(Database&& o) noexcept : db_(o.db_) { o.db_ = nullptr; }
  Database& operator=(Database&& o) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  sqlite3* get() const { return db_; }
  operator sqlite3*() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

extern const char* const MIGRATIONS[3];

// Indexes on reminder_history that the reads and the scheduler need at scale. They are
// created when the file is opened, not by a migration: an index stores no row, so the
// file keeps its version, a backup is unchanged, and an older build that opens the
// file keeps them up to date without knowing them.
extern const char* const HISTORY_INDEXES[4];

// Opens and migrates the file, then creates the history indexes unless the history is
// too large to index without holding up the start (see build_history_indexes).
Result<Database> open_database(const std::string& path);
// Whether the file is at version 3 or below and lacks a history index.
Result<bool> history_indexes_missing(sqlite3* db);
// Whether the file holds the index of this name; a large history lacks the history
// indexes for a while after the start.
Result<bool> index_present(sqlite3* db, std::string_view name);
// Creates the history indexes on a connection of its own, for a large history, once
// the program is up: the program's connection reads on meanwhile.
Status build_history_indexes(const std::string& path);
void checkpoint(sqlite3* db);

// Runs a batch of statements, stepping each once and ignoring its rows.
Status exec_batch(sqlite3* db, std::string_view sql);

std::string db_error(sqlite3* db);

// A prepared statement with numbered parameters. Texts bind with their byte length,
// so a text holding U+0000 survives.
class Stmt {
 public:
  static Result<Stmt> prepare(sqlite3* db, std::string_view sql);
  Stmt(Stmt&& o) noexcept : db_(o.db_), st_(o.st_) { o.st_ = nullptr; }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt& operator=(Stmt&&) = delete;
  ~Stmt();

  Stmt& bind(int i, int64_t v);
  Stmt& bind(int i, int v) { return bind(i, static_cast<int64_t>(v)); }
  Stmt& bind(int i, bool v) { return bind(i, static_cast<int64_t>(v ? 1 : 0)); }
  Stmt& bind(int i, double v);
  Stmt& bind(int i, std::string_view v);
  Stmt& bind(int i, const std::string& v) { return bind(i, std::string_view(v)); }
  Stmt& bind(int i, const char* v) { return bind(i, std::string_view(v)); }
  Stmt& bind_null(int i);
  template <class T>
  Stmt& bind(int i, const std::optional<T>& v) {
    return v ? bind(i, *v) : bind_null(i);
  }

  // true when a row is ready, false when done; an error carries SQLite's message.
  Result<bool> step();
  // Runs a statement meant for its effect to the end.
  Status run();
  Stmt& reset();

  bool is_null(int col) const;
  int64_t int64(int col) const;
  double real(int col) const;
  std::string text(int col) const;
  std::optional<int64_t> opt_int64(int col) const;
  std::optional<std::string> opt_text(int col) const;
  int column_type(int col) const;

  sqlite3_stmt* raw() const { return st_; }

 private:
  Stmt(sqlite3* db, sqlite3_stmt* st) : db_(db), st_(st) {}
  sqlite3* db_;
  sqlite3_stmt* st_;
};

// Rolls back unless committed, so no error path leaves a transaction open. Begun inside
// another transaction it is a savepoint, so an operation that keeps its own writes atomic
// can also run as one step of a larger atomic operation.
class Transaction {
 public:
  static Result<Transaction> begin(sqlite3* db);
  Transaction(Transaction&& o) noexcept : db_(o.db_), nested_(o.nested_) { o.db_ = nullptr; }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  Status commit();

 private:
  Transaction(sqlite3* db, bool nested) : db_(db), nested_(nested) {}
  sqlite3* db_;
  bool nested_ = false;
};

}  // namespace ilvane
