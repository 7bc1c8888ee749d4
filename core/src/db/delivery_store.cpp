/*
 * Finds what is due and moves history rows through their statuses with SQL statements, holding no
 * state between calls. The reads that list history rows share read_history_rows, and the two
 * answers to a card share update_card_row, which turns "no row matched" into false rather than an
 * error. Status conditions in the SQL decide which rows a change may touch, so the callers need
 * not read a row first.
 */
#include "db/delivery_store.h"

#include <string>

#include "db/database.h"
#include "db/history_store.h"
#include "db/reminder_store.h"

namespace ilvane {

namespace {

// `tail` is the statement from " FROM" onwards, leading space included, because it is joined
// straight to the column list that history_from_row reads by position. `param`, when given, fills
// ?1. One row that does not map fails the whole read.
Result<std::vector<HistoryEntry>> read_history_rows(sqlite3* db, std::string_view tail, std::optional<int64_t> param) {
  auto st = Stmt::prepare(db, "SELECT " + std::string(HISTORY_COLS) + std::string(tail));
  if (!st) return std::move(st).take_error();
  if (param) st->bind(1, *param);
  std::vector<HistoryEntry> rows;
  for (;;) {
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    if (!*row) break;
    auto entry = history_from_row(*st);
    if (!entry) return std::move(entry).take_error();
    rows.push_back(std::move(*entry));
  }
  return rows;
}

// Takes the prepare result as it came, so a failed prepare is reported here once for both callers.
// The statement must number its parameters to match: ?1, ?3, ?4 and ?5 are bound here, ?2 is left
// to the caller.
Result<bool> update_card_row(Result<Stmt> st, sqlite3* db, const CardRow& row, int64_t acted_at) {
  if (!st) return std::move(st).take_error();
  st->bind(1, row.id).bind(3, acted_at).bind(4, row.reminderId).bind(5, row.scheduledAt);
  if (auto r = st->run(); !r) return std::move(r).take_error();
  // The count belongs to the latest write on this connection, so nothing may write between the run
  // and this line. As id is the primary key it is 0 or 1.
  return sqlite3_changes(db) > 0;
}

}  // namespace

Result<std::optional<HistoryEntry>> get_history_row(sqlite3* db, int64_t id) {
  auto st = Stmt::prepare(db, "SELECT " + std::string(HISTORY_COLS) + " FROM reminder_history WHERE id = ?1");
  if (!st) return std::move(st).take_error();
  st->bind(1, id);
  auto row = st->step();
  if (!row) return std::move(row).take_error();
  // An unknown id is a success with an empty value, distinct from a failed read.
  if (!*row) return std::optional<HistoryEntry>();
  auto entry = history_from_row(*st);
  if (!entry) return std::move(entry).take_error();
  return std::optional<HistoryEntry>(std::move(*entry));
}

Result<std::vector<HistoryEntry>> open_history_rows(sqlite3* db) {
  return read_history_rows(db, " FROM reminder_history WHERE status IN ('queued','shown') ORDER BY scheduled_at",
                           std::nullopt);
}

Result<std::vector<HistoryEntry>> ended_snoozes(sqlite3* db, int64_t now) {
  return read_history_rows(
      db, " FROM reminder_history WHERE status='snoozed' AND snoozed_until <= ?1 ORDER BY snoozed_until", now);
}

Result<std::vector<Reminder>> due_reminders(sqlite3* db, int64_t now) {
  return query_reminders(
      db,
      " FROM reminders r WHERE r.enabled = 1 AND r.next_fire_at IS NOT NULL AND r.next_fire_at <= ?1 "
      "ORDER BY r.next_fire_at",
      [&](Stmt& st) { st.bind(1, now); });
}

std::vector<std::pair<int64_t, int64_t>> due_fire_times(sqlite3* db, int64_t now) {
  std::vector<std::pair<int64_t, int64_t>> due;
  auto st = Stmt::prepare(db,
                          "SELECT id, next_fire_at FROM reminders WHERE enabled = 1 AND next_fire_at IS NOT NULL "
                          "AND next_fire_at <= ?1");
  // A failed prepare gives an empty list, which the caller cannot tell from nothing being due.
  if (!st) return due;
  st->bind(1, now);
  for (auto row = st->step(); row && *row; row = st->step()) due.emplace_back(st->int64(0), st->int64(1));
  return due;
}

Status restore_fire_time(sqlite3* db, int64_t id, int64_t at) {
  // A reminder that is switched off or gone matches no row, and that still counts as success.
  auto st = Stmt::prepare(db, "UPDATE reminders SET next_fire_at = ?2 WHERE id = ?1 AND enabled = 1");
  if (!st) return std::move(st).take_error();
  return st->bind(1, id).bind(2, at).run();
}

Result<std::optional<int64_t>> next_due_instant(sqlite3* db) {
  auto st = Stmt::prepare(db,
                          "SELECT MIN(t) FROM (\n"
                          "    SELECT MIN(next_fire_at) AS t FROM reminders WHERE enabled = 1\n"
                          "    UNION ALL\n"
                          "    SELECT MIN(snoozed_until) AS t FROM reminder_history WHERE status = 'snoozed'\n"
                          ")");
  if (!st) return std::move(st).take_error();
  auto row = st->step();
  if (!row) return std::move(row).take_error();
  if (!*row) return std::optional<int64_t>();
  // MIN without GROUP BY yields one row even over empty tables, so "neither" arrives as NULL. MIN
  // also skips a NULL from one side: no fire time and a snooze end of 300 give 300.
  return st->opt_int64(0);
}

Status mark_history_shown(sqlite3* db, int64_t id, int64_t displayed_at) {
  // A row first displayed at 100 and marked again at 160 keeps 100. An answered or snoozed row is
  // not reopened, and matching no row is no error.
  auto st = Stmt::prepare(db,
                          "UPDATE reminder_history SET status='shown', displayed_at=COALESCE(displayed_at, ?2) "
                          "WHERE id=?1 AND status IN ('queued','shown')");
  if (!st) return std::move(st).take_error();
  return st->bind(1, id).bind(2, displayed_at).run();
}

Result<bool> snooze_card_row(sqlite3* db, const CardRow& row, int64_t snoozed_until, int64_t acted_at) {
  // IS, unlike =, also matches when both sides are NULL, so a card without a reminder can still
  // find its row.
  auto st = Stmt::prepare(db,
                          "UPDATE reminder_history SET status='snoozed', snoozed_until=?2, acted_at=?3, "
                          "snooze_count=snooze_count+1 "
                          "WHERE id=?1 AND reminder_id IS ?4 AND scheduled_at=?5");
  if (st) st->bind(2, snoozed_until);
  return update_card_row(std::move(st), db, row, acted_at);
}

Result<bool> close_card_row(sqlite3* db, const CardRow& row, HistoryStatus status, int64_t acted_at) {
  auto st = Stmt::prepare(db,
                          "UPDATE reminder_history SET status=?2, acted_at=?3, snoozed_until=NULL "
                          "WHERE id=?1 AND reminder_id IS ?4 AND scheduled_at=?5");
  if (st) st->bind(2, history_status_text(status));
  return update_card_row(std::move(st), db, row, acted_at);
}

Status insert_focus_session(sqlite3* db, const FocusSession& session) {
  auto st = Stmt::prepare(db, insert_sql("INSERT INTO focus_sessions", kFocusColumns));
  if (!st) return std::move(st).take_error();
  bind_row(*st, session, kFocusColumns, RowId::Assigned);
  return st->run();
}

Status delete_reminder_keeping_history(sqlite3* db, int64_t id) {
  // This must come before the delete: the foreign key then sets reminder_id to NULL, and the open
  // rows could no longer be found by reminder. If it fails, the reminder is kept.
  auto dismiss = Stmt::prepare(db,
                               "UPDATE reminder_history SET status='dismissed' "
                               "WHERE reminder_id=?1 AND status IN ('queued','shown','snoozed')");
  if (!dismiss) return std::move(dismiss).take_error();
  if (auto r = dismiss->bind(1, id).run(); !r) return r;
  auto del = Stmt::prepare(db, "DELETE FROM reminders WHERE id = ?1");
  if (!del) return std::move(del).take_error();
  return del->bind(1, id).run();
}

}  // namespace ilvane
