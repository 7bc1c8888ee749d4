// The pop-up and timer windows, the main window's return, the close hint and the
// timer window's remembered spot.

#include <gtest/gtest.h>

#include "fixture.h"
#include "notify/cards.h"

namespace ilvane {
namespace {

using Kind = WindowEvent::Kind;

TEST_F(ShellFixture, FloatingWindowsAreBuiltHiddenOnTopAndOutOfTheTaskbar) {
  for (auto label : {kNotifyWindow, kTimerWindow}) {
    SCOPED_TRACE(std::string(label));
    auto w = shell.window(label);
    ASSERT_TRUE(w);
    const WindowDesc& d = w->desc;
    EXPECT_FALSE(w->visible);
    // Joining the flags with || inside EXPECT_FALSE requires each one to be false, and && inside
    // EXPECT_TRUE below requires each one to be true. A failure does not tell which flag was
    // wrong.
    EXPECT_FALSE(d.visible || d.decorations || d.shadow || d.resizable || d.minimizable || d.maximizable);
    EXPECT_TRUE(d.transparent && d.always_on_top && d.all_workspaces && d.skip_taskbar);
    EXPECT_FALSE(d.focus || d.focusable || d.background_throttling || d.closable);
  }
  EXPECT_EQ(shell.window(kNotifyWindow)->desc.page, "notify.html");
  EXPECT_EQ(shell.window(kNotifyWindow)->desc.title, "Ilvane reminder");
  EXPECT_EQ(shell.window(kNotifyWindow)->desc.width, 356);
  EXPECT_EQ(shell.window(kNotifyWindow)->desc.height, 80);
  EXPECT_EQ(shell.window(kTimerWindow)->desc.page, "timer.html");
  EXPECT_EQ(shell.window(kTimerWindow)->desc.title, "Ilvane focus timer");
  EXPECT_EQ(shell.window(kTimerWindow)->desc.width, 232);
  EXPECT_EQ(shell.window(kTimerWindow)->desc.height, 60);

  // Building again is a success that builds nothing.
  EXPECT_TRUE(create_notify_window(*app).ok());
  EXPECT_TRUE(create_timer_window(*app).ok());
  for (const auto& call : shell.calls()) EXPECT_EQ(call.rfind("create_window", 0), std::string::npos) << call;
}

// Hiding keeps the window and its page alive for the next card or phase. The second show_window
// proves that the window can still be used after the close request, whereas the main window is
// really destroyed by one.
TEST_F(ShellFixture, CloseRequestOnAFloatingWindowOnlyHidesIt) {
  for (auto label : {kNotifyWindow, kTimerWindow}) {
    ASSERT_TRUE(shell.show_window(label).ok());
    shell.user_close(label);
    ASSERT_TRUE(shell.window(label)) << label;
    EXPECT_FALSE(shell.window(label)->visible);
    ASSERT_TRUE(shell.show_window(label).ok());
  }
}

TEST_F(ShellFixture, FloatingWindowFailureIsTheShellsError) {
  // The window has to go first. While it exists, creating it again succeeds without asking the
  // shell, and the armed failure would not be reached.
  ASSERT_TRUE(shell.destroy_window(kTimerWindow).ok());
  shell.fail_next("create_window", "no display");
  auto made = create_timer_window(*app);
  ASSERT_FALSE(made.ok());
  EXPECT_EQ(made.error(), "no display");
}

TEST_F(ShellFixture, ClosedMainWindowIsRebuiltShownAndFocused) {
  shell.user_close(kMainWindow);
  ASSERT_FALSE(shell.window(kMainWindow));
  shell.clear_records();

  show_main_window(*app);
  auto w = shell.window(kMainWindow);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->visible);
  EXPECT_TRUE(w->focused);
  EXPECT_EQ(w->desc.title, "Ilvane");
  // Built hidden, then brought forward in order.
  std::vector<std::string> asked;
  // Keeps the calls whose text contains " main" and cuts each down to the word before the first
  // space, so "show_window main" becomes "show_window".
  for (const auto& c : shell.calls())
    if (c.find(" main") != std::string::npos) asked.push_back(c.substr(0, c.find(' ')));
  // The order matters to the user: the window is restored before it is shown, and takes the focus
  // last, when it can be seen.
  EXPECT_EQ(asked, (std::vector<std::string>{"create_window", "unminimize_window", "show_window", "focus_window"}));
}

TEST_F(ShellFixture, FailedShowStillAsksForTheFocus) {
  // Showing and focusing are separate requests, and an error from the first must not cancel the
  // second.
  shell.fail_next("show_window", "refused");
  show_main_window(*app);
  EXPECT_TRUE(shell.window(kMainWindow)->focused);
}

TEST_F(ShellFixture, SecondLaunchShowsTheMainWindowEvenWhenMinimizedIsPassed) {
  // SetUp does not install this handler, so the test does. It drops the arguments of the second
  // launch, which is why --minimized has no effect here: someone who starts the program again
  // wants to see it.
  shell.set_second_instance_handler(
      [this](const std::vector<std::string>&, const std::string&) { on_second_instance(*app); });
  shell.user_close(kMainWindow);
  shell.second_launch({"/opt/ilvane", "--minimized"}, "/tmp");
  ASSERT_TRUE(shell.window(kMainWindow));
  EXPECT_TRUE(shell.window(kMainWindow)->visible);
}

TEST_F(ShellFixture, CloseHintCardCarriesItsFixedValues) {
  // The time is the one value passed in; everything else on the card is constant. The whole JSON
  // text is compared, so field order and explicit nulls count as well.
  const NotifyItem c = close_hint_card(1'772'577'000);
  EXPECT_EQ(
      write_notify_item_json(c),
      R"({"key":"close-hint","kind":"info","historyId":null,"reminderId":null,"title":"Ilvane is still running",)"
      R"("body":"Your reminders will keep coming. To quit, right-click Ilvane in the system tray.","icon":"bell",)"
      R"("categoryName":"Ilvane","gradientId":"cloud","scheduledAt":1772577000,"snoozeMinutes":0,"snoozeCount":0,)"
      R"("late":false,"primary":{"label":"Got it","action":"done"},"canSnooze":false,"canDismiss":false})");
  // This field does not appear in the JSON above, so it has to be checked on the card itself.
  EXPECT_FALSE(c.ringsInQuiet);
}

// At 0 s the first close puts up the hint. At 3 s the window is back and is closed again, but a
// card with the key "close-hint" is already on screen, so none is added and none is left waiting.
// At 6 s the first close's timer removes the card.
TEST_F(ShellFixture, ClosingTwiceWithinSixSecondsQueuesTheHintOnce) {
  st->cards.lock()->ready = true;
  shell.user_close(kMainWindow);
  EXPECT_EQ(visible_keys(), std::vector<std::string>{"close-hint"});
  clock.advance(3'000);
  show_main_window(*app);
  shell.user_close(kMainWindow);
  EXPECT_EQ(visible_keys(), std::vector<std::string>{"close-hint"});
  EXPECT_TRUE(st->cards.lock()->waiting.empty());
  // The first close's auto-close answers it at 6 s.
  clock.advance(3'000);
  EXPECT_TRUE(visible_keys().empty());
  // The program did not end: closing the main window is not an exit.
  EXPECT_FALSE(shell.exit_code());
}

// The page is not marked ready, so the hint waits instead of showing. The auto-close at 6 s deals
// with cards on screen and passes over this one; otherwise the hint would be lost before anyone
// could read it.
TEST_F(ShellFixture, HintWaitingForAnUnreadyPageOutlivesTheAutoClose) {
  shell.user_close(kMainWindow);
  clock.advance(6'000);
  auto cards = st->cards.lock();
  ASSERT_EQ(cards->waiting.size(), 1u);
  EXPECT_EQ(cards->waiting.front().key, "close-hint");
}

// The three events each miss one part of the condition: the main window moved, the main window
// destroyed, and a close request for another window. The hint needs a close request on the main
// window.
TEST_F(ShellFixture, OtherWindowEventsQueueNoHint) {
  st->cards.lock()->ready = true;
  on_window_event(*app, WindowEvent{"main", Kind::Moved, {5, 5}, {}});
  on_window_event(*app, WindowEvent{"main", Kind::Destroyed, {}, {}});
  on_window_event(*app, WindowEvent{"notify", Kind::CloseRequested, {}, {}});
  EXPECT_TRUE(visible_keys().empty());
  EXPECT_TRUE(st->cards.lock()->waiting.empty());
}

TEST_F(ShellFixture, TimerMoveIsStoredInLogicalPixels) {
  shell.set_monitors({Monitor{"hi", {0, 0, 2880, 1620}, {0, 0, 2880, 1560}, 1.5, true}});
  ASSERT_TRUE(shell.show_window(kTimerWindow).ok());
  // The shell reports physical pixels, and at scale 1.5 the move to (300, 150) becomes (200, 100).
  // Both the database and the settings in memory must get the result, and no announcement is sent.
  shell.user_move(kTimerWindow, {300, 150});
  EXPECT_EQ(stored().timerX, 200.0);
  EXPECT_EQ(stored().timerY, 100.0);
  EXPECT_EQ(settings_snapshot(*st).timerX, 200.0);
  EXPECT_EQ(settings_snapshot(*st).timerY, 100.0);
  EXPECT_TRUE(shell.events().empty());
}

TEST_F(ShellFixture, TimerMoveWhileHiddenOrUnreadableIsForgotten) {
  // The timer window is still hidden here, so this move is not the user's. The second move comes
  // while it is shown, but its visibility cannot be read, and that counts as hidden too.
  shell.user_move(kTimerWindow, {300, 150});
  ASSERT_TRUE(shell.show_window(kTimerWindow).ok());
  shell.fail_next("is_window_visible", "gone");
  shell.user_move(kTimerWindow, {310, 160});
  EXPECT_FALSE(stored().timerX);
  EXPECT_FALSE(settings_snapshot(*st).timerX);
}

TEST_F(ShellFixture, UnreadableScaleCountsAsOne) {
  ASSERT_TRUE(shell.show_window(kTimerWindow).ok());
  // Without a scale the position is divided by 1, so 301 and 151 are stored as they came. The move
  // is kept, not thrown away.
  shell.fail_next("window_scale_factor", "no monitor");
  shell.user_move(kTimerWindow, {301, 151});
  EXPECT_EQ(stored().timerX, 301.0);
  EXPECT_EQ(stored().timerY, 151.0);
}

TEST_F(ShellFixture, EchoOfOurOwnPlacementIsNotTheChosenSpot) {
  shell.set_monitors({Monitor{"one", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.25, true}});
  edit_settings([](Settings& s) { s.timerDisplay = "widget"; });
  st->focus.lock()->phase = "focus";
  sync_timer_window(*app);
  ASSERT_TRUE(visible(kTimerWindow));
  // No spot is remembered, so the sync centred the window: logical x is 652 at scale 1.25, which
  // is 815 in physical pixels. Reading the position back from the shell gives exactly what the
  // echo will report.
  const Point placed = shell.window(kTimerWindow)->position;
  // The window system reports our own placement back as a move.
  shell.user_move(kTimerWindow, placed);
  EXPECT_FALSE(stored().timerX);
  // The person then drags it to the same spot again: that one counts.
  shell.user_move(kTimerWindow, placed);
  EXPECT_TRUE(stored().timerX);
}

}  // namespace
}  // namespace ilvane
