#include "db/data_store.h"

#include <set>

#include "db/category_store.h"
#include "db/database.h"
#include "db/history_store.h"
#include "db/reminder_store.h"
#include "db/seed.h"
#include "db/settings.h"
#include "util/json_write.h"

namespace ilvane {

namespace {

constexpr std::string_view kDeleteAll =
    "DELETE FROM reminder_history; DELETE FROM focus_sessions; DELETE FROM reminders; DELETE FROM categories; "
    "DELETE FROM settings;";

template <class T>
std::string list_text(const std::vector<T>& list) {
  json::Writer w;
  w.value(list);
  return w.take();
}

// The status an imported occurrence is stored with: one still open when the backup was
// made cannot be answered any more.
std::optional<std::string_view> imported_status(const std::string& word) {
  auto status = parse_history_status(word);
  if (!status) return std::nullopt;
  switch (*status) {
    case HistoryStatus::Queued:
    case HistoryStatus::Shown:
    case HistoryStatus::Snoozed:
      return history_status_text(HistoryStatus::Missed);
    default:
      return history_status_text(*status);
  }
}

Status insert_categories(sqlite3* db, const std::vector<Category>& categories, int64_t now) {
  auto st = Stmt::prepare(db,
                          "INSERT INTO categories (id, name, icon, gradient_id, builtin, sort_order, created_at) "
                          "VALUES (?1,?2,?3,?4,?5,?6,?7)");
  if (!st) return std::move(st).take_error();
  for (const auto& c : categories) {
    st->reset().bind(1, c.id).bind(2, c.name).bind(3, c.icon).bind(4, c.gradientId);
    st->bind(5, c.builtin).bind(6, c.sortOrder).bind(7, now);
    if (auto r = st->run(); !r) return r;
  }
  return {};
}

Result<KeptCategories> insert_reminders(sqlite3* db, const BackupData& data) {
  std::set<int64_t> categories;
  for (const auto& c : data.categories) categories.insert(c.id);
  auto st = Stmt::prepare(db,
                          "INSERT INTO reminders (id, title, description, category_id, recurrence_type, "
                          "scheduled_date, scheduled_times, recurrence_days, interval_minutes, window_start, "
                          "window_end, gradient_id, enabled, snooze_duration, next_fire_at, last_fired_at, "
                          "created_at, updated_at, icon, ring_in_quiet) "
                          "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,NULL,?15,?16,?17,?18,?19)");
  if (!st) return std::move(st).take_error();
  KeptCategories kept;
  for (const auto& r : data.reminders) {
    std::optional<int64_t> category;
    if (r.categoryId && categories.count(*r.categoryId)) category = r.categoryId;
    st->reset().bind(1, r.id).bind(2, r.title).bind(3, r.description).bind(4, category);
    st->bind(5, r.recurrenceType).bind(6, r.scheduledDate).bind(7, list_text(r.scheduledTimes));
    st->bind(8, list_text(r.recurrenceDays)).bind(9, r.intervalMinutes).bind(10, r.windowStart);
    st->bind(11, r.windowEnd).bind(12, r.gradientId).bind(13, r.enabled).bind(14, r.snoozeDuration);
    st->bind(15, r.lastFiredAt).bind(16, r.createdAt).bind(17, r.updatedAt).bind(18, r.icon);
    st->bind(19, r.ringInQuiet);
    if (auto done = st->run(); !done) return std::move(done).take_error();
    kept[r.id] = category;
  }
  return kept;
}

Status insert_history_rows(sqlite3* db, const std::vector<HistoryEntry>& history, const KeptCategories& kept) {
  auto st = Stmt::prepare(db,
                          "INSERT OR IGNORE INTO reminder_history (id, reminder_id, category_id, title, scheduled_at, "
                          "displayed_at, acted_at, snoozed_until, snooze_count, status) "
                          "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)");
  if (!st) return std::move(st).take_error();
  for (const auto& h : history) {
    const auto status = imported_status(h.status);
    if (!status) return err(damaged_backup_error());
    const bool known = h.reminderId && kept.count(*h.reminderId);
    std::optional<int64_t> reminder;
    if (known) reminder = h.reminderId;
    st->reset().bind(1, h.id).bind(2, reminder);
    st->bind(3, imported_history_category(known, h.reminderId.value_or(0), kept));
    st->bind(4, h.title).bind(5, h.scheduledAt).bind(6, h.displayedAt).bind(7, h.actedAt).bind_null(8);
    st->bind(9, h.snoozeCount).bind(10, *status);
    if (auto r = st->run(); !r) return r;
  }
  return {};
}

Status insert_focus_sessions(sqlite3* db, const std::vector<FocusSession>& sessions) {
  auto st = Stmt::prepare(db,
                          "INSERT INTO focus_sessions (id, kind, started_at, ended_at, planned_minutes, completed) "
                          "VALUES (?1,?2,?3,?4,?5,?6)");
  if (!st) return std::move(st).take_error();
  for (const auto& f : sessions) {
    st->reset().bind(1, f.id).bind(2, f.kind).bind(3, f.startedAt).bind(4, f.endedAt);
    st->bind(5, f.plannedMinutes).bind(6, f.completed);
    if (auto r = st->run(); !r) return r;
  }
  return {};
}

Status insert_settings(sqlite3* db, const Settings& settings) {
  auto st = Stmt::prepare(db, "INSERT INTO settings (key, value) VALUES (?1, ?2)");
  if (!st) return std::move(st).take_error();
  const nlohmann::json value = settings_to_value(settings);
  for (auto it = value.begin(); it != value.end(); ++it) {
    st->reset().bind(1, it.key()).bind(2, json::dump(it.value()));
    if (auto r = st->run(); !r) return r;
  }
  return {};
}

}  // namespace

Result<BackupData> read_backup_data(sqlite3* db) {
  BackupData data;
  auto history = all_history(db);
  if (!history) return std::move(history).take_error();
  auto focus = all_focus_sessions(db);
  if (!focus) return std::move(focus).take_error();
  auto settings = load_settings(db);
  if (!settings) return std::move(settings).take_error();
  auto categories = db_list_categories(db);
  if (!categories) return std::move(categories).take_error();
  auto reminders = db_list_reminders(db);
  if (!reminders) return std::move(reminders).take_error();
  return BackupData{std::move(*settings), std::move(*categories), std::move(*reminders), std::move(*history),
                    std::move(*focus)};
}

Status replace_all_data(sqlite3* db, const BackupData& data, int64_t now) {
  auto tx = Transaction::begin(db);
  if (!tx) return std::move(tx).take_error();
  if (auto r = exec_batch(db, kDeleteAll); !r) return r;
  if (auto r = insert_categories(db, data.categories, now); !r) return r;
  auto kept = insert_reminders(db, data);
  if (!kept) return std::move(kept).take_error();
  if (auto r = insert_history_rows(db, data.history, *kept); !r) return r;
  if (auto r = insert_focus_sessions(db, data.focusSessions); !r) return r;
  if (auto r = insert_settings(db, data.settings); !r) return r;
  return tx->commit();
}

Result<size_t> import_backup(sqlite3* db, ParsedBackup parsed, int64_t now) {
  auto data = check_backup(std::move(parsed));
  if (!data) return std::move(data).take_error();
  auto current = load_settings(db);
  if (!current) return std::move(current).take_error();
  data->settings = settings_to_import(std::move(data->settings), *current);
  if (auto replaced = replace_all_data(db, *data, now); !replaced) return std::move(replaced).take_error();
  return data->reminders.size();
}

Status clear_settled_history(sqlite3* db) {
  return exec_batch(db,
                    "DELETE FROM reminder_history WHERE status NOT IN ('queued','shown','snoozed'); "
                    "DELETE FROM focus_sessions;");
}

Status reset_all_data(sqlite3* db, int64_t now) {
  auto tx = Transaction::begin(db);
  if (!tx) return std::move(tx).take_error();
  if (auto r = exec_batch(db, kDeleteAll); !r) return r;
  if (auto r = seed_defaults(db, now); !r) return r;
  auto settings = load_settings(db);
  if (!settings) return std::move(settings).take_error();
  settings->welcomeShown = true;
  if (auto r = save_settings(db, *settings); !r) return r;
  return tx->commit();
}

}  // namespace ilvane
