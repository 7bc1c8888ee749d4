// Where the timer window goes, when it shows, and the tray title.

#include <gtest/gtest.h>

#include "fixture.h"

namespace ilvane {
namespace {

// Shortens the table below. The name is the same for all of these monitors, so nothing in the
// cases may depend on it; an empty work rectangle stands for a monitor that reports none.
Monitor monitor(Rect bounds, Rect work, double scale, bool primary) {
  return Monitor{"m", bounds, work, scale, primary};
}

// x and y are the remembered spot in logical pixels, each of which may be absent. An empty
// expected value means that no position can be given, which is different from a position of (0,
// 0).
struct PlacementCase {
  const char* name;
  std::vector<Monitor> monitors;
  std::optional<double> x, y;
  std::optional<LogicalPoint> expected;
};

class TimerPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TimerPlacement, Position) {
  const auto& c = GetParam();
  // The primary monitor is handed over separately, as a shell would report it. If no entry is
  // marked, it stays empty, which the last case relies on.
  std::optional<Monitor> primary;
  for (const auto& m : c.monitors)
    if (m.primary) primary = m;
  EXPECT_EQ(timer_window_position(c.monitors, primary, c.x, c.y), c.expected);
}

const Monitor kWide = monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0, true);
// At scale 1.25 the 1920 physical pixels are 1536 logical ones. The timer window is 232 wide, so
// centring gives (1536 - 232) / 2 = 652.
const Monitor kScaled = monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.25, true);
// A second monitor to the right, at scale 2: logical (960, 0) to (1920, 540).
const Monitor kRight = monitor({1920, 0, 1920, 1080}, {1920, 0, 1920, 1080}, 2.0, false);

// Centring works on the work area: 100 + (1720 - 232) / 2 = 844 across, and 14 below its top, 30 +
// 14 = 44. A remembered spot may hang slightly over an edge, so x = -30 is kept, but -50 is given
// up for the centre. So is 1880, which leaves 40 pixels of a 1920-wide monitor. One coordinate
// alone counts as no spot, and with neither a usable spot nor a primary monitor there is no
// answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerPlacement,
    ::testing::Values(
        PlacementCase{"CentredAtScale125", {kScaled}, std::nullopt, std::nullopt, LogicalPoint{652.0, 14.0}},
        PlacementCase{"CentredInTheWorkArea",
                      {monitor({0, 0, 1920, 1080}, {100, 30, 1720, 1050}, 1.0, true)},
                      std::nullopt,
                      std::nullopt,
                      LogicalPoint{844.0, 44.0}},
        PlacementCase{"WholeMonitorWithoutWorkArea",
                      {monitor({0, 0, 1280, 720}, {}, 1.0, true)},
                      std::nullopt,
                      std::nullopt,
                      LogicalPoint{524.0, 14.0}},
        PlacementCase{"SpotSlightlyLeftIsKept", {kWide}, -30.0, 5.0, LogicalPoint{-30.0, 5.0}},
        PlacementCase{"SpotTooFarLeftIsCentred", {kWide}, -50.0, 5.0, LogicalPoint{844.0, 14.0}},
        PlacementCase{"SpotSlightlyAboveIsKept", {kWide}, 10.0, -19.0, LogicalPoint{10.0, -19.0}},
        PlacementCase{"SpotTooCloseToTheRightEdge", {kWide}, 1880.0, 5.0, LogicalPoint{844.0, 14.0}},
        PlacementCase{"SpotTooCloseToTheBottom", {kWide}, 10.0, 1060.0, LogicalPoint{844.0, 14.0}},
        PlacementCase{"SpotOnTheScaledSecondMonitor", {kWide, kRight}, 1500.0, 300.0, LogicalPoint{1500.0, 300.0}},
        PlacementCase{"SpotPastTheScaledSecondMonitor", {kWide, kRight}, 1900.0, 300.0, LogicalPoint{844.0, 14.0}},
        PlacementCase{"OnlyOneCoordinateRemembered", {kWide}, 10.0, std::nullopt, LogicalPoint{844.0, 14.0}},
        PlacementCase{"NoPrimaryAndNoSpot", {monitor({0, 0, 800, 600}, {}, 1.0, false)}, -500.0, 5.0, std::nullopt}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// "menubar" shows the floating window just as "widget" and "both" do. Each pass ends in the idle
// phase with the window hidden, so the next mode has to show it by itself.
TEST_F(ShellFixture, ShownDuringAPhaseForEveryFloatingMode) {
  for (const char* mode : {"widget", "both", "menubar"}) {
    SCOPED_TRACE(mode);
    edit_settings([&](Settings& s) { s.timerDisplay = mode; });
    st->focus.lock()->phase = "focus";
    sync_timer_window(*app);
    EXPECT_TRUE(visible(kTimerWindow));
    EXPECT_TRUE(shell.window(kTimerWindow)->always_on_top);
    st->focus.lock()->phase = "idle";
    sync_timer_window(*app);
    EXPECT_FALSE(visible(kTimerWindow));
  }
}

TEST_F(ShellFixture, OffModeHidesTheWindowDuringAPhase) {
  st->focus.lock()->phase = "short_break";
  sync_timer_window(*app);
  ASSERT_TRUE(visible(kTimerWindow));
  // The phase is still running when the mode changes. The next sync must therefore hide a window
  // that is already up, not merely refrain from showing one.
  edit_settings([](Settings& s) { s.timerDisplay = "off"; });
  sync_timer_window(*app);
  EXPECT_FALSE(visible(kTimerWindow));
}

TEST_F(ShellFixture, VisibleWindowIsNeverMoved) {
  st->focus.lock()->phase = "focus";
  sync_timer_window(*app);
  // The first sync placed the window while it was hidden, and that call is dropped here. What
  // remains is the second sync, which sees new coordinates but a visible window, and must make no
  // positioning call; otherwise the window would jump under the user's hand.
  shell.clear_records();
  edit_settings([](Settings& s) {
    s.timerX = 100.0;
    s.timerY = 100.0;
  });
  sync_timer_window(*app);
  for (const auto& call : shell.calls()) EXPECT_EQ(call.find("position"), std::string::npos) << call;
}

TEST_F(ShellFixture, RememberedSpotIsUsedWhenShown) {
  edit_settings([](Settings& s) {
    s.timerX = 400.0;
    s.timerY = 300.0;
  });
  st->focus.lock()->phase = "focus";
  sync_timer_window(*app);
  // The fixture's monitor has scale 1.0, so the logical spot and the physical position are the
  // same numbers.
  EXPECT_EQ(shell.window(kTimerWindow)->position, (Point{400, 300}));
}

TEST_F(ShellFixture, UnreadableVisibilityStillShowsAndFailedPlacementStillShows) {
  st->focus.lock()->phase = "focus";
  // A visibility that cannot be read counts as hidden, so the sync goes on to show the window. The
  // refused placement comes next and must not end the sync early: a timer in the wrong place is
  // better than none.
  shell.fail_next("is_window_visible", "unknown");
  shell.fail_next("set_window_logical_position", "refused");
  sync_timer_window(*app);
  EXPECT_TRUE(visible(kTimerWindow));
}

// SetUp clears the records after building the tray, so the first clearing of the title is not in
// the list. Three refreshes and a sync follow, and a single set_tray_title among them would mean
// that the title is sent again without a change.
TEST_F(ShellFixture, TrayTitleIsClearedOnceNotEverySecond) {
  // build_tray cleared it; later syncs change nothing and say nothing.
  for (int i = 0; i < 3; ++i) refresh_tray_title(*app);
  st->focus.lock()->phase = "focus";
  sync_timer_window(*app);
  for (const auto& call : shell.calls()) EXPECT_EQ(call.find("set_tray_title"), std::string::npos) << call;
  ASSERT_TRUE(shell.tray());
}

}  // namespace
}  // namespace ilvane
