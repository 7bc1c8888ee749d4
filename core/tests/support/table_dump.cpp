/*
 * Turns query results into text, so that two states of the database can be compared as strings.
 */
#include "table_dump.h"

#include <sqlite3.h>

namespace ilvane::testing {

std::string query_rows(sqlite3* db, const std::string& sql, bool types) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return std::string("error: ") + sqlite3_errmsg(db) + "\n";
  }
  std::string out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      // Read before the text, because sqlite3_column_text may convert the value and the type is
      // then undefined.
      const int type = sqlite3_column_type(st, c);
      if (types) out += std::to_string(type) + ":";
      // The text of a NULL is a null pointer, which must not be appended to a string.
      out += type == SQLITE_NULL ? "NULL" : reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      out += '|';
    }
    out += '\n';
  }
  sqlite3_finalize(st);
  return out;
}

std::string dump_tables(sqlite3* db) {
  std::string out;
  // A new table has to be added here to be compared; sorting by the first column keeps dumps
  // comparable.
  for (const char* table : {"categories", "reminders", "reminder_history", "focus_sessions", "settings"})
    out += std::string(table) + ":\n" + query_rows(db, std::string("SELECT * FROM ") + table + " ORDER BY 1", true);
  return out;
}

}  // namespace ilvane::testing
