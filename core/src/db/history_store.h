#pragma once
// Occurrences of reminders (history rows) and finished focus phases: recording an
// occurrence, moving it between statuses, range reads and the first moment of use.
// The caller passes the open connection and holds the database lock.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "db/records.h"
#include "util/result.h"

namespace ilvane {

inline constexpr std::string_view HISTORY_COLS =
    "id, reminder_id, title, scheduled_at, displayed_at, acted_at, snoozed_until, snooze_count, status";

Result<HistoryEntry> history_from_row(const Stmt& st);

// The new row's id, or none when this reminder already has a row for this due instant.
Result<std::optional<int64_t>> insert_history(sqlite3* db, const Reminder& reminder, int64_t due,
                                              HistoryStatus status);
Status set_history_status(sqlite3* db, int64_t id, HistoryStatus status, int64_t acted_at);
Status snooze_history(sqlite3* db, int64_t id, int64_t snoozed_until, int64_t acted_at);
Status requeue_history(sqlite3* db, int64_t id);

// Half-open ranges [from, to), ascending.
Result<std::vector<HistoryEntry>> history_between(sqlite3* db, int64_t from, int64_t to);
Result<std::vector<FocusSession>> focus_sessions_between(sqlite3* db, int64_t from, int64_t to);
// Every row, ascending (history by due time, focus sessions by end time), ties by id.
Result<std::vector<HistoryEntry>> all_history(sqlite3* db);
Result<std::vector<FocusSession>> all_focus_sessions(sqlite3* db);

// The earliest creation of any category or reminder.
Result<std::optional<int64_t>> first_use_time(sqlite3* db);

}  // namespace ilvane
