#pragma once
// The shared state on a temporary database with the fake shell (main, pop-up and timer
// windows, the tray) and clock, the dispatcher registered, and counters on the services
// the settings command calls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/dispatch.h"
#include "db/database.h"
#include "db/settings.h"
#include "pause/pause.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "state/app_state.h"
#include "test_support.h"

namespace ilvane {

class SettingsFixture : public ::testing::Test {
 protected:
  struct Sent {
    std::string id, event, detail;
    bool operator==(const Sent&) const = default;
  };

  void SetUp() override {
    auto db = open_database((tmp.path() / "ilvane.db").string());
    ASSERT_TRUE(db.ok()) << db.error();
    ASSERT_TRUE(save_settings(db->get(), Settings{}).ok());
    st = std::make_unique<AppState>(tmp.path(), std::move(*db), Settings{});
    app = std::make_unique<App>(App{*st, shell, clock});
    st->services.usage_tick = [this] { ++ticks; };
    st->services.send_usage_event = [this](std::string_view id, std::string_view event, std::string_view detail) {
      sent.push_back({std::string(id), std::string(event), std::string(detail)});
    };
    st->services.track_usage = [this](std::string_view event, std::string_view) { tracked.emplace_back(event); };
    st->services.sync_timer_window = [this] { ++timer_syncs; };
    st->services.sync_do_not_disturb = [this] { ++dnd_syncs; };
    shell.set_command_handler([this](const Invocation& inv) { return dispatch_command(*app, inv); });
    for (const char* label : {"main", "notify", "timer"}) {
      WindowDesc w{.label = label, .page = "index.html", .title = "Ilvane"};
      w.visible = std::string(label) == "main";
      ASSERT_TRUE(shell.create_window(w).ok());
    }
    TrayDesc tray;
    tray.id = "kivra-tray";
    tray.menu = {MenuItem::action("open", "Open Ilvane"), MenuItem::action("pause", std::string(kPauseLabel))};
    ASSERT_TRUE(shell.create_tray(tray).ok());
    forget();
  }

  // Forgets what happened so far: shell records and service counters.
  void forget() {
    shell.clear_records();
    ticks = timer_syncs = dnd_syncs = 0;
    sent.clear();
    tracked.clear();
  }

  // update_settings with the current settings changed by `patch`; the answer.
  FakeShell::Answer update(const nlohmann::json& patch) {
    nlohmann::json s = nlohmann::json::parse(write_settings_json(settings_snapshot(*st)));
    s.update(patch);
    auto answer = shell.invoke("main", "update_settings", nlohmann::json{{"settings", s}}.dump());
    EXPECT_TRUE(answer->answered);
    return *answer;
  }
  nlohmann::json update_ok(const nlohmann::json& patch) {
    auto a = update(patch);
    EXPECT_TRUE(a.ok) << a.value;
    return a.ok ? nlohmann::json::parse(a.value) : nlohmann::json();
  }

  Settings stored() {
    auto db = st->db.lock();
    auto s = load_settings(db->get());
    EXPECT_TRUE(s.ok());
    return s.ok() ? *s : Settings{};
  }

  std::vector<std::string> calls_starting(std::string_view prefix) const {
    std::vector<std::string> out;
    for (auto& c : shell.calls())
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  std::vector<std::string> event_names() const {
    std::vector<std::string> out;
    for (auto& e : shell.events()) out.push_back(e.name);
    return out;
  }

  testing::ScopedTz tz{"Europe/Berlin"};
  testing::TempDir tmp;
  FakeShell shell;
  FakeClock clock{1'795'172'400};  // Friday 2026-11-20 12:00 in Berlin
  std::unique_ptr<AppState> st;
  std::unique_ptr<App> app;
  int ticks = 0, timer_syncs = 0, dnd_syncs = 0;
  std::vector<Sent> sent;
  std::vector<std::string> tracked;
};

}  // namespace ilvane
