#pragma once
// The application half an hour before midnight with its settings stored, and the pop-up,
// timer and main windows and the tray built as the desktop program builds them.

#include <gtest/gtest.h>

#include "app_harness.h"
#include "config/app_config.h"
#include "db/database.h"
#include "db/settings.h"
#include "desktop/timer_window.h"
#include "desktop/tray.h"
#include "desktop/windows.h"

namespace ilvane {

class ShellFixture : public testing::AppHarness {
 protected:
  ShellFixture() : AppHarness({.now = testing::kTuesdayLateBerlin, .settings = testing::StartSettings::Stored}) {}

  void SetUp() override {
    shell.set_monitors({Monitor{"one", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0, true}});
    shell.set_window_event_handler([this](const WindowEvent& ev) { on_window_event(*app, ev); });
    st->services.sync_timer_window = [this] { sync_timer_window(*app); };
    ASSERT_TRUE(shell.create_window(config::windows().front()).ok());
    ASSERT_TRUE(create_notify_window(*app).ok());
    ASSERT_TRUE(create_timer_window(*app).ok());
    ASSERT_TRUE(build_tray(*app).ok());
    shell.clear_records();
  }

  bool visible(std::string_view label) {
    auto w = shell.window(label);
    return w && w->visible;
  }

  std::vector<std::string> visible_keys() { return card_keys(true); }
};

}  // namespace ilvane
