#pragma once
// Reminder rows: mapping a row to a Reminder, listing and fetching, checking and saving
// an editor's input, switching on and off, and writing the scheduler's fire times.
// The caller passes the open connection and holds the database lock. Writes leave
// next_fire_at NULL; filling it in is the rescheduling step's job.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "db/records.h"
#include "util/result.h"

namespace ilvane {

// The select list of every reminder query; column 18 is the latest snooze of the
// reminder's snoozed history rows. The snoozed rows are few, so it is looked for on the
// status index ("+" keeps SQLite off the occurrence index, which would walk every row the
// reminder ever had).
inline constexpr std::string_view REMINDER_COLS =
    "r.id, r.title, r.description, r.category_id, r.recurrence_type, r.scheduled_date, r.scheduled_times, "
    "r.recurrence_days, r.interval_minutes, r.window_start, r.window_end, r.gradient_id, r.enabled, "
    "r.snooze_duration, r.next_fire_at, r.last_fired_at, r.created_at, r.updated_at, "
    "(SELECT MAX(h.snoozed_until) FROM reminder_history h WHERE h.status = 'snoozed' AND +h.reminder_id = r.id), "
    "r.icon, r.ring_in_quiet";

// A row of a query built on REMINDER_COLS. Unreadable stored lists read as empty lists.
Result<Reminder> reminder_from_row(const Stmt& st);

// Runs "SELECT " REMINDER_COLS followed by `tail` (fixed text; parameters bound by
// `bind`) and maps every row; the first row that does not map fails the read.
template <class Bind>
Result<std::vector<Reminder>> query_reminders(sqlite3* db, std::string_view tail, Bind&& bind);
Result<std::vector<Reminder>> query_reminders(sqlite3* db, std::string_view tail);

// Enabled ones first, each group by creation time.
Result<std::vector<Reminder>> db_list_reminders(sqlite3* db);
// The same listing with `snoozedUntil` left absent, for computations that need only the
// schedule and spare the pass over the snoozed rows.
Result<std::vector<Reminder>> list_reminder_rows(sqlite3* db);
// The enabled ones of those in no set order, for sums over them: sorting the listing costs
// SQLite more than reading it.
Result<std::vector<Reminder>> enabled_reminder_rows(sqlite3* db);
Result<std::optional<Reminder>> get_reminder(sqlite3* db, int64_t id);

// Checks `input`; returns the saved row's id, a sentence for the person, or the
// database layer's text. A refused input writes nothing.
Result<int64_t> db_save_reminder(sqlite3* db, const ReminderInput& input, int64_t now);
Status db_set_reminder_enabled(sqlite3* db, int64_t id, bool enabled, int64_t now);
Status set_fire_times(sqlite3* db, int64_t id, int64_t last_fired_at, std::optional<int64_t> next_fire_at);

// 1 to 40 bytes of a-z and "-" (gradient names).
bool is_slug(std::string_view s);
// Only a-z and "-", any length including none.
bool is_slug_chars(std::string_view s);
// 1 to 40 bytes of a-z, 0-9 and "-" (category icons).
bool is_slug_with_digits(std::string_view s);

namespace detail {
Result<Stmt> prepare_reminder_query(sqlite3* db, std::string_view tail);
Result<std::vector<Reminder>> collect_reminders(Stmt& st);
}  // namespace detail

template <class Bind>
Result<std::vector<Reminder>> query_reminders(sqlite3* db, std::string_view tail, Bind&& bind) {
  auto st = detail::prepare_reminder_query(db, tail);
  if (!st) return std::move(st).take_error();
  bind(*st);
  return detail::collect_reminders(*st);
}

}  // namespace ilvane
