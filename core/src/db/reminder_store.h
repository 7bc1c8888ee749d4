#pragma once
// Reminder rows: mapping a row to a Reminder, listing and fetching, checking and saving
// an editor's input, switching on and off, and writing the scheduler's fire times.
// The caller passes the open connection and holds the database lock. Writes leave
// next_fire_at NULL; filling it in is the rescheduling step's job.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "db/columns.h"
#include "db/database.h"
#include "db/records.h"
#include "util/result.h"

namespace ilvane {

template <class T>
constexpr Column<Reminder, T, ReminderInput> reminder_column(std::string_view name, T Reminder::*ptr,
                                                             T ReminderInput::*input = nullptr) {
  return {name, ptr, input};
}

// The reminder's columns in the order every reminder query selects them; those with an
// input member are the ones an editor writes. Column 18 is the latest snooze of the
// reminder's snoozed history rows, one step down idx_history_snoozed.
inline constexpr auto kReminderColumns = std::tuple{
    reminder_column("id", &Reminder::id),
    reminder_column("title", &Reminder::title, &ReminderInput::title),
    reminder_column("description", &Reminder::description, &ReminderInput::description),
    reminder_column("category_id", &Reminder::categoryId, &ReminderInput::categoryId),
    reminder_column("recurrence_type", &Reminder::recurrenceType, &ReminderInput::recurrenceType),
    reminder_column("scheduled_date", &Reminder::scheduledDate, &ReminderInput::scheduledDate),
    reminder_column("scheduled_times", &Reminder::scheduledTimes, &ReminderInput::scheduledTimes),
    reminder_column("recurrence_days", &Reminder::recurrenceDays, &ReminderInput::recurrenceDays),
    reminder_column("interval_minutes", &Reminder::intervalMinutes, &ReminderInput::intervalMinutes),
    reminder_column("window_start", &Reminder::windowStart, &ReminderInput::windowStart),
    reminder_column("window_end", &Reminder::windowEnd, &ReminderInput::windowEnd),
    reminder_column("gradient_id", &Reminder::gradientId, &ReminderInput::gradientId),
    reminder_column("enabled", &Reminder::enabled, &ReminderInput::enabled),
    reminder_column("snooze_duration", &Reminder::snoozeDuration, &ReminderInput::snoozeDuration),
    reminder_column("next_fire_at", &Reminder::nextFireAt),
    reminder_column("last_fired_at", &Reminder::lastFiredAt),
    reminder_column("created_at", &Reminder::createdAt),
    reminder_column("updated_at", &Reminder::updatedAt),
    Column<Reminder, std::optional<int64_t>, ReminderInput>{
        {},
        &Reminder::snoozedUntil,
        nullptr,
        "(SELECT MAX(h.snoozed_until) FROM reminder_history h WHERE h.status = 'snoozed' AND h.reminder_id = r.id)"},
    reminder_column("icon", &Reminder::icon, &ReminderInput::icon),
    reminder_column("ring_in_quiet", &Reminder::ringInQuiet, &ReminderInput::ringInQuiet),
};

inline constexpr SqlText kReminderSelect = select_list(kReminderColumns, "r.");
// The select list of every reminder query.
inline constexpr std::string_view REMINDER_COLS = kReminderSelect.view();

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
// The reminders of these ids that exist, by id, read in one query, with `snoozedUntil`
// left absent: for the scheduler, which may take thousands of rows in one pass.
Result<std::unordered_map<int64_t, Reminder>> reminders_by_id(sqlite3* db, const std::vector<int64_t>& ids);

// Checks `input`; returns the saved row's id, a sentence for the person, or the
// database layer's text. A refused input writes nothing.
Result<int64_t> db_save_reminder(sqlite3* db, const ReminderInput& input, int64_t now);
Status db_set_reminder_enabled(sqlite3* db, int64_t id, bool enabled, int64_t now);
Status set_fire_times(sqlite3* db, int64_t id, int64_t last_fired_at, std::optional<int64_t> next_fire_at);
// The enabled reminders whose next fire time is not filled in, and filling it in.
Result<std::vector<Reminder>> reminders_without_fire_time(sqlite3* db);
Status set_next_fire_time(sqlite3* db, int64_t id, std::optional<int64_t> next_fire_at);
// Every reminder's next fire time back to none.
Status clear_next_fire_times(sqlite3* db);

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
