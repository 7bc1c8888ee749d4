#pragma once
// A shared state on a temporary database, with the fake shell (tray included) and clock.

#include <gtest/gtest.h>

#include <memory>

#include "db/database.h"
#include "db/settings.h"
#include "pause/pause.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "state/app_state.h"
#include "test_support.h"

namespace ilvane {

class PauseFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto db = open_database((tmp.path() / "ilvane.db").string());
    ASSERT_TRUE(db.ok()) << db.error();
    ASSERT_TRUE(save_settings(db->get(), Settings{}).ok());
    st = std::make_unique<AppState>(tmp.path(), std::move(*db), Settings{});
    app = std::make_unique<App>(App{*st, shell, clock});
    TrayDesc tray;
    tray.id = "kivra-tray";
    tray.menu = {MenuItem::action("open", "Open Ilvane"), MenuItem::action("pause", std::string(kPauseLabel))};
    ASSERT_TRUE(shell.create_tray(tray).ok());
    shell.clear_records();
  }

  Settings stored() {
    auto db = st->db.lock();
    auto s = load_settings(db->get());
    EXPECT_TRUE(s.ok());
    return s.ok() ? *s : Settings{};
  }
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

  testing::TempDir tmp;
  FakeShell shell;
  FakeClock clock{1'772'577'000.25};  // Tuesday 2026-03-03 23:30:00 in Berlin
  std::unique_ptr<AppState> st;
  std::unique_ptr<App> app;
};

}  // namespace ilvane
