/*
 * Moves the whole data set in and out of the database: reading it for a backup, replacing it from
 * one, clearing history and resetting to defaults. An import is checked first, then
 * replace_all_data empties the tables and fills them again in one transaction. Categories go in
 * before reminders and reminders before history, because each step decides which references
 * survive in the next. The operations that delete reach their commit only after every earlier step
 * has succeeded.
 */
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

// Rows that refer to others go first: history before the reminders it names, and reminders before
// their categories.
constexpr std::string_view kDeleteAll =
    "DELETE FROM reminder_history; DELETE FROM focus_sessions; DELETE FROM reminders; DELETE FROM categories; "
    "DELETE FROM settings;";

// The status an imported occurrence is stored with: one still open when the backup was
// made cannot be answered any more.
std::optional<std::string_view> imported_status(const std::string& word) {
  // A word that is no known status gives an empty optional, which insert_history_rows turns into
  // the damaged backup error.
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

// Ids are written as the backup has them, so the category ids held by its reminders still match.
Status insert_categories(sqlite3* db, const std::vector<Category>& categories, int64_t now) {
  auto st = Stmt::prepare(db, insert_sql("INSERT INTO categories", kCategoryColumns, "created_at"));
  if (!st) return std::move(st).take_error();
  for (const auto& c : categories) {
    // bind_row returns the next free parameter. The six category columns take ?1 to ?6, so
    // created_at is ?7 and holds the time of the import, as the category records carry no creation
    // time.
    const int created_at = bind_row(st->reset(), c, kCategoryColumns);
    st->bind(created_at, now);
    if (auto r = st->run(); !r) return r;
  }
  return {};
}

// Returns each inserted reminder's id with the category it was stored with, which
// insert_history_rows needs to settle its own references.
Result<KeptCategories> insert_reminders(sqlite3* db, const BackupData& data) {
  std::set<int64_t> categories;
  for (const auto& c : data.categories) categories.insert(c.id);
  auto st = Stmt::prepare(db, insert_sql("INSERT INTO reminders", kReminderColumns));
  if (!st) return std::move(st).take_error();
  KeptCategories kept;
  for (const auto& r : data.reminders) {
    // A category the backup does not hold is dropped, and the next fire time is the
    // rescheduling step's to work out again.
    Reminder row = r;
    if (row.categoryId && !categories.count(*row.categoryId)) row.categoryId.reset();
    row.nextFireAt.reset();
    bind_row(st->reset(), row, kReminderColumns);
    if (auto done = st->run(); !done) return std::move(done).take_error();
    // Takes the category from the cleaned row, not from the backup. If reminder 5 names category 9
    // and the backup has no category 9, the entry for 5 holds no category.
    kept[r.id] = row.categoryId;
  }
  return kept;
}

Status insert_history_rows(sqlite3* db, const std::vector<HistoryEntry>& history, const KeptCategories& kept) {
  // OR IGNORE skips a row that breaks a uniqueness rule and lets the import go on; the other
  // tables use a plain INSERT, where the same clash is an error.
  auto st = Stmt::prepare(db, insert_sql("INSERT OR IGNORE INTO reminder_history", kHistoryColumns, "category_id"));
  if (!st) return std::move(st).take_error();
  for (const auto& h : history) {
    const auto status = imported_status(h.status);
    if (!status) return err(damaged_backup_error());
    // An entry whose reminder is not in the backup is kept, but stored without a reminder id so
    // that it does not point at a missing row.
    const bool known = h.reminderId && kept.count(*h.reminderId);
    HistoryEntry row = h;
    if (!known) row.reminderId.reset();
    // Snoozed entries are stored as missed, so no snooze time is left to wait for.
    row.snoozedUntil.reset();
    row.status = *status;
    const int category = bind_row(st->reset(), row, kHistoryColumns);
    st->bind(category, imported_history_category(known, h.reminderId.value_or(0), kept));
    if (auto r = st->run(); !r) return r;
  }
  return {};
}

Status insert_focus_sessions(sqlite3* db, const std::vector<FocusSession>& sessions) {
  auto st = Stmt::prepare(db, insert_sql("INSERT INTO focus_sessions", kFocusColumns));
  if (!st) return std::move(st).take_error();
  for (const auto& f : sessions) {
    bind_row(st->reset(), f, kFocusColumns);
    if (auto r = st->run(); !r) return r;
  }
  return {};
}

// Stores one row for each top-level member of the settings object, with its value as JSON text.
// The keys must not be in the table yet, which holds because replace_all_data has just emptied it.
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
  // Inside the transaction, so the old data is given up for good only if every insert below
  // succeeds.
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
  // Has to be read before replace_all_data, which deletes the stored settings that
  // settings_to_import is given here.
  auto current = load_settings(db);
  if (!current) return std::move(current).take_error();
  data->settings = settings_to_import(std::move(data->settings), *current);
  if (auto replaced = replace_all_data(db, *data, now); !replaced) return std::move(replaced).take_error();
  // The result is the number of reminders in the checked backup.
  return data->reminders.size();
}

Status clear_settled_history(sqlite3* db) {
  // A clear torn between the two tables would lose data the person did not choose to lose.
  auto tx = Transaction::begin(db);
  if (!tx) return std::move(tx).take_error();
  // Occurrences still open stay, under the same three statuses that an import turns into missed.
  // Focus sessions have no such state and all go.
  if (auto r = exec_batch(db,
                          "DELETE FROM reminder_history WHERE status NOT IN ('queued','shown','snoozed'); "
                          "DELETE FROM focus_sessions;");
      !r)
    return r;
  return tx->commit();
}

Status reset_all_data(sqlite3* db, int64_t now) {
  auto tx = Transaction::begin(db);
  if (!tx) return std::move(tx).take_error();
  if (auto r = exec_batch(db, kDeleteAll); !r) return r;
  if (auto r = seed_defaults(db, now); !r) return r;
  // The old settings rows are already deleted, so this loads the state after seeding and nothing
  // the person had set before carries over.
  auto settings = load_settings(db);
  if (!settings) return std::move(settings).take_error();
  // Set whatever it was before the reset, and saved in the same transaction as the seeded data.
  settings->welcomeShown = true;
  if (auto r = save_settings(db, *settings); !r) return r;
  return tx->commit();
}

}  // namespace ilvane
