/*
 * Builds a complete application for a test and gives it short ways to fill and read it. The
 * constructor opens the database, prepares the settings, moves both into the shared state, and
 * then connects the in-memory shell. From then on the helpers reach the database and the card
 * queue through the state's locks, each holding its lock until it returns. A helper must therefore
 * not call another that takes the same lock while it holds it. A failed set-up step throws, while
 * a failed helper reports to googletest and, if it has a result, returns an empty or default one.
 */
#include "app_harness.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "commands/dispatch.h"
#include "db/database.h"
#include "db/history_store.h"
#include "db/reminder_store.h"
#include "db/seed.h"
#include "notify/cards.h"
#include "pause/pause.h"

namespace ilvane::testing {
namespace {

// A half-built application would fail every test in confusing ways; stop at the cause.
void must(const Status& s, const char* what) {
  // Thrown rather than asserted, because googletest's ASSERT macros return from the function and
  // cannot be used in a constructor.
  if (!s.ok()) throw std::runtime_error(std::string(what) + ": " + s.error());
}
template <class T>
T must(Result<T> r, const char* what) {
  if (!r.ok()) throw std::runtime_error(std::string(what) + ": " + r.error());
  return std::move(*r);
}

TrayDesc running_tray() {
  TrayDesc tray;
  tray.id = "kivra-tray";
  tray.menu = {MenuItem::action("open", "Open Ilvane"), MenuItem::action("pause", std::string(kPauseLabel))};
  return tray;
}

}  // namespace

AppHarness::AppHarness(const HarnessOptions& options) : clock(options.now) {
  // The zone is set before the first step that might work with local time.
  if (options.zone) zone.emplace(*options.zone);
  Database db = must(open_database(dir.file("ilvane.db")), "opening the database");
  Settings settings;
  switch (options.settings) {
    case StartSettings::Defaults:
      break;
    case StartSettings::Stored:
      must(save_settings(db.get(), settings), "storing the settings");
      break;
    // Seeding writes to the database only, so this case falls through to the loading below to
    // bring the stored settings into memory.
    case StartSettings::Seeded:
      must(seed_defaults(db.get(), clock.now_seconds()), "seeding");
      [[fallthrough]];
    case StartSettings::Loaded:
      settings = must(load_settings(db.get()), "loading the settings");
      break;
  }
  // The database and the settings are moved into the state, so the locals must not be used after
  // this line.
  st = std::make_unique<AppState>(dir.path(), std::move(db), std::move(settings));
  app = std::make_unique<App>(App{*st, shell, clock});
  if (options.dispatch) {
    shell.set_command_handler([this](const Invocation& inv) { return dispatch_command(*app, inv); });
  }
  for (const WindowDesc& w : options.windows) must(shell.create_window(w), "creating a window");
  if (options.tray) must(shell.create_tray(running_tray()), "creating the tray");
  shell.clear_records();
}

void AppHarness::exec(const std::string& sql) {
  auto db = st->db.lock();
  auto done = exec_batch(db->get(), sql);
  ASSERT_TRUE(done.ok()) << done.error();
}

Settings AppHarness::stored() {
  auto db = st->db.lock();
  auto s = load_settings(db->get());
  EXPECT_TRUE(s.ok());
  return s.ok() ? *s : Settings{};
}

int64_t AppHarness::add_reminder(const ReminderInput& in, std::optional<int64_t> made_at) {
  auto db = st->db.lock();
  auto id = db_save_reminder(db->get(), in, made_at.value_or(clock.now_seconds()));
  EXPECT_TRUE(id.ok()) << id.error();
  return id.ok() ? *id : 0;
}

Reminder AppHarness::reminder(int64_t id) {
  auto db = st->db.lock();
  auto got = get_reminder(db->get(), id);
  // Two things can be missing: the query may fail, or it may work and find no row. Hence the
  // double dereference below.
  EXPECT_TRUE(got.ok() && *got);
  return got.ok() && *got ? **got : Reminder{};
}

std::vector<HistoryEntry> AppHarness::history() {
  auto db = st->db.lock();
  // The widest range there is, so no entry is left out because of its time.
  auto rows = history_between(db->get(), INT64_MIN, INT64_MAX);
  EXPECT_TRUE(rows.ok()) << rows.error();
  return rows.ok() ? *rows : std::vector<HistoryEntry>{};
}

NotifyItem AppHarness::queued_card(int64_t reminder_id, int64_t scheduled_at, std::optional<int64_t> now) {
  // reminder() takes the database lock itself, so it is called before this method takes it.
  Reminder r = reminder(reminder_id);
  auto db = st->db.lock();
  auto id = insert_history(db->get(), r, scheduled_at, HistoryStatus::Queued);
  EXPECT_TRUE(id.ok() && *id);
  // Filled in by hand to mirror the row just inserted, so the card is built from the same id, time
  // and status.
  HistoryEntry row;
  row.id = **id;
  row.reminderId = reminder_id;
  row.title = r.title;
  row.scheduledAt = scheduled_at;
  row.status = "queued";
  auto pending = build_card(db->get(), row, r, 10, now.value_or(clock.now_seconds()));
  EXPECT_TRUE(pending.ok());
  return make_reminder_cards({*pending}).front();
}

std::vector<std::string> AppHarness::card_keys(bool visible) {
  auto q = st->cards.lock();
  std::vector<std::string> keys;
  if (visible) {
    for (const auto& c : q->visible) keys.push_back(c.key);
  } else {
    for (const auto& c : q->waiting) keys.push_back(c.key);
  }
  return keys;
}

std::vector<std::string> AppHarness::event_names() const {
  std::vector<std::string> out;
  for (const auto& e : shell.events()) out.push_back(e.name);
  return out;
}

}  // namespace ilvane::testing
