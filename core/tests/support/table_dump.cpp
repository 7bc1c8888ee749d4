#include "table_dump.h"

#include <sqlite3.h>

namespace ilvane::testing {

std::string dump_tables(sqlite3* db) {
  std::string out;
  for (const char* table : {"categories", "reminders", "reminder_history", "focus_sessions", "settings"}) {
    out += table;
    out += ":\n";
    const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY 1";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      out += std::string("error: ") + sqlite3_errmsg(db) + "\n";
      continue;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const int type = sqlite3_column_type(st, c);
        const auto* text = sqlite3_column_text(st, c);
        out += type == SQLITE_NULL ? "NULL" : std::to_string(type) + ":" + reinterpret_cast<const char*>(text);
        out += '|';
      }
      out += '\n';
    }
    sqlite3_finalize(st);
  }
  return out;
}

}  // namespace ilvane::testing
