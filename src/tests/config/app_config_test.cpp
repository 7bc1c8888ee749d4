/*
 * Pins the built-in configuration to exact values: the content security policy, the main window
 * and the updater settings. The functions are called directly, with no application running, so a
 * deliberate change to one of these values has to be made here as well.
 */
#include "config/app_config.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace ilvane {
namespace {

TEST(AppConfig, PolicyHasItsTwelveDirectivesInOrderAndTakesHashesInScriptSrcOnly) {
  EXPECT_EQ(config::content_security_policy(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
            "font-src 'self' data:; media-src 'self' data:; connect-src 'none'; object-src 'none'; "
            "base-uri 'none'; form-action 'none'; frame-src 'none'; frame-ancestors 'none'");
  const std::string with = config::content_security_policy_with({"'sha256-AAA='", "'sha256-BBB='"});
  // The directive's start and the one after it are part of the search, so the hashes must close
  // script-src in the order given.
  EXPECT_NE(with.find("; script-src 'self' 'sha256-AAA=' 'sha256-BBB='; style-src"), std::string::npos) << with;
  // Each quoted hash is 13 characters plus a space, so two add 28; a hash repeated in another
  // directive would make it longer.
  EXPECT_EQ(with.size(), config::content_security_policy().size() + 28);
}

TEST(AppConfig, MainWindowIsCreatedHiddenCentredAndLimited) {
  const WindowDesc w = config::main_window();
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.page, "index.html");
  EXPECT_EQ(w.title, "Ilvane");
  EXPECT_EQ(w.width, 1120);
  EXPECT_EQ(w.height, 740);
  EXPECT_EQ(w.min_width, 880);
  EXPECT_EQ(w.min_height, 600);
  EXPECT_TRUE(w.center);
  EXPECT_FALSE(w.visible);
  EXPECT_TRUE(w.decorations && w.resizable && w.focusable && w.zoom_hotkeys);
  EXPECT_FALSE(w.always_on_top || w.skip_taskbar || w.transparent);
  EXPECT_EQ(w.background, (Rgba{6, 11, 28, 255}));
  // Checked first because the next line indexes the list.
  ASSERT_EQ(config::windows().size(), 1u);
  EXPECT_EQ(config::windows()[0].label, "main");
}

TEST(AppConfig, IdentityAndDefaultUpdaterPlaceholders) {
  EXPECT_EQ(config::kIdentifier, "app.ilvane.reminders");
  EXPECT_EQ(config::version(), "1.1.0");
  // A default build must carry the placeholders that switch updates off.
  const auto u = nlohmann::json::parse(config::updater_json());
  ASSERT_EQ(u["endpoints"].size(), 1u);
  EXPECT_NE(u["endpoints"][0].get<std::string>().find("OWNER/REPO"), std::string::npos);
  EXPECT_NE(u["pubkey"].get<std::string>().find("REPLACE"), std::string::npos);
  EXPECT_EQ(u["windows"]["installMode"], "passive");
}

}  // namespace
}  // namespace ilvane
