#pragma once
// The shared state on a fresh seeded database in a temporary folder, with the
// in-memory shell (its three windows created hidden) and a fake clock, for calling
// command handlers in process.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "db/database.h"
#include "db/seed.h"
#include "db/settings.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "state/app_state.h"
#include "test_support.h"
#include "util/json_read.h"

namespace ilvane::testing {

inline constexpr int64_t kNoon = 1795172400;  // 2026-11-20 12:00 Europe/Berlin

class CommandTest : public ::testing::Test {
 protected:
  CommandTest() : tz_("Europe/Berlin"), clock(static_cast<double>(kNoon)) {
    auto db = open_database(dir.file("ilvane.db"));
    EXPECT_TRUE(db) << db.error();
    EXPECT_TRUE(seed_defaults(db->get(), kNoon));
    auto settings = load_settings(db->get());
    EXPECT_TRUE(settings);
    st = std::make_unique<AppState>(dir.path(), std::move(*db), std::move(*settings));
    for (const char* label : {"main", "notify", "timer"}) {
      WindowDesc d;
      d.label = label;
      d.visible = false;
      EXPECT_TRUE(shell.create_window(d));
    }
    shell.set_command_handler([this](const Invocation& inv) { return dispatch_command(app(), inv); });
  }

  App app() { return App{*st, shell, clock}; }

  // Invokes a command as a page would; the answer's JSON text or message.
  FakeShell::Answer call(const std::string& name, const std::string& args_json = "{}") {
    return *shell.invoke("main", name, args_json);
  }

  TempDir dir;
  ScopedTz tz_;
  FakeShell shell;
  FakeClock clock;
  std::unique_ptr<AppState> st;
};

}  // namespace ilvane::testing
