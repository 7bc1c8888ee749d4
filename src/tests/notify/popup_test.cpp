// Where the pop-up goes, on which monitor, and when it is shown and hidden.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "notify_fixture.h"

namespace ilvane {
namespace {

using testing::kNoon;
using testing::NotifyFixture;

// Both rectangles are given as x, y, width and height, so a monitor to the right of a 1920 wide
// one starts at x 1920.
Monitor monitor(Rect bounds, Rect work, double scale, bool primary = true, std::string name = "m") {
  Monitor m;
  m.name = std::move(name);
  m.bounds = bounds;
  m.work_area = work;
  m.scale = scale;
  m.primary = primary;
  return m;
}

// The content height is given before scaling, while the expected position and size are in the
// monitor's scaled pixels.
struct PlaceCase {
  const char* name;
  Monitor mon;
  const char* position;
  int64_t margin_x;
  int64_t margin_y;
  double content;
  Placement expected;
};

TEST(NotifyPlacement, CornersMarginsScaleAndLimits) {
  const Monitor hd15 = monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 1.5);
  const Monitor panel = monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0);
  const Monitor second = monitor({1920, 0, 2560, 1440}, {1920, 32, 2560, 1408}, 1.25);
  // Comparisons with this value are false, so a plain lower and upper limit could let it through.
  // The table expects it to end at the least height.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The window is 356 wide before scaling, and 18 is taken off each margin, never going below 0.
  // At 1.5 with a margin of 20, the width is 534, the gap is 2 * 1.5 = 3 and x is 1920 - 534 - 3 =
  // 1383. Margins stop at 400, which leaves a gap of 382 and a height of 1040 - 2 * 382 = 276. On
  // the tiny area the height limit does not fall below 120 * 1.5 = 180, even though the area is
  // only 100 high.
  const PlaceCase cases[] = {
      {"top-right at 1.5", hd15, "top-right", 20, 20, 300, {{1383, 3}, {534, 450}}},
      {"top-left at 1.5", hd15, "top-left", 20, 20, 300, {{3, 3}, {534, 450}}},
      {"bottom-right at 1.5", hd15, "bottom-right", 20, 20, 300, {{1383, 627}, {534, 450}}},
      {"bottom-left above the panel", panel, "bottom-left", 20, 20, 300, {{2, 738}, {356, 300}}},
      {"margin 0", panel, "top-right", 0, 0, 300, {{1564, 0}, {356, 300}}},
      {"margin 18 is the same as 0", panel, "top-right", 18, 18, 300, {{1564, 0}, {356, 300}}},
      {"negative margin counts as 0", panel, "top-right", -50, -50, 300, {{1564, 0}, {356, 300}}},
      {"margin 1000 counts as 400, and the area shrinks by it",
       panel,
       "top-left",
       1000,
       1000,
       300,
       {{382, 382}, {356, 276}}},
      {"tiny content gets 80", panel, "top-right", 20, 20, 10, {{1562, 2}, {356, 80}}},
      {"not a number gets 80", panel, "top-right", 20, 20, nan, {{1562, 2}, {356, 80}}},
      {"taller than the area", panel, "top-right", 20, 20, 5000, {{1562, 2}, {356, 1036}}},
      {"unknown position is top-right", panel, "middle", 20, 20, 100, {{1562, 2}, {356, 100}}},
      {"work area of a second monitor",
       second,
       "bottom-right",
       30,
       30,
       200,
       {{1920 + 2560 - 445 - 15, 32 + 1408 - 250 - 15}, {445, 250}}},
      {"empty work area uses the whole monitor",
       monitor({0, 0, 800, 600}, {0, 0, 0, 0}, 1.0),
       "bottom-right",
       20,
       20,
       100,
       {{442, 498}, {356, 100}}},
      {"least limit on a tiny area",
       monitor({0, 0, 800, 100}, {0, 0, 800, 100}, 1.5),
       "top-right",
       20,
       20,
       300,
       {{263, 3}, {534, 180}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh settings for each row keep one case's margins and position out of the next.
    Settings s;
    s.notificationPosition = c.position;
    s.notificationMarginX = c.margin_x;
    s.notificationMarginY = c.margin_y;
    const Placement p = notify_placement(c.mon, s, c.content);
    EXPECT_EQ(p.size, c.expected.size);
    EXPECT_EQ(p.position, c.expected.position);
  }
}

TEST(NotifyPlacement, ExtremeValuesSaturateInsteadOfWrapping) {
  Settings s;
  // At this scale both width and height go far beyond 32 bits, so they must stop at the largest
  // value and not wrap to a negative size.
  const Monitor huge = monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 1e12);
  const Placement p = notify_placement(huge, s, 300);
  EXPECT_EQ(p.size.width, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(p.size.height, std::numeric_limits<int32_t>::max());
  const Placement q = notify_placement(monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 1.0), s,
                                       std::numeric_limits<double>::infinity());
  // Endless content is cut to the area like any tall content: 1080 less a gap of 2 above and
  // below. It does not fall back to 80 as a value that is not a number does.
  EXPECT_EQ(q.size.height, 1076);
}

using PopupTest = NotifyFixture;

TEST_F(PopupTest, MonitorFollowsTheCursorWhenChosenElsePrimary) {
  const Monitor left = monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0, true, "left");
  const Monitor right = monitor({1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 1.0, false, "right");
  shell.set_monitors({left, right});
  Settings s;
  s.notificationMonitor = "cursor";
  // The cursor has fractions, and x 2500.7 lies within the right monitor, which runs from 1920 to
  // 3200.
  shell.set_cursor(PointF{2500.7, 300.2});
  EXPECT_EQ(choose_notify_monitor(shell, s)->name, "right");
  shell.set_cursor(std::nullopt);  // cannot be read
  EXPECT_EQ(choose_notify_monitor(shell, s)->name, "left");
  shell.set_cursor(PointF{-5000, 300});  // on no monitor
  EXPECT_EQ(choose_notify_monitor(shell, s)->name, "left");
  shell.set_cursor(PointF{2500, 300});
  // The cursor is on the right monitor at this point, so getting "left" shows that its position is
  // ignored under this setting.
  s.notificationMonitor = "primary";
  EXPECT_EQ(choose_notify_monitor(shell, s)->name, "left");

  shell.set_monitors({right});  // no primary: the window's own monitor
  // The window is moved into the right monitor, so that the last fallback has a monitor to find.
  ASSERT_TRUE(shell.set_window_position("notify", Point{2000, 10}).ok());
  auto chosen = choose_notify_monitor(shell, s);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->name, "right");
}

TEST_F(PopupTest, CursorMonitorPlacesTheWindowThere) {
  shell.set_monitors({monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0, true, "left"),
                      monitor({1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 1.0, false, "right")});
  shell.set_cursor(PointF{2500, 300});
  st->settings.lock()->notificationMonitor = "cursor";
  place_notify_window(*app, 200);
  auto w = shell.window("notify");
  // The right edge of the second monitor is 3200, so x is 3200 - 356 - 2 = 2842.
  EXPECT_EQ(w->position, (Point{1920 + 1280 - 356 - 2, 2}));
  EXPECT_EQ(w->size, (Size{356, 200}));
  EXPECT_FALSE(w->visible);  // placing never shows
}

TEST_F(PopupTest, ShownOnlyAfterTheDelayWithTheEstimatedHeight) {
  mount();
  enqueue_cards(*app, {plain_card("preview-1"), plain_card("preview-2")});
  // The delay is 1200 ms, and one millisecond less must still leave the window hidden.
  clock.advance(1199);
  EXPECT_FALSE(shell.window("notify")->visible);
  // The event counted at the end must come from showing the window, not from queuing the cards.
  shell.clear_records();
  clock.advance(1);
  auto w = shell.window("notify");
  EXPECT_TRUE(w->visible);
  EXPECT_TRUE(w->always_on_top);
  // No height has been reported, so it is estimated at 132 for each card plus 40, which gives 304
  // for two cards.
  EXPECT_EQ(w->size, (Size{356, 2 * 132 + 40}));
  EXPECT_EQ(w->position, (Point{1920 - 356 - 2, 2}));
  EXPECT_EQ(shell.events_named("notify://changed").size(), 1u);
}

TEST_F(PopupTest, ShowUsesTheReportedHeightAndLeavesAVisibleWindowAlone) {
  mount();
  // A height reported by the page replaces the estimate, which would be 172 for one card.
  st->cards.lock()->height = 250;
  enqueue_cards(*app, {plain_card("preview-1")});
  clock.advance(1200);
  EXPECT_EQ(shell.window("notify")->size, (Size{356, 250}));

  enqueue_cards(*app, {plain_card("preview-2")});
  shell.clear_records();
  clock.advance(1200);
  // The second card starts another delay, but at its end the window is already visible. The log
  // must hold no call that would move, resize or show it again.
  for (const auto& call : shell.calls()) {
    EXPECT_EQ(call.find("set_window"), std::string::npos) << call;
    EXPECT_EQ(call.find("show_window"), std::string::npos) << call;
  }
}

TEST_F(PopupTest, ShowDoesNothingWhenTheCardsWentMeanwhile) {
  mount();
  enqueue_cards(*app, {plain_card("preview-1")});
  // The list is emptied directly, without hiding the window or cancelling the delay, so the check
  // for cards has to happen when the delay ends.
  st->cards.lock()->visible.clear();
  clock.advance(1200);
  EXPECT_FALSE(shell.window("notify")->visible);
}

TEST_F(PopupTest, HideWaitsAndKeepsTheWindowWhenACardArrivesMeanwhile) {
  ASSERT_TRUE(shell.show_window("notify").ok());
  // The queue is empty here, so nothing stands in the way of hiding once the 200 ms are over.
  notify_hide_thread(*app);
  clock.advance(199);
  EXPECT_TRUE(shell.window("notify")->visible);
  clock.advance(1);
  EXPECT_FALSE(shell.window("notify")->visible);

  ASSERT_TRUE(shell.show_window("notify").ok());
  mount();
  notify_hide_thread(*app);
  enqueue_cards(*app, {plain_card("preview-1")});  // within the 0.2 s
  // The new card would show the window only after 1200 ms, so a window still visible at 200 ms was
  // never hidden, not hidden and shown again.
  clock.advance(200);
  EXPECT_TRUE(shell.window("notify")->visible);
}

TEST_F(PopupTest, MissingWindowIsIgnored) {
  // With the window gone, placing, hiding and the delayed showing must each pass without a crash,
  // and none of them may make a new window.
  ASSERT_TRUE(shell.destroy_window("notify").ok());
  place_notify_window(*app, 300);
  hide_notify_window(*app);
  mount();
  enqueue_cards(*app, {plain_card("preview-1")});
  clock.advance(1200);
  EXPECT_FALSE(shell.window("notify"));
}

}  // namespace
}  // namespace ilvane
