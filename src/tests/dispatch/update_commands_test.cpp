// The update commands through the driver, on a build with the placeholder settings.

#include "fixture.h"

namespace ilvane::testing {
namespace {

TEST_F(DriverTest, UpdatesAreOffInADefaultBuild) {
  const nlohmann::json off = {{"state", "off"},   {"current", "1.1.0"},  {"version", nullptr},
                              {"notes", nullptr}, {"progress", nullptr}, {"error", nullptr}};
  EXPECT_EQ(ok("update_status"), off);
  // Keys in their order, as the driver printed them.
  EXPECT_EQ(
      drv->last_lines().back(),
      R"({"ok":true,"value":{"state":"off","current":"1.1.0","version":null,"notes":null,"progress":null,"error":null}})");

  // A check does nothing when off: the same status, and no event.
  auto checked = drv->cmd("update_check");
  EXPECT_TRUE(checked.ok());
  EXPECT_EQ(checked.value(), off);
  EXPECT_TRUE(checked.events.empty());

  auto install = drv->cmd("update_install");
  EXPECT_EQ(install.error(), "No update is ready. Check for updates first.");
  EXPECT_TRUE(install.events.empty());
}

}  // namespace
}  // namespace ilvane::testing
