// GNOME's banners key through GSettings, on the in-memory settings backend and the
// schema installed on this machine.

#include <gtest/gtest.h>

#include <cstdlib>

#include "focus/dnd.h"
#include "platform/gsettings_banners.h"

namespace ilvane {
namespace {

// GIO picks its backend once, at first use.
const bool memory_backend = [] {
  // Runs during static initialisation, before main, so no test can touch GSettings first and write
  // to the real desktop settings.
  setenv("GSETTINGS_BACKEND", "memory", 1);
  return true;
}();

// Both tests change XDG_CURRENT_DESKTOP, which belongs to the whole process, so the fixture saves
// it and puts it back afterwards.
class GSettingsBannersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("XDG_CURRENT_DESKTOP")) old_ = v;
  }
  void TearDown() override {
    // An empty optional means the variable was unset, which differs from set but empty, so it is
    // removed again.
    if (old_)
      setenv("XDG_CURRENT_DESKTOP", old_->c_str(), 1);
    else
      unsetenv("XDG_CURRENT_DESKTOP");
  }
  std::optional<std::string> old_;
};

TEST_F(GSettingsBannersTest, GnomeBannersGoOffAndComeBack) {
  ASSERT_TRUE(memory_backend);
  setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
  auto banners = make_gsettings_banners();
  if (!banners->supported()) GTEST_SKIP() << "org.gnome.desktop.notifications is not installed here";
  ASSERT_TRUE(banners->show_banners(true).ok());

  DndSwitch sw(std::move(banners));
  ASSERT_TRUE(sw.set_system_dnd(true).ok());
  // The first object was moved into the switch, so a second one reads the key back from the shared
  // backend.
  auto probe = make_gsettings_banners();
  ASSERT_TRUE(probe->supported());
  EXPECT_FALSE(*probe->banners_shown());
  ASSERT_TRUE(sw.set_system_dnd(false).ok());
  EXPECT_TRUE(*probe->banners_shown());
}

TEST_F(GSettingsBannersTest, OtherDesktopsAreNotSupported) {
  // A desktop name must match in full and in case: ubuntu:GNOME passed above, while
  // GNOME-Flashback-x and gnome do not.
  for (const char* desktop : {"KDE", "XFCE", "GNOME-Flashback-x", "", "gnome"}) {
    setenv("XDG_CURRENT_DESKTOP", desktop, 1);
    auto banners = make_gsettings_banners();
    EXPECT_FALSE(banners->supported()) << desktop;
    DndSwitch sw(std::move(banners));
    EXPECT_EQ(sw.set_system_dnd(true).error(), kDndUnsupported) << desktop;
  }
  unsetenv("XDG_CURRENT_DESKTOP");
  EXPECT_FALSE(make_gsettings_banners()->supported());
}

}  // namespace
}  // namespace ilvane
