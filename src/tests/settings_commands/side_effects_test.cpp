// What a settings change sets off besides storing the record: launch at login, usage
// events, the pop-up placed again, the pause item, the timer window and do-not-disturb
// switches, rescheduling, and the order of the announcements.

#include <cmath>
#include <limits>

#include "commands/settings_commands.h"
#include "settings_fixture.h"
#include "test_sql.h"

namespace ilvane {
namespace {

using testing::query_int64;

// Three updates walk the setting from off to on, on to on, and on to off. The shell is called on
// the two real changes and not on the repeat, so the side effect depends on comparing old and new
// settings, not on the field being present in the request.
TEST_F(SettingsFixture, LaunchAtLoginFollowsTheSettingOnlyWhenItChanges) {
  update_ok({{"launchAtStartup", true}});
  EXPECT_EQ(calls_starting("enable_autostart").size(), 1u);
  EXPECT_EQ(shell.autostart_args(), (std::vector<std::string>{"--minimized"}));

  forget();
  update_ok({{"launchAtStartup", true}, {"theme", "dark"}});
  EXPECT_TRUE(calls_starting("enable_autostart").empty());
  EXPECT_TRUE(calls_starting("disable_autostart").empty());

  // No forget() is needed before this step, because the two checks above have just shown that the
  // call list holds no autostart entry. The count of 1 therefore belongs to this update.
  update_ok({{"launchAtStartup", false}});
  EXPECT_EQ(calls_starting("disable_autostart").size(), 1u);
  EXPECT_FALSE(shell.autostart_args().has_value());
}

TEST_F(SettingsFixture, AFailedRegistrationIsLoggedAndTheCommandStillSucceeds) {
  // The failure has to be armed before the update. It makes the shell refuse the registration, so
  // autostart_args() stays empty below while the stored setting still becomes true: the record and
  // the real registration may differ after an error.
  shell.fail_next("enable_autostart", "autostart folder is read-only");
  ::testing::internal::CaptureStderr();
  auto reply = update({{"launchAtStartup", true}});
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(reply.ok) << reply.value;
  EXPECT_NE(err.find("[kivra] autostart: autostart folder is read-only\n"), std::string::npos) << err;
  EXPECT_FALSE(shell.autostart_args().has_value());
  // Stored as asked; the rest of the change still ran.
  EXPECT_TRUE(stored().launchAtStartup);
  EXPECT_EQ(event_names(), (std::vector<std::string>{"kivra://settings-changed", "kivra://data-changed"}));
}

TEST_F(SettingsFixture, ChangingOnlyTheThemeSetsOffNothingButTheAnnouncements) {
  // A reminder whose stored next fire time is a marker: rescheduling would replace it.
  auto saved = shell.invoke("main", "save_reminder",
                            R"({"input":{"title":"Stretch","recurrenceType":"interval","intervalMinutes":60}})");
  ASSERT_TRUE(saved->ok) << saved->value;
  // Takes the database lock for one query and releases it on return, so it can be called between
  // updates. A missing value reads as -1, which cannot be mistaken for the marker 42.
  auto next_fire = [&] {
    auto db = st->db.lock();
    return query_int64(db->get(), "SELECT next_fire_at FROM reminders").value_or(-1);
  };
  {
    auto db = st->db.lock();
    // As a time in seconds, 42 lies far in the past, so a recalculated fire time could not equal
    // it by chance. The lock is held just for this block and is free again when update_ok runs.
    ASSERT_TRUE(exec_batch(db->get(), "UPDATE reminders SET next_fire_at = 42").ok());
  }
  // Saving the reminder may leave calls and events of its own. Clearing them here means the exact
  // lists below describe the theme change alone.
  forget();

  auto reply = update_ok({{"theme", "dark"}});
  EXPECT_EQ(reply.at("theme"), "dark");
  EXPECT_EQ(next_fire(), 42);
  EXPECT_TRUE(calls_starting("enable_autostart").empty());
  EXPECT_TRUE(calls_starting("disable_autostart").empty());
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(tracked.empty());
  EXPECT_EQ(timer_syncs, 0);
  EXPECT_EQ(dnd_syncs, 0);
  EXPECT_EQ(event_names(), (std::vector<std::string>{"kivra://settings-changed", "kivra://data-changed"}));
  // The first announcement carries the same JSON that the command returned, so a listener can use
  // the payload without asking for the settings again.
  EXPECT_EQ(nlohmann::json::parse(shell.events().front().payload), reply);

  // Any of the four working-hour fields reschedules.
  update_ok({{"workingDays", {0, 1, 2, 3, 4, 5}}});
  // Two checks are needed: the marker must be gone, and its replacement must lie ahead of the
  // fixture's clock, not merely be a different number.
  EXPECT_NE(next_fire(), 42);
  EXPECT_GT(next_fire(), clock.now_seconds());
}

// One transition of the choice. The value in before is applied first and its effects are
// discarded; ticks and declined then describe what sending the second value must cause.
struct UsageCase {
  const char* before;
  const char* sent;
  int ticks;
  bool declined;
};

class UsageChoiceTest : public SettingsFixture, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageChoiceTest, AChangedChoiceRunsTheTickAndARefusalIsReportedOnce) {
  const auto& c = GetParam();
  update_ok({{"usageChoice", c.before}});
  // Reaching the starting value can itself run the tick. For {"on", "off"}, the first update moves
  // unset to on and counts one tick, so without this reset the second update would show 2 instead
  // of the expected 1.
  forget();
  update_ok({{"usageChoice", c.sent}});
  EXPECT_EQ(ticks, c.ticks);
  std::vector<Sent> expected;
  // A refusal is expected just for an answer given from "unset". Going from "on" to "off" runs the
  // tick but sends nothing, so the expected list stays empty there.
  if (c.declined) expected.push_back({"", "declined", ""});
  EXPECT_EQ(sent, expected);
}

// "maybe" has the same expectations as "off" when sent from "unset": one tick and one refusal. An
// unknown value thus counts as a refusal, not as consent. The two pairs that repeat their value
// expect no tick at all.
INSTANTIATE_TEST_SUITE_P(Choices, UsageChoiceTest,
                         ::testing::Values(UsageCase{"unset", "off", 1, true}, UsageCase{"unset", "maybe", 1, true},
                                           UsageCase{"on", "off", 1, false}, UsageCase{"unset", "on", 1, false},
                                           UsageCase{"off", "on", 1, false}, UsageCase{"off", "off", 0, false},
                                           UsageCase{"unset", "unset", 0, false}));

// The list is not cleared between updates, so the final comparison covers all three. Switching on
// adds one entry; sending true again with a new start time adds none, and neither does switching
// off.
TEST_F(SettingsFixture, QuietHoursSwitchedOnAreCountedOnce) {
  update_ok({{"quietEnabled", true}});
  EXPECT_EQ(tracked, std::vector<std::string>{"quiet_hours_on"});
  update_ok({{"quietEnabled", true}, {"quietStart", "21:00"}});
  update_ok({{"quietEnabled", false}});
  EXPECT_EQ(tracked, std::vector<std::string>{"quiet_hours_on"});
}

TEST_F(SettingsFixture, TimerWindowAndDoNotDisturbFollowOnlyTheirOwnFields) {
  update_ok({{"timerDisplay", "menubar"}});
  EXPECT_EQ(timer_syncs, 1);
  EXPECT_EQ(dnd_syncs, 0);
  // timerDisplay is sent again with the value it already has, so its counter stays at 1 while the
  // new focusDnd raises the other one.
  update_ok({{"timerDisplay", "menubar"}, {"focusDnd", true}});
  EXPECT_EQ(timer_syncs, 1);
  EXPECT_EQ(dnd_syncs, 1);
  // A value replaced by its rule is compared as stored: "bogus" is the "widget" it was.
  update_ok({{"timerDisplay", "widget"}});
  update_ok({{"timerDisplay", "bogus"}});
  // The counters run on through the whole test: "menubar" made 1 and "widget" made 2. "bogus" is
  // normalized to "widget" before the comparison, so it adds nothing.
  EXPECT_EQ(timer_syncs, 2);
}

TEST_F(SettingsFixture, AVisiblePopupIsPlacedAgainForANewCorner) {
  ASSERT_TRUE(shell.show_window("notify").ok());
  // A height of 0 means no cards are reported and would leave the pop-up where it is. Showing the
  // window is not enough; both conditions must hold before a new corner moves it.
  st->cards.lock()->height = 180;
  forget();
  update_ok({{"notificationPosition", "bottom-left"}});
  const auto moved = calls_starting("set_window_position notify");
  ASSERT_EQ(moved.size(), 1u);
  const auto pos = shell.window("notify")->position;
  EXPECT_LT(pos.x, 960);  // the left half of the 1920-wide monitor
  EXPECT_GT(pos.y, 540);  // and its lower half

  // Hidden, or with no cards reported, it is left alone.
  st->cards.lock()->height = 0;
  forget();
  update_ok({{"notificationPosition", "top-right"}});
  EXPECT_TRUE(calls_starting("set_window_position notify").empty());
  // Restoring the height leaves the hidden window as the one remaining reason not to move. The
  // corner also differs in each update, so an unchanged setting cannot explain the missing call.
  st->cards.lock()->height = 180;
  ASSERT_TRUE(shell.hide_window("notify").ok());
  forget();
  update_ok({{"notificationPosition", "top-left"}});
  EXPECT_TRUE(calls_starting("set_window_position notify").empty());
}

TEST_F(SettingsFixture, APauseSentWithTheSettingsRelabelsTheTrayItem) {
  // 1800 seconds ahead is shown as 12:30 PM, so the fixture's clock stands at noon. The null sent
  // afterwards ends the pause and brings back the plain label.
  update_ok({{"pausedUntil", clock.now_seconds() + 1800}});
  EXPECT_EQ(shell.tray_item_label("pause"), "Resume reminders (paused until 12:30 PM)");
  update_ok({{"pausedUntil", nullptr}});
  EXPECT_EQ(shell.tray_item_label("pause"), std::string(kPauseLabel));
}

TEST_F(SettingsFixture, TheTimerPositionIsKeptFromMemory) {
  {
    auto s = st->settings.lock();
    s->timerX = 640.5;
    s->timerY = 12.0;
  }
  // Neither the number nor the null in the request reaches the record: 640.5 and 12.0 from memory
  // win in the reply, and 640.5 is checked in storage. A page that sends back an old copy of the
  // settings therefore cannot undo a later move of the window.
  auto reply = update_ok({{"timerX", 1.0}, {"timerY", nullptr}});
  EXPECT_EQ(reply.at("timerX"), 640.5);
  EXPECT_EQ(reply.at("timerY"), 12.0);
  EXPECT_EQ(stored().timerX, 640.5);
}

// Saving comes before changing the state in memory and before the side effects. If that order were
// turned round, a refused write would leave the running program ahead of its database.
TEST_F(SettingsFixture, AFailedSaveChangesNothingAndSetsNothingOff) {
  {
    auto db = st->db.lock();
    // Both triggers are needed so that the save is refused whether it inserts the row or updates
    // an existing one.
    ASSERT_TRUE(
        exec_batch(db->get(),
                   "CREATE TRIGGER no_ins BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                   "CREATE TRIGGER no_upd BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
            .ok());
  }
  // Each of the three fields would normally leave a trace: a theme in memory, an autostart call
  // and a usage tick. The checks below look for all of them, and for announcements.
  auto reply = update({{"theme", "dark"}, {"launchAtStartup", true}, {"usageChoice", "off"}});
  EXPECT_FALSE(reply.ok);
  EXPECT_NE(reply.value.find("disk full"), std::string::npos) << reply.value;
  EXPECT_EQ(settings_snapshot(*st).theme, "system");
  EXPECT_TRUE(shell.events().empty());
  EXPECT_TRUE(calls_starting("enable_autostart").empty());
  EXPECT_EQ(ticks, 0);
}

TEST(NormalizeSettings, AVolumeThatIsNoFiniteNumberStaysInRange) {
  struct Case {
    double in, out;
  };
  // NaN compares false with both bounds, so a plain clamp would let it through; it needs its own
  // rule and becomes 0.5. The infinities land on the ends of the range, 1.0 and 0.0, and 0.75
  // passes unchanged.
  for (auto c :
       {Case{std::numeric_limits<double>::quiet_NaN(), 0.5}, Case{std::numeric_limits<double>::infinity(), 1.0},
        Case{-std::numeric_limits<double>::infinity(), 0.0}, Case{0.75, 0.75}}) {
    Settings s;
    s.soundVolume = c.in;
    EXPECT_EQ(normalize_settings(s).soundVolume, c.out) << c.in;
  }
}

}  // namespace
}  // namespace ilvane
