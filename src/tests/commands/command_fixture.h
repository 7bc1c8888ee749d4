#pragma once
// The application in Berlin on a freshly seeded database, its three windows made
// hidden, for calling command handlers in process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_harness.h"
#include "commands/dispatch.h"
#include "db/database.h"
#include "db/seed.h"
#include "db/settings.h"
#include "util/json_read.h"

namespace ilvane::testing {

inline constexpr int64_t kNoon = kFridayNoonBerlin;

class CommandTest : public AppHarness {
 protected:
  CommandTest()
      : AppHarness({.zone = "Europe/Berlin",
                    .now = kNoon,
                    .settings = StartSettings::Seeded,
                    .windows = {hidden_window("main"), hidden_window("notify"), hidden_window("timer")},
                    .dispatch = true}) {}

  // The handlers take the application by value.
  App app() { return *AppHarness::app; }

  // Invokes a command as a page would; the answer's JSON text or message.
  FakeShell::Answer call(const std::string& name, const std::string& args_json = "{}") {
    return *shell.invoke("main", name, args_json);
  }
};

}  // namespace ilvane::testing
