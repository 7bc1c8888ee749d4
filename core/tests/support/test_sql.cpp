/*
 * Runs single statements with values bound in the order given. All three public functions go
 * through prepared(), then either run the statement or read the first column of its first row.
 */
#include "test_sql.h"

#include "db/database.h"

namespace ilvane::testing {
namespace {

Result<Stmt> prepared(sqlite3* db, std::string_view sql, std::initializer_list<SqlValue> params) {
  auto st = Stmt::prepare(db, sql);
  if (!st) return st;
  // SQLite numbers parameters from 1.
  int i = 1;
  for (const SqlValue& p : params) {
    if (const auto* n = std::get_if<int64_t>(&p)) {
      st->bind(i, *n);
    } else if (const auto* s = std::get_if<std::string>(&p)) {
      st->bind(i, *s);
    } else {
      // Whatever is neither a number nor a string is bound as NULL.
      st->bind_null(i);
    }
    ++i;
  }
  return st;
}

}  // namespace

Status exec_sql(sqlite3* db, std::string_view sql, std::initializer_list<SqlValue> params) {
  auto st = prepared(db, sql, params);
  if (!st) return std::move(st).take_error();
  return st->run();
}

std::optional<int64_t> query_int64(sqlite3* db, std::string_view sql, std::initializer_list<SqlValue> params) {
  auto st = prepared(db, sql, params);
  if (!st) return std::nullopt;
  auto row = st->step();
  // A failed step and an empty result both give none, so callers cannot tell them apart.
  if (!row || !*row) return std::nullopt;
  return st->opt_int64(0);
}

std::optional<std::string> query_text(sqlite3* db, std::string_view sql, std::initializer_list<SqlValue> params) {
  auto st = prepared(db, sql, params);
  if (!st) return std::nullopt;
  auto row = st->step();
  // NULL is checked first, so it gives none rather than a string.
  if (!row || !*row || st->is_null(0)) return std::nullopt;
  return st->text(0);
}

}  // namespace ilvane::testing
