// bootstrap and the crash-notes pair through the driver on a data folder.

#include <filesystem>
#include <fstream>

#include "fixture.h"

namespace ilvane::testing {
namespace {

void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST_F(DriverTest, BootstrapOnAFreshFolderHandsOverEverythingTheFirstScreenNeeds) {
  auto r = drv->cmd("bootstrap");
  ASSERT_TRUE(r.ok()) << r.reply.dump();
  EXPECT_TRUE(r.events.empty());
  // The raw line keeps the key order: settings, categories, platform, version, dataDir.
  const std::string& line = drv->last_lines().back();
  const auto at = [&](const char* key) { return line.find(std::string("\"") + key + "\":"); };
  EXPECT_LT(at("settings"), at("categories"));
  EXPECT_LT(at("categories"), at("platform"));
  EXPECT_LT(at("platform"), at("version"));
  EXPECT_LT(at("version"), at("dataDir"));

  const auto& boot = r.value();
  EXPECT_EQ(boot.size(), 5u);
  EXPECT_EQ(boot.at("settings"), ok("get_settings"));
  EXPECT_EQ(boot.at("categories"), ok("list_categories"));
  EXPECT_FALSE(boot.at("categories").empty());  // the built-in ones of a first start
  EXPECT_EQ(boot.at("platform"), "linux");
  EXPECT_EQ(boot.at("version"), ILVANE_VERSION);
  EXPECT_EQ(std::filesystem::path(boot.at("dataDir").get<std::string>()), dir.path());

  // It hands over the settings as they are now.
  auto paused = ok("pause", {{"length", "30"}});
  EXPECT_EQ(ok("bootstrap").at("settings"), paused);
}

TEST_F(DriverTest, CrashNotesAreReadAsTextAndClearedWithoutComplaint) {
  const auto notes = dir.path() / "crash-notes.txt";
  std::filesystem::remove(notes);
  EXPECT_EQ(ok("crash_notes"), "");

  const std::string text =
      "2026-11-20 11:00:00 Ilvane 1.0 on Linux x86_64: the previous run ended unexpectedly\n"
      "caf\xC3\xA9 \"quoted\"\n";
  write_file(notes, text);
  EXPECT_EQ(ok("crash_notes"), text);

  // Bytes that are not UTF-8 are not passed on: the page gets the empty text.
  write_file(notes, "note \xC3\x28 broken\n");
  EXPECT_EQ(ok("crash_notes"), "");

  auto cleared = drv->cmd("crash_notes_clear");
  ASSERT_TRUE(cleared.ok());
  EXPECT_TRUE(cleared.value().is_null());
  EXPECT_FALSE(std::filesystem::exists(notes));
  EXPECT_EQ(ok("crash_notes"), "");
  // Clearing when there is nothing to clear is no failure either.
  EXPECT_TRUE(drv->cmd("crash_notes_clear").ok());
}

TEST_F(DriverTest, HideMainAndQuitAppReplyWithNothing) {
  auto hidden = drv->cmd("hide_main");
  ASSERT_TRUE(hidden.ok());
  EXPECT_TRUE(hidden.value().is_null());
  EXPECT_TRUE(drv->cmd("hide_main").ok());  // already closed
  auto quit = drv->cmd("quit_app");
  ASSERT_TRUE(quit.ok());
  EXPECT_TRUE(quit.value().is_null());
}

}  // namespace
}  // namespace ilvane::testing
