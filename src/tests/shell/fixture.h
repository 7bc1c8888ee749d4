#pragma once
// A shared state on a temporary database with the fake shell and clock, the pop-up,
// timer and main windows and the tray built as the desktop program builds them.

#include <gtest/gtest.h>

#include <memory>

#include "config/app_config.h"
#include "db/database.h"
#include "db/settings.h"
#include "desktop/timer_window.h"
#include "desktop/tray.h"
#include "desktop/windows.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "state/app_state.h"
#include "test_support.h"

namespace ilvane {

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    shell.set_monitors({Monitor{"one", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0, true}});
    auto db = open_database((tmp.path() / "ilvane.db").string());
    ASSERT_TRUE(db.ok()) << db.error();
    ASSERT_TRUE(save_settings(db->get(), Settings{}).ok());
    st = std::make_unique<AppState>(tmp.path(), std::move(*db), Settings{});
    app = std::make_unique<App>(App{*st, shell, clock});
    shell.set_window_event_handler([this](const WindowEvent& ev) { on_window_event(*app, ev); });
    st->services.sync_timer_window = [this] { sync_timer_window(*app); };
    ASSERT_TRUE(shell.create_window(config::windows().front()).ok());
    ASSERT_TRUE(create_notify_window(*app).ok());
    ASSERT_TRUE(create_timer_window(*app).ok());
    ASSERT_TRUE(build_tray(*app).ok());
    shell.clear_records();
  }

  Settings stored() {
    auto db = st->db.lock();
    auto s = load_settings(db->get());
    EXPECT_TRUE(s.ok());
    return s.ok() ? *s : Settings{};
  }

  void set_settings(const std::function<void(Settings&)>& change) {
    auto s = st->settings.lock();
    change(*s);
  }

  bool visible(std::string_view label) {
    auto w = shell.window(label);
    return w && w->visible;
  }

  std::vector<std::string> visible_keys() {
    std::vector<std::string> keys;
    for (const auto& c : st->cards.lock()->visible) keys.push_back(c.key);
    return keys;
  }

  testing::TempDir tmp;
  FakeShell shell;
  FakeClock clock{1'772'577'000.0};
  std::unique_ptr<AppState> st;
  std::unique_ptr<App> app;
};

}  // namespace ilvane
