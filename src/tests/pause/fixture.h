#pragma once
// The application half an hour before midnight with its settings stored and the tray made.

#include "app_harness.h"
#include "db/database.h"
#include "db/settings.h"
#include "pause/pause.h"

namespace ilvane {

class PauseFixture : public testing::AppHarness {
 protected:
  // A quarter second past the half hour, so the tests see pause ends in whole seconds.
  PauseFixture()
      : AppHarness(
            {.now = testing::kTuesdayLateBerlin + 0.25, .settings = testing::StartSettings::Stored, .tray = true}) {}

  Settings memory() { return settings_snapshot(*st); }

  // Makes every later settings write fail.
  void break_settings_writes() {
    auto db = st->db.lock();
    ASSERT_TRUE(
        exec_batch(db->get(),
                   "CREATE TRIGGER no_ins BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                   "CREATE TRIGGER no_upd BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
            .ok());
  }
};

}  // namespace ilvane
