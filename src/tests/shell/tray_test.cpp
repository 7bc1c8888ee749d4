// The tray menu and what each item does.

#include <gtest/gtest.h>

#include "fixture.h"
#include "focus/focus.h"
#include "pause/pause.h"

namespace ilvane {
namespace {

// Turns the menu tree into lines so that one comparison covers ids, labels, order and nesting. A
// submenu is put between "[" and "]", and the lines from the recursive call get two more spaces
// per level, as in "  pause-30=30 Minutes".
std::vector<std::string> flatten(const std::vector<MenuItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) {
    switch (i.kind) {
      case MenuItem::Kind::Separator:
        out.push_back("---");
        break;
      case MenuItem::Kind::Action:
        out.push_back(i.id + "=" + i.label);
        break;
      case MenuItem::Kind::Submenu:
        out.push_back("[" + i.label);
        for (auto& sub : flatten(i.items)) out.push_back("  " + sub);
        out.push_back("]");
        break;
    }
  }
  return out;
}

TEST_F(ShellFixture, TrayHasItsIdTooltipIconAndMenu) {
  auto tray = shell.tray();
  ASSERT_TRUE(tray);
  EXPECT_EQ(tray->desc.id, "kivra-tray");
  EXPECT_EQ(tray->desc.tooltip, "Ilvane");
  // A 64 x 64 RGBA PNG: signature, IHDR width and height, colour type 6.
  const std::string& png = tray->desc.icon_png;
  // The signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, data 13 and checksum 4.
  // More than 33 bytes therefore keeps every offset read below inside the string.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The explicit length is needed because the literal contains zero bytes and would otherwise end
  // at the first one. Width and height are big-endian at offsets 16 and 20, and 0x40 is 64.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x40\0\0\0\x40", 8));
  // The colour type follows the bit depth at offset 24; 6 stands for RGB with alpha.
  EXPECT_EQ(png[25], 6);
  EXPECT_EQ(flatten(tray->desc.menu), (std::vector<std::string>{
                                          "open=Open Ilvane",
                                          "---",
                                          "pause=Pause reminders for 1 hour",
                                          "[Pause Reminders",
                                          "  pause-30=30 Minutes",
                                          "  pause-60=1 Hour",
                                          "  pause-120=2 Hours",
                                          "  pause-tomorrow=Until Tomorrow",
                                          "  ---",
                                          "  pause-resume=Resume",
                                          "]",
                                          "---",
                                          "cur-snooze=Snooze Current Reminder",
                                          "cur-dismiss=Dismiss Current Reminder",
                                          "---",
                                          "focus=Start a Focus Session",
                                          "test=Show Test Notification",
                                          "---",
                                          "quit=Quit Ilvane",
                                      }));
  // The title beside the icon starts cleared.
  EXPECT_FALSE(tray->title);
}

TEST_F(ShellFixture, PauseItemsChangeThePauseAndTheLabel) {
  // "Until Tomorrow" and the clock time in the label depend on the local time zone, so it is fixed
  // for the length of the test.
  testing::ScopedTz tz("Europe/Berlin");
  shell.click_tray_item("pause-30");
  ASSERT_TRUE(settings_snapshot(*st).pausedUntil);
  // The base number is the fixture's clock in seconds. The clock does not move during the test, so
  // each pause is exactly this base plus its length: 30 * 60 gives 1800 seconds.
  EXPECT_EQ(*settings_snapshot(*st).pausedUntil, 1'772'577'000 + 30 * 60);
  EXPECT_NE(shell.tray_item_label("pause"), "Pause reminders for 1 hour");
  shell.click_tray_item("pause-resume");
  EXPECT_FALSE(settings_snapshot(*st).pausedUntil);
  EXPECT_EQ(shell.tray_item_label("pause"), "Pause reminders for 1 hour");
  // The plain item is a switch. With no pause running it starts one of an hour, and the second
  // click ends that pause instead of extending it.
  shell.click_tray_item("pause");
  EXPECT_EQ(*settings_snapshot(*st).pausedUntil, 1'772'577'000 + 60 * 60);
  shell.click_tray_item("pause");
  EXPECT_FALSE(settings_snapshot(*st).pausedUntil);
  shell.click_tray_item("pause-120");
  EXPECT_EQ(*settings_snapshot(*st).pausedUntil, 1'772'577'000 + 120 * 60);
  shell.click_tray_item("pause-tomorrow");
  // The fixture starts half an hour before midnight, so midnight is 1800 seconds away. Being later
  // than two hours from now shows that the pause runs on into the next day and does not end when
  // the date changes.
  EXPECT_GT(*settings_snapshot(*st).pausedUntil, 1'772'577'000 + 120 * 60);
}

TEST_F(ShellFixture, OpenAndALeftClickShowTheMainWindowAndQuitExitsWithZero) {
  // Closing the main window destroys it, so both the menu item and the left click have to build it
  // again, not just show it. It is closed a second time below so that the click cannot profit from
  // the window the item made.
  shell.user_close(kMainWindow);
  shell.click_tray_item("open");
  ASSERT_TRUE(shell.window(kMainWindow));
  EXPECT_TRUE(shell.window(kMainWindow)->visible);
  shell.user_close(kMainWindow);
  shell.activate_tray();
  ASSERT_TRUE(shell.window(kMainWindow));
  EXPECT_TRUE(shell.window(kMainWindow)->visible);
  EXPECT_FALSE(shell.exit_code());
  shell.click_tray_item("quit");
  EXPECT_EQ(shell.exit_code(), 0);
}

TEST_F(ShellFixture, DismissCurrentTakesTheNewestCardFirst) {
  // Cards go on screen only when the pop-up page is ready. Without this line they would wait, and
  // the items for the current card would find nothing.
  st->cards.lock()->ready = true;
  for (int i = 0; i < 3; ++i) {
    clock.advance(5);  // each test card is keyed by its millisecond
    shell.click_tray_item("test");
  }
  auto keys = visible_keys();
  ASSERT_EQ(keys.size(), 3u);
  shell.click_tray_item("cur-dismiss");
  // Visible cards are listed from oldest to newest, so the one dismissed is keys[2]. Snoozing then
  // takes keys[1], and the last dismissal takes keys[0].
  EXPECT_EQ(visible_keys(), (std::vector<std::string>{keys[0], keys[1]}));
  shell.click_tray_item("cur-snooze");  // a preview card only goes away
  EXPECT_EQ(visible_keys(), (std::vector<std::string>{keys[0]}));
  shell.click_tray_item("cur-dismiss");
  EXPECT_TRUE(visible_keys().empty());
  shell.click_tray_item("cur-dismiss");  // nothing left: nothing happens
  EXPECT_TRUE(visible_keys().empty());
}

// "Current" means a card on screen. A waiting card has not been seen yet, so neither item may
// remove it, or a reminder could vanish unread.
TEST_F(ShellFixture, CurrentCardItemsIgnoreWaitingCards) {
  shell.click_tray_item("test");  // the pop-up page is not ready: the card waits
  ASSERT_EQ(st->cards.lock()->waiting.size(), 1u);
  shell.click_tray_item("cur-dismiss");
  shell.click_tray_item("cur-snooze");
  EXPECT_EQ(st->cards.lock()->waiting.size(), 1u);
}

// The clock stands still between the clicks, so both cards get the same key and the second is
// dropped as a duplicate.
TEST_F(ShellFixture, TestTwiceInOneMillisecondIsOneCard) {
  st->cards.lock()->ready = true;
  shell.click_tray_item("test");
  shell.click_tray_item("test");
  EXPECT_EQ(visible_keys().size(), 1u);
}

TEST_F(ShellFixture, FocusStartsAPhaseOfTheSettingsLength) {
  shell.click_tray_item("focus");
  const FocusState f = focus_snapshot(*st);
  EXPECT_EQ(f.phase, "focus");
  EXPECT_TRUE(f.running);
  // No sync is called in the test itself, so starting the phase must also have brought up the
  // timer window.
  EXPECT_TRUE(visible(kTimerWindow));
}

TEST_F(ShellFixture, UnknownItemDoesNothing) {
  // The id begins like the real "open", so a match on the prefix alone would be wrong. The empty
  // id is passed straight to the handler. Neither may quit, pause or queue a card.
  shell.click_tray_item("open-sesame");
  on_tray_menu(*app, "");
  EXPECT_FALSE(shell.exit_code());
  EXPECT_FALSE(settings_snapshot(*st).pausedUntil);
  EXPECT_TRUE(st->cards.lock()->waiting.empty());
}

}  // namespace
}  // namespace ilvane
