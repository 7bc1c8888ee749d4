#pragma once
// The statements of reminder delivery and the focus timer: what the scheduler reads to
// find what is due, how a card's row moves from queued to shown to answered, a finished
// focus phase's row, and a reminder's deletion with its open rows. The caller passes
// the open connection and holds the database lock.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "db/records.h"
#include "util/result.h"

namespace ilvane {

Result<std::optional<HistoryEntry>> get_history_row(sqlite3* db, int64_t id);
// Rows still queued or shown, by due instant: what a previous run left on screen.
Result<std::vector<HistoryEntry>> open_history_rows(sqlite3* db);
// Snoozed rows whose snooze has run out by `now`, by snooze end.
Result<std::vector<HistoryEntry>> ended_snoozes(sqlite3* db, int64_t now);

// Enabled reminders whose next fire time is at or before `now`, by fire time.
Result<std::vector<Reminder>> due_reminders(sqlite3* db, int64_t now);
// (id, next fire time) of the enabled reminders due by `now`. A read that fails ends
// the list where it stands.
std::vector<std::pair<int64_t, int64_t>> due_fire_times(sqlite3* db, int64_t now);
// Puts a due fire time back after a rescheduling, unless the reminder was switched off.
Status restore_fire_time(sqlite3* db, int64_t id, int64_t at);
// The earliest enabled fire time or snooze end, in seconds; none when there is neither.
Result<std::optional<int64_t>> next_due_instant(sqlite3* db);

// Marks a queued or shown row shown, keeping the first display time.
Status mark_history_shown(sqlite3* db, int64_t id, int64_t displayed_at);

// The row a card answers: the history ids of a reset or an import can be reused by
// another occurrence, so a row counts only while it still has the card's reminder and
// due instant.
struct CardRow {
  int64_t id = 0;
  std::optional<int64_t> reminderId;
  int64_t scheduledAt = 0;
};
// Each returns whether the row was still the card's.
Result<bool> snooze_card_row(sqlite3* db, const CardRow& row, int64_t snoozed_until, int64_t acted_at);
// `status` is done or dismissed; a snooze end is cleared.
Result<bool> close_card_row(sqlite3* db, const CardRow& row, HistoryStatus status, int64_t acted_at);

Status insert_focus_session(sqlite3* db, const FocusSession& session);

// Ends the reminder's open rows as dismissed (they stay, their link becoming NULL, so
// the figures drawn from the history keep counting them), then deletes the reminder.
Status delete_reminder_keeping_history(sqlite3* db, int64_t id);

}  // namespace ilvane
