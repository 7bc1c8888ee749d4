// Reading and changing reminders and categories. Store work happens under the database
// lock; cards, events and usage events only after it is released.

#include <algorithm>
#include <optional>
#include <string>

#include "commands/handlers.h"
#include "db/category_store.h"
#include "db/delivery_store.h"
#include "db/reminder_store.h"
#include "engine/reschedule.h"
#include "notify/cards.h"
#include "time/local_time.h"

namespace ilvane::commands {

namespace {

constexpr std::string_view kTimePassed = "That time has already passed. Pick a time in the future.";
constexpr std::string_view kNotFoundAfterSave = "Reminder not found after saving.";
constexpr std::string_view kReminderNotFound = "Reminder not found.";

// A one-time reminder whose latest time is more than 30 s gone is refused before the
// store sees it, so the person hears about the time first, whatever else is amiss.
bool in_the_past(const ReminderInput& in, int64_t now) {
  // Only an enabled one-time reminder with a date can be too late; a disabled one may keep an old
  // date.
  if (in.recurrenceType != "once" || !in.enabled || !in.scheduledDate) return false;
  const auto date = parse_date(*in.scheduledDate);
  // Unreadable dates and times are not reported here; such input goes on to db_save_reminder.
  if (!date) return false;
  std::optional<TimeOfDay> latest;
  // Only the latest time counts: with 08:00 and 20:00 today, saving at noon is accepted because
  // 20:00 is still ahead. Times that do not parse are skipped.
  for (const auto& t : in.scheduledTimes)
    if (auto tod = parse_hhmm(t); tod && (!latest || *tod > *latest)) latest = tod;
  if (!latest) return false;
  // For a time of 20:00:00, a save at 20:00:30 still passes, since the comparison is strict; at
  // 20:00:31 it is refused.
  return resolve_local(*date, *latest).seconds < now - 30;
}

}  // namespace

CommandReply list_reminders(const App& app, CommandArgs&) {
  auto db = app.st.db.lock();
  auto list = db_list_reminders(db->get());
  if (!list) return std::move(list).take_error();
  return write_reminders_json(*list);
}

// Saves, fills the next fire times and reads the row back under one database lock, so the reply
// shows the row as stored, with no other change in between.
CommandReply save_reminder(const App& app, CommandArgs& args) {
  const ReminderInput input = args.record<ReminderInput>("input", &reminder_input_from_value);
  if (!args.ok()) return args.failure();

  const int64_t now = now_seconds(app);
  if (in_the_past(input, now)) return err(std::string(kTimePassed));

  Reminder saved;
  {
    auto db = app.st.db.lock();
    auto id = db_save_reminder(db->get(), input, now);
    if (!id) return std::move(id).take_error();
    // The only nesting allowed: settings taken while the database lock is held.
    const Settings settings = settings_snapshot(app.st);
    // Must follow the save, so that the new row is covered, and precede get_reminder, so that the
    // row read back reflects what was filled in.
    if (auto filled = fill_next_fire_times(db->get(), settings, now); !filled) return std::move(filled).take_error();
    auto row = get_reminder(db->get(), *id);
    if (!row) return std::move(row).take_error();
    if (!*row) return err(std::string(kNotFoundAfterSave));
    saved = std::move(**row);
  }

  // Input without an id is a new reminder; edits are not counted. The service hook may be unset,
  // so it is tested before the call.
  if (!input.id) {
    track_usage(app.st, "reminder_created", saved.recurrenceType);
    if (app.st.services.note_first_reminder) app.st.services.note_first_reminder();
  }
  announce_data_change(app);
  return write_reminder_json(saved);
}

CommandReply delete_reminder(const App& app, CommandArgs& args) {
  const int64_t id = args.integer("id");
  if (!args.ok()) return args.failure();
  {
    auto db = app.st.db.lock();
    if (auto r = delete_reminder_keeping_history(db->get(), id); !r) return std::move(r).take_error();
  }
  // Cards go only after the store has deleted the reminder, so a failed delete leaves them in
  // place.
  forget_reminder_cards(app, id);
  announce_data_change(app);
  return std::string("null");
}

CommandReply set_reminder_enabled(const App& app, CommandArgs& args) {
  const int64_t id = args.integer("id");
  const bool enabled = args.boolean("enabled");
  if (!args.ok()) return args.failure();

  // One reading of the clock serves both the update and the next fire times, so they agree on the
  // present moment.
  const int64_t now = now_seconds(app);
  Reminder updated;
  {
    auto db = app.st.db.lock();
    if (auto r = db_set_reminder_enabled(db->get(), id, enabled, now); !r) return std::move(r).take_error();
    // Settings are locked inside the database lock, as in save_reminder; code taking the two in
    // the opposite order could deadlock with this.
    const Settings settings = settings_snapshot(app.st);
    if (auto filled = fill_next_fire_times(db->get(), settings, now); !filled) return std::move(filled).take_error();
    auto row = get_reminder(db->get(), id);
    if (!row) return std::move(row).take_error();
    if (!*row) return err(std::string(kReminderNotFound));
    updated = std::move(**row);
  }
  // Only switching off drops the reminder's cards; switching on does not touch them here.
  if (!enabled) forget_reminder_cards(app, id);
  announce_data_change(app);
  return write_reminder_json(updated);
}

CommandReply list_categories(const App& app, CommandArgs&) {
  auto db = app.st.db.lock();
  auto list = db_list_categories(db->get());
  if (!list) return std::move(list).take_error();
  return write_category_json(*list);
}

CommandReply save_category(const App& app, CommandArgs& args) {
  const CategoryInput input = args.record<CategoryInput>("input", &category_input_from_value);
  if (!args.ok()) return args.failure();
  const int64_t now = now_seconds(app);
  std::vector<Category> list;
  {
    // The list is read under the same lock as the save, so the reply includes this change and
    // matches the store at that moment.
    auto db = app.st.db.lock();
    if (auto r = db_save_category(db->get(), input, now); !r) return std::move(r).take_error();
    auto all = db_list_categories(db->get());
    if (!all) return std::move(all).take_error();
    list = std::move(*all);
  }
  announce_data_change(app);
  return write_category_json(list);
}

CommandReply delete_category(const App& app, CommandArgs& args) {
  const int64_t id = args.integer("id");
  if (!args.ok()) return args.failure();
  std::vector<Category> list;
  {
    // As in save_category, the list is read before the lock is released, so the reply is what
    // remains right after the delete.
    auto db = app.st.db.lock();
    if (auto r = db_delete_category(db->get(), id); !r) return std::move(r).take_error();
    auto all = db_list_categories(db->get());
    if (!all) return std::move(all).take_error();
    list = std::move(*all);
  }
  announce_data_change(app);
  return write_category_json(list);
}

}  // namespace ilvane::commands
