#pragma once
// Occurrences of reminders (history rows) and finished focus phases: recording an
// occurrence, moving it between statuses, range reads and the first moment of use.
// The caller passes the open connection and holds the database lock.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "db/columns.h"
#include "db/database.h"
#include "db/records.h"
#include "util/result.h"

namespace ilvane {

// A history row's columns as HISTORY_COLS selects them. Rows also keep the category the
// reminder had when it came due, which no entry carries.
inline constexpr auto kHistoryColumns = std::tuple{
    column("id", &HistoryEntry::id),
    column("reminder_id", &HistoryEntry::reminderId),
    column("title", &HistoryEntry::title),
    column("scheduled_at", &HistoryEntry::scheduledAt),
    column("displayed_at", &HistoryEntry::displayedAt),
    column("acted_at", &HistoryEntry::actedAt),
    column("snoozed_until", &HistoryEntry::snoozedUntil),
    column("snooze_count", &HistoryEntry::snoozeCount),
    column("status", &HistoryEntry::status),
};
inline constexpr SqlText kHistorySelect = select_list(kHistoryColumns, "");
inline constexpr std::string_view HISTORY_COLS = kHistorySelect.view();

inline constexpr auto kFocusColumns = std::tuple{
    column("id", &FocusSession::id),
    column("kind", &FocusSession::kind),
    column("started_at", &FocusSession::startedAt),
    column("ended_at", &FocusSession::endedAt),
    column("planned_minutes", &FocusSession::plannedMinutes),
    column("completed", &FocusSession::completed),
};

Result<HistoryEntry> history_from_row(const Stmt& st);

// The new row's id, or none when this reminder already has a row for this due instant.
Result<std::optional<int64_t>> insert_history(sqlite3* db, const Reminder& reminder, int64_t due, HistoryStatus status);
Status set_history_status(sqlite3* db, int64_t id, HistoryStatus status, int64_t acted_at);
Status snooze_history(sqlite3* db, int64_t id, int64_t snoozed_until, int64_t acted_at);
Status requeue_history(sqlite3* db, int64_t id);
// requeue_history on one prepared statement, for a pass that brings back thousands of rows.
class HistoryRequeue {
 public:
  static Result<HistoryRequeue> prepare(sqlite3* db);
  Status row(int64_t id);

 private:
  explicit HistoryRequeue(Stmt st) : st_(std::move(st)) {}
  Stmt st_;
};

// Half-open ranges [from, to), ascending.
Result<std::vector<HistoryEntry>> history_between(sqlite3* db, int64_t from, int64_t to);
// The latest `limit` rows of [from, to) that were put in front of the person (not
// suppressed, not queued): history_between's rows without those, last first.
Result<std::vector<HistoryEntry>> latest_shown_history(sqlite3* db, int64_t from, int64_t to, int64_t limit);
Result<std::vector<FocusSession>> focus_sessions_between(sqlite3* db, int64_t from, int64_t to);
// Every row, ascending (history by due time, focus sessions by end time), ties by id.
Result<std::vector<HistoryEntry>> all_history(sqlite3* db);
Result<std::vector<FocusSession>> all_focus_sessions(sqlite3* db);

// What the agenda and today's figures need of a row: whose occurrence, when, how it went.
struct Occurrence {
  std::optional<int64_t> reminderId;
  int64_t scheduledAt = 0;
  std::string status;
};
// The rows of [from, to) by due time (rows due together in no set order), without the rest.
Result<std::vector<Occurrence>> occurrences_between(sqlite3* db, int64_t from, int64_t to);
// The same rows handed over one at a time, with the status valid only for the call: a
// calendar's range holds tens of thousands, which need never be kept as records.
Status each_occurrence(sqlite3* db, int64_t from, int64_t to,
                       const std::function<void(std::optional<int64_t> reminder_id, int64_t scheduled_at,
                                                std::string_view status)>& visit);

// The rows of [from, to) counted in the database: by status, and those snoozed at least once.
struct HistoryCounts {
  int64_t done = 0;
  int64_t dismissed = 0;
  int64_t missed = 0;
  int64_t snoozed = 0;
};
// Counts range after range on one prepared statement: the statistics ask this of up to
// sixty days.
class HistoryCounter {
 public:
  static Result<HistoryCounter> prepare(sqlite3* db);
  Result<HistoryCounts> between(int64_t from, int64_t to);

 private:
  explicit HistoryCounter(Stmt st) : st_(std::move(st)) {}
  Stmt st_;
};

// Asks, range after range, whether a row of it has the status "done", on one prepared
// statement: the streak asks this of up to a year of days.
class DoneProbe {
 public:
  static Result<DoneProbe> prepare(sqlite3* db);
  Result<bool> any_between(int64_t from, int64_t to);

 private:
  explicit DoneProbe(Stmt st) : st_(std::move(st)) {}
  Stmt st_;
};

// Every row of [from, to) with the status "done", mostly in due order: its title and
// when it was answered (`acted_at`, else `scheduled_at`). The title lives only for the call.
Status each_done_row(sqlite3* db, int64_t from, int64_t to,
                     const std::function<void(std::string_view title, int64_t answered)>& visit);

struct TitleDone {
  std::string title;
  int64_t done = 0;
};
// The "done" rows of [from, to) counted by exact title, in byte order of titles; titles
// without such rows are left out. Needs idx_history_titles (see index_present).
Result<std::vector<TitleDone>> done_by_title(sqlite3* db, int64_t from, int64_t to);

// The moments the "done" rows of [from, to) were answered (`acted_at`, else
// `scheduled_at`), asked for one at a time: the earliest at or after a given instant.
// Each answer is one step down idx_history_answered; without that index (see
// index_present) each would read the whole history.
class AnswerSeek {
 public:
  static Result<AnswerSeek> prepare(sqlite3* db, int64_t from, int64_t to);
  Result<std::optional<int64_t>> first_from(int64_t at);

 private:
  AnswerSeek(Stmt st, int64_t from, int64_t to) : st_(std::move(st)), from_(from), to_(to) {}
  Stmt st_;
  int64_t from_;
  int64_t to_;
};

struct CategoryDone {
  std::optional<int64_t> categoryId;
  int64_t done = 0;

  bool operator==(const CategoryDone&) const = default;
};
// The "done" rows of [from, to) counted by category, the largest count first.
Result<std::vector<CategoryDone>> done_by_category(sqlite3* db, int64_t from, int64_t to);

// The earliest creation of any category or reminder.
Result<std::optional<int64_t>> first_use_time(sqlite3* db);

}  // namespace ilvane
