#pragma once
// The application as the app tests drive it: a fresh database in a private folder, the
// shared state, the in-memory shell and a fake clock. What differs between tests (the
// zone, the instant, where the settings come from, which windows exist) is an option;
// fixtures derive from the harness and keep only their own helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/records.h"
#include "db/settings.h"
#include "instants.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "reminder_builder.h"
#include "state/app_state.h"
#include "test_support.h"

namespace ilvane::testing {

// Where the settings in memory come from when the state is built.
enum class StartSettings {
  Defaults,  // the defaults, nothing stored
  Stored,    // the defaults, stored first as by an earlier run
  Loaded,    // read from the fresh database
  Seeded,    // the first start's categories and settings, then read back
};

struct HarnessOptions {
  std::optional<std::string> zone;  // TZ while the fixture lives; none keeps the process's
  double now = kFridayNoonBerlin;   // the fake wall clock
  StartSettings settings = StartSettings::Defaults;
  std::vector<WindowDesc> windows;  // created in this order
  bool tray = false;                // the tray with its Open and Pause entries
  bool dispatch = false;            // page commands reach the real command table
};

inline WindowDesc hidden_window(std::string label) { return WindowDesc{.label = std::move(label), .visible = false}; }

// The set-up is done when the constructor returns, so fixtures can build on it in
// their own constructors; it throws when a step of it fails. The shell's records of
// the set-up are forgotten.
class AppHarness : public ::testing::Test {
 protected:
  explicit AppHarness(const HarnessOptions& options = {});

  void exec(const std::string& sql);
  // The settings as stored, not the copy in memory.
  Settings stored();
  // Changes the settings in memory only, as the scheduler and the shell read them.
  template <class F>
  void edit_settings(F&& change) {
    auto s = st->settings.lock();
    change(*s);
  }

  // Saves a reminder as made at `made_at` (the clock's second by default); its id, or 0
  // when the store refuses it.
  int64_t add_reminder(const ReminderInput& in, std::optional<int64_t> made_at = std::nullopt);
  Reminder reminder(int64_t id);
  std::vector<HistoryEntry> history();
  // A queued history row of the reminder at `scheduled_at` and its card as built at
  // `now` (the clock's second by default). The card is not put on the queue.
  NotifyItem queued_card(int64_t reminder_id, int64_t scheduled_at, std::optional<int64_t> now = std::nullopt);
  // The keys of the cards on the pop-up, or of those waiting for room.
  std::vector<std::string> card_keys(bool visible);
  std::vector<std::string> event_names() const;

  std::optional<ScopedTz> zone;
  TempDir dir;
  FakeShell shell;
  FakeClock clock;
  std::unique_ptr<AppState> st;
  std::unique_ptr<App> app;
};

}  // namespace ilvane::testing
