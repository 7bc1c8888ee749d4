#pragma once
// The application in Berlin with its settings stored, the main, pop-up and timer windows
// and the tray made, page commands reaching the dispatcher, and counters on the services
// the settings command calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_harness.h"
#include "commands/dispatch.h"
#include "db/database.h"
#include "db/settings.h"
#include "pause/pause.h"

namespace ilvane {

class SettingsFixture : public testing::AppHarness {
 protected:
  struct Sent {
    std::string id, event, detail;
    bool operator==(const Sent&) const = default;
  };

  SettingsFixture()
      : AppHarness({.zone = "Europe/Berlin",
                    .settings = testing::StartSettings::Stored,
                    .windows = windows(),
                    .tray = true,
                    .dispatch = true}) {
    st->services.usage_tick = [this] { ++ticks; };
    st->services.send_usage_event = [this](std::string_view id, std::string_view event, std::string_view detail) {
      sent.push_back({std::string(id), std::string(event), std::string(detail)});
    };
    st->services.track_usage = [this](std::string_view event, std::string_view) { tracked.emplace_back(event); };
    st->services.sync_timer_window = [this] { ++timer_syncs; };
    st->services.sync_do_not_disturb = [this] { ++dnd_syncs; };
  }

  // The three windows, the main one shown.
  static std::vector<WindowDesc> windows() {
    std::vector<WindowDesc> out;
    for (const char* label : {"main", "notify", "timer"}) {
      out.push_back({.label = label, .page = "index.html", .title = "Ilvane", .visible = std::string(label) == "main"});
    }
    return out;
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

  std::vector<std::string> calls_starting(std::string_view prefix) const {
    std::vector<std::string> out;
    for (auto& c : shell.calls())
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  int ticks = 0, timer_syncs = 0, dnd_syncs = 0;
  std::vector<Sent> sent;
  std::vector<std::string> tracked;
};

}  // namespace ilvane
