// Following the focus state, the status reply, the short test and the exit.

#include <gtest/gtest.h>

#include "app_harness.h"
#include "desktop/startup.h"
#include "focus/dnd.h"
#include "platform/fake/fake_banners.h"

namespace ilvane {
namespace {

// The switch writes to fake banners whose state the test shares, so a test can read shown and
// writes, or change supported, while the app holds the switch.
class DndSync : public testing::AppHarness {
 protected:
  void SetUp() override {
    install_dnd_switch(*st, std::make_shared<DndSwitch>(std::make_unique<FakeBanners>(banners)));
  }
  void TearDown() override {
    install_dnd_switch(*st, nullptr);
    st->dnd_active.store(false);
  }

  // Writes the setting and the phase straight into the state, with no broadcast, so nothing
  // follows until sync() is called. Each lock is released at the end of its statement.
  void set(bool focus_dnd, const char* phase) {
    st->settings.lock()->focusDnd = focus_dnd;
    st->focus.lock()->phase = phase;
  }
  void sync() {
    // The request runs on the switch's queue; without the flush a test could read the banners
    // before it has run.
    sync_do_not_disturb(*app);
    dnd_switch(*st)->flush();
  }

  std::shared_ptr<FakeBanners::State> banners = std::make_shared<FakeBanners::State>();
};

TEST_F(DndSync, FocusPhaseSwitchesOnAndItsEndSwitchesBack) {
  set(true, "focus");
  sync();
  EXPECT_TRUE(st->dnd_active.load());
  EXPECT_FALSE(banners->shown);
  sync();  // nothing changed: no second request
  EXPECT_EQ(banners->writes, 1);

  set(true, "short_break");
  sync();
  EXPECT_FALSE(st->dnd_active.load());
  EXPECT_TRUE(banners->shown);

  set(true, "focus");
  sync();
  set(false, "focus");  // the setting switched off during the phase
  sync();
  EXPECT_TRUE(banners->shown);
  EXPECT_TRUE(shell.events_named("dnd-failed").empty());
}

TEST_F(DndSync, NothingIsRequestedWithoutTheSettingOrOutsideFocus) {
  // Both conditions are needed: each pair lacks the setting, the focus phase or both.
  for (auto [on, phase] : {std::pair{false, "focus"}, {true, "idle"}, {true, "long_break"}, {false, "idle"}}) {
    set(on, phase);
    sync();
    EXPECT_FALSE(st->dnd_active.load()) << phase;
  }
  EXPECT_EQ(banners->writes, 0);
  EXPECT_TRUE(shell.events().empty());
}

TEST_F(DndSync, UnsupportedDesktopSendsFailedEachTime) {
  banners->supported = false;
  set(true, "focus");
  sync();
  EXPECT_FALSE(st->dnd_active.load());
  sync();  // the flag fell back, so the next broadcast asks again
  auto failed = shell.events_named("dnd-failed");
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].payload, "\"This desktop does not let apps turn on Do Not Disturb.\"");
  EXPECT_EQ(failed[0].target, "");
}

TEST_F(DndSync, WithoutAnInstalledSwitchTheRequestFails) {
  install_dnd_switch(*st, nullptr);
  set(true, "focus");
  // Called directly, because sync() would flush a switch that is not there. The failure must
  // already be reported when the call returns.
  sync_do_not_disturb(*app);
  EXPECT_FALSE(st->dnd_active.load());
  EXPECT_EQ(shell.events_named("dnd-failed").size(), 1u);
}

TEST_F(DndSync, StatusReply) {
  EXPECT_EQ(dnd_status_json(*st),
            "{\"state\":\"supported\",\"message\":\"Ilvane turns on Do Not Disturb while you focus and switches it "
            "back off after.\"}");
  banners->supported = false;
  EXPECT_EQ(dnd_status_json(*st),
            "{\"state\":\"unsupported\",\"message\":\"This desktop does not let apps turn on Do Not Disturb.\"}");
  install_dnd_switch(*st, nullptr);
  EXPECT_EQ(dnd_status_json(*st),
            "{\"state\":\"unsupported\",\"message\":\"This desktop does not let apps turn on Do Not Disturb.\"}");
}

TEST_F(DndSync, TestSwitchesOffAfterFiveSeconds) {
  ASSERT_TRUE(dnd_test(*app).ok());
  EXPECT_FALSE(banners->shown);
  // One millisecond short of five seconds the banners are still off. The next one makes 5000 and
  // the switch-off comes due; it may be queued, so each step flushes before looking.
  clock.advance(4999);
  dnd_switch(*st)->flush();
  EXPECT_FALSE(banners->shown);
  clock.advance(1);
  dnd_switch(*st)->flush();
  EXPECT_TRUE(banners->shown);
}

TEST_F(DndSync, TestLeavesItOnWhenAFocusPhaseTookOver) {
  ASSERT_TRUE(dnd_test(*app).ok());
  set(true, "focus");
  // This sync sets dnd_active while the test's own switch-off is still pending. When that comes
  // due at 5000 ms, the banners must stay off for the focus phase.
  sync();
  clock.advance(5000);
  dnd_switch(*st)->flush();
  EXPECT_FALSE(banners->shown);
  EXPECT_TRUE(st->dnd_active.load());

  // At exit the person's banners come back and the flag is cleared.
  exit_cleanup(st.get());
  // The value put back is the one found before the test began, not the "off" that was already in
  // place when the phase took over.
  EXPECT_TRUE(banners->shown);
  EXPECT_FALSE(st->dnd_active.load());
}

TEST_F(DndSync, TestFailsWithTheSentence) {
  banners->supported = false;
  auto r = dnd_test(*app);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), kDndUnsupported);
  // A refused test must leave no switch-off timer behind.
  EXPECT_EQ(clock.pending(), 0u);
}

}  // namespace
}  // namespace ilvane
