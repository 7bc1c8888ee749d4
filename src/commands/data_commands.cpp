#include "commands/data_commands.h"

#include <filesystem>

#include "commands/settings_commands.h"
#include "db/backup_format.h"
#include "db/data_store.h"
#include "engine/reschedule.h"
#include "pause/pause.h"
#include "util/atomic_file.h"
#include "util/json_write.h"

namespace ilvane::commands {

namespace {

// Downloads, else Documents, else the data folder. None is created.
std::filesystem::path backup_folder(const App& app) {
  for (UserDir which : {UserDir::Downloads, UserDir::Documents})
    if (auto dir = app.shell.user_dir(which); dir && !dir->empty()) return *dir;
  return app.st.data_dir;
}

// Drops the cards waiting for the pop-up, which belong to the data just replaced, and
// gives the settings now in force. The cards already visible stay; each acts only on
// the row it was made for, so one whose row is gone changes nothing.
Settings settle_replaced_data(const App& app) {
  app.st.cards.lock()->waiting.clear();
  return settings_snapshot(app.st);
}

// Tells the pages, and brings what runs beside the settings (launch at login, the
// pop-up's place, the pause item, the timer window, do-not-disturb) in line with them.
void announce_settings(const App& app, const Settings& before, const Settings& now_in_force) {
  (void)emit_settings_changed(app, now_in_force);
  if (before.launchAtStartup != now_in_force.launchAtStartup) switch_launch_at_login(app, now_in_force.launchAtStartup);
  follow_settings_change(app, before, now_in_force);
  announce_data_change(app);
}

// Stores the settings just committed into the shared copy; the caller still holds the
// database lock, so no one sees the new rows with the old settings.
Status adopt_stored_settings(const App& app, sqlite3* db) {
  auto loaded = load_settings(db);
  if (!loaded) return std::move(loaded).take_error();
  *app.st.settings.lock() = clone_settings(*loaded);
  return {};
}

}  // namespace

CommandReply export_data(const App& app, CommandArgs&) {
  int64_t now = 0;
  Result<BackupData> data = [&] {
    auto db = app.st.db.lock();
    now = now_seconds(app);
    return read_backup_data(db->get());
  }();
  if (!data) return std::move(data).take_error();

  const std::filesystem::path path = backup_folder(app) / backup_file_name(now);
  if (auto written = write_file_atomically(path, write_backup_text(*data, now)); !written)
    return std::move(written).take_error();
  std::string reply;
  json::append_string(reply, path.string());
  return reply;
}

CommandReply import_data(const App& app, CommandArgs& args) {
  const std::string text = args.text("json");
  if (!args.ok()) return args.failure();
  auto parsed = parse_backup_text(text);
  if (!parsed) return std::move(parsed).take_error();

  const Settings before = settings_snapshot(app.st);
  size_t reminders = 0;
  {
    auto db = app.st.db.lock();
    auto imported = import_backup(db->get(), std::move(*parsed), now_seconds(app));
    if (!imported) return std::move(imported).take_error();
    reminders = *imported;
    if (auto adopted = adopt_stored_settings(app, db->get()); !adopted) return std::move(adopted).take_error();
  }

  const Settings in_force = settle_replaced_data(app);
  {
    auto db = app.st.db.lock();
    if (auto moved = reschedule_all(db->get(), in_force, now_seconds(app)); !moved)
      return std::move(moved).take_error();
  }
  announce_settings(app, before, in_force);
  return std::to_string(reminders);
}

CommandReply clear_history(const App& app, CommandArgs&) {
  {
    auto db = app.st.db.lock();
    if (auto cleared = clear_settled_history(db->get()); !cleared) return std::move(cleared).take_error();
  }
  announce_data_change(app);
  return std::string("null");
}

CommandReply reset_all(const App& app, CommandArgs&) {
  const Settings before = settings_snapshot(app.st);
  {
    auto db = app.st.db.lock();
    if (auto reset = reset_all_data(db->get(), now_seconds(app)); !reset) return std::move(reset).take_error();
    if (auto adopted = adopt_stored_settings(app, db->get()); !adopted) return std::move(adopted).take_error();
  }

  const Settings in_force = settle_replaced_data(app);
  // Usage counts are off again, so the tick deletes the usage state.
  if (app.st.services.usage_tick) app.st.services.usage_tick();
  announce_settings(app, before, in_force);
  return write_settings_json(in_force);
}

}  // namespace ilvane::commands
