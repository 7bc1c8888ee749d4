// The headless driver reaches the whole-data commands, and its exports go to the
// person's Downloads folder as the XDG user directories name it.

#include <cstdlib>
#include <filesystem>

#include "fixture.h"

namespace ilvane::testing {
namespace {

class BackupDriver : public DriverTest {
 protected:
  void SetUp() override {
    write_file(home.path() / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"" + downloads().string() + "\"\n");
    std::filesystem::create_directory(downloads());
    ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    DriverTest::SetUp();
  }
  void TearDown() override {
    DriverTest::TearDown();
    ::unsetenv("XDG_CONFIG_HOME");
  }
  std::filesystem::path downloads() const { return home.path() / "Downloads"; }

  TempDir home;
};

TEST_F(BackupDriver, ExportImportClearAndResetAnswer) {
  auto path = ok("export_data");
  EXPECT_EQ(path, (downloads() / "ilvane-backup-20261120-1200.json").string());
  const std::string text = read_file(path.get<std::string>());
  ASSERT_FALSE(text.empty());

  auto imported = drv->cmd("import_data", {{"json", text}});
  ASSERT_TRUE(imported.ok()) << imported.reply.dump();
  EXPECT_EQ(imported.value(), 8);
  EXPECT_EQ(imported.event_names(), (std::vector<std::string>{"kivra://settings-changed", "kivra://data-changed"}));

  EXPECT_EQ(fails("import_data", {{"json", "{}"}}), "This doesn't look like an Ilvane backup.");
  EXPECT_TRUE(ok("clear_history").is_null());
  EXPECT_EQ(ok("reset_all")["welcomeShown"], true);
}

// The driver registers the usage hooks as the program's start-up does, so consenting
// writes the usage state and a reset deletes it.
TEST_F(BackupDriver, UsageStateFollowsConsentAndResetAll) {
  const std::filesystem::path state = dir.path() / "usage.json";
  ok("update_settings", {{"settings", {{"usageChoice", "on"}}}});
  EXPECT_TRUE(std::filesystem::exists(state));
  EXPECT_EQ(ok("reset_all")["usageChoice"], "unset");
  EXPECT_FALSE(std::filesystem::exists(state));
}

}  // namespace
}  // namespace ilvane::testing
