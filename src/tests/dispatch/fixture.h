#pragma once
// A driver on a fresh data folder, Berlin time, Friday 2026-11-20 12:00 local.

#include <gtest/gtest.h>

#include <memory>

#include "driver_process.h"
#include "instants.h"
#include "test_support.h"

namespace ilvane::testing {

inline constexpr int64_t kNoon = kFridayNoonBerlin;

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override { start(kNoon); }
  // Every run must end cleanly; a sanitizer report in the driver ends it otherwise.
  void TearDown() override {
    if (drv) {
      EXPECT_EQ(drv->finish(), 0);
    }
  }
  void start(double now) { drv = std::make_unique<DriverProcess>(dir.path(), now); }
  // Ends the driver and starts a new one on the same folder.
  void restart(double now) {
    ASSERT_EQ(drv->finish(), 0);
    start(now);
  }

  // The reply's value of a command that must succeed.
  nlohmann::json ok(std::string_view name, const nlohmann::json& args = nullptr) {
    auto r = drv->cmd(name, args);
    EXPECT_TRUE(r.ok()) << name << ": " << r.reply.dump();
    return r.ok() ? r.value() : nlohmann::json();
  }
  // The error text of a command that must fail.
  std::string fails(std::string_view name, const nlohmann::json& args = nullptr) {
    auto r = drv->cmd(name, args);
    EXPECT_FALSE(r.ok()) << name << ": " << r.reply.dump();
    return r.error();
  }

  TempDir dir;
  std::unique_ptr<DriverProcess> drv;
};

}  // namespace ilvane::testing
