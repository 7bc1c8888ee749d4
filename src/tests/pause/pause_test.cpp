// Pausing and resuming: lengths, "tomorrow" in local time, the hour toggle, what is
// announced, and what a failed save leaves behind.

#include <gtest/gtest.h>

#include "fixture.h"
#include "pause/pause.h"

namespace ilvane {
namespace {

// 23:30 on Tuesday 3 March 2026 in Berlin. The fixture's clock stands a quarter second later, so
// an expected end of kNow + 1800 also shows that the fraction is dropped.
constexpr int64_t kNow = testing::kTuesdayLateBerlin;

struct LengthCase {
  const char* text;
  // nullopt means the text is refused, as opposed to a number that is pulled into range.
  std::optional<int64_t> minutes;
};

class PauseLength : public ::testing::TestWithParam<LengthCase> {};

// A sign and leading zeros are accepted, and the number is then held between 1 and 1440 minutes. A
// number that does not fit in 64 bits is refused instead of clamped: 9223372036854775807 gives
// 1440, but one more gives nullopt.
TEST_P(PauseLength, ReadsWholeNumbersAndClamps) {
  EXPECT_EQ(parse_pause_minutes(GetParam().text), GetParam().minutes) << "'" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseLength,
    ::testing::Values(LengthCase{"0", 1}, LengthCase{"-15", 1}, LengthCase{"1", 1}, LengthCase{"30", 30},
                      LengthCase{"+30", 30}, LengthCase{"0030", 30}, LengthCase{"1440", 1440}, LengthCase{"1441", 1440},
                      LengthCase{"100000", 1440}, LengthCase{"9223372036854775807", 1440},
                      LengthCase{"-9223372036854775808", 1}, LengthCase{"9223372036854775808", std::nullopt},
                      LengthCase{"", std::nullopt}, LengthCase{"+", std::nullopt}, LengthCase{"-", std::nullopt},
                      LengthCase{" 30", std::nullopt}, LengthCase{"30 ", std::nullopt}, LengthCase{"30m", std::nullopt},
                      LengthCase{"1.5", std::nullopt}, LengthCase{"+-3", std::nullopt},
                      LengthCase{"0x10", std::nullopt}, LengthCase{"soon", std::nullopt},
                      LengthCase{"\xD9\xA3", std::nullopt}));  // an Arabic-Indic digit

class PauseOps : public PauseFixture {
 protected:
  // Constructed after the PauseFixture base and destroyed before it, so the zone covers the test
  // body. The tray labels and "tomorrow" depend on it.
  testing::ScopedTz tz{"Europe/Berlin"};
};

TEST_F(PauseOps, MinutesPauseStoresAnnouncesAndRelabels) {
  ASSERT_TRUE(apply_pause(*app, "30").ok());
  EXPECT_EQ(memory().pausedUntil, kNow + 1800);
  EXPECT_EQ(stored().pausedUntil, kNow + 1800);

  auto events = shell.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "kivra://settings-changed");
  // Comparing with the settings in memory after the call shows that the event carries the new
  // pause, not the state before it.
  EXPECT_EQ(events[0].payload, write_settings_json(memory()));
  EXPECT_EQ(events[0].target, "");
  EXPECT_EQ(events[1].name, "kivra://data-changed");
  // 2026-03-04 00:00 local.
  EXPECT_EQ(shell.tray_item_label("pause"), "Resume reminders (paused until 12:00 AM)");

  ASSERT_TRUE(apply_pause(*app, "resume").ok());
  EXPECT_EQ(memory().pausedUntil, std::nullopt);
  EXPECT_EQ(stored().pausedUntil, std::nullopt);
  EXPECT_EQ(shell.tray_item_label("pause"), "Pause reminders for 1 hour");
}

// Each length counts from now, not from the end of the running pause. "-15" is clamped to 1
// minute, giving kNow + 60, and "100000" to 1440 minutes, giving kNow + 86400.
TEST_F(PauseOps, ALongerOrShorterPauseReplacesTheRunningOne) {
  ASSERT_TRUE(apply_pause(*app, "120").ok());
  ASSERT_TRUE(apply_pause(*app, "-15").ok());
  EXPECT_EQ(memory().pausedUntil, kNow + 60);
  ASSERT_TRUE(apply_pause(*app, "100000").ok());
  EXPECT_EQ(stored().pausedUntil, kNow + 86400);
}

TEST_F(PauseOps, UnknownLengthChangesNothing) {
  ASSERT_TRUE(apply_pause(*app, "60").ok());
  // Drops the events of the first pause, so the empty list at the end speaks for the refused calls
  // alone.
  shell.clear_records();
  // "Tomorrow" and "resume " show that the keywords must match exactly, in case and without spaces
  // around them.
  for (const char* bad : {"", " 30", "30m", "1.5", "Tomorrow", "resume "}) {
    auto r = apply_pause(*app, bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_EQ(r.error(), "Unknown pause length.");
  }
  EXPECT_EQ(memory().pausedUntil, kNow + 3600);
  EXPECT_EQ(stored().pausedUntil, kNow + 3600);
  EXPECT_TRUE(shell.events().empty());
}

struct TomorrowCase {
  const char* name;
  int64_t now;
  bool working;
  const char* start;
  int64_t expected;
};

class PauseTomorrow : public ::testing::TestWithParam<TomorrowCase> {};

// The pause ends on the next local day, at the working start if working hours are on and the start
// can be read, otherwise at 08:00.
TEST_P(PauseTomorrow, NextLocalDayAtTheWorkingStart) {
  testing::ScopedTz tz("Europe/Berlin");
  const auto& c = GetParam();
  Settings s;
  s.workingEnabled = c.working;
  s.workingStart = c.start;
  EXPECT_EQ(pause_until_tomorrow(s, c.now), c.expected) << c.name;
}

// Both clock change cases start at noon on the Saturday before. Noon to 08:00 is 20 hours on the
// wall, but 19 real hours (68,400 seconds) when an hour is skipped and 21 (75,600 seconds) when
// one is repeated, so adding a fixed day length would miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseTomorrow,
    ::testing::Values(
        TomorrowCase{"working start", kNow, true, "09:00", 1'772'611'200},                   // Wed 09:00
        TomorrowCase{"working off", kNow, false, "09:00", 1'772'607'600},                    // Wed 08:00
        TomorrowCase{"unreadable start", kNow, true, "9h", 1'772'607'600},                   // Wed 08:00
        TomorrowCase{"clocks go forward", 1'774'695'600, false, "09:00", 1'774'764'000},     // Sun 29 Mar 08:00 CEST
        TomorrowCase{"clocks go back", 1'792'836'000, false, "09:00", 1'792'911'600},        // Sun 25 Oct 08:00 CET
        TomorrowCase{"skipped hour moves on", 1'774'695'600, true, "02:30", 1'774'746'000},  // 03:00 CEST
        TomorrowCase{"repeated hour takes the first", 1'792'836'000, true, "02:30", 1'792'888'200}));

TEST_F(PauseOps, TomorrowThroughApplyPause) {
  // Changes the settings in memory without saving them, so the result shows that apply_pause reads
  // the start from there. The lock is a temporary that ends with this statement, before
  // apply_pause runs.
  st->settings.lock()->workingStart = "07:15";
  ASSERT_TRUE(apply_pause(*app, "tomorrow").ok());
  EXPECT_EQ(stored().pausedUntil, 1'772'611'200 - 105 * 60);  // Wed 07:15
  EXPECT_EQ(shell.tray_item_label("pause"), "Resume reminders (paused until 7:15 AM)");
}

TEST_F(PauseOps, HourToggle) {
  ASSERT_TRUE(toggle_pause_for_hour(*app).ok());
  EXPECT_EQ(stored().pausedUntil, kNow + 3600);
  auto events = shell.events();
  ASSERT_EQ(events.size(), 1u);  // settings only: the toggle does not announce a data change
  EXPECT_EQ(events[0].name, "kivra://settings-changed");

  ASSERT_TRUE(toggle_pause_for_hour(*app).ok());  // paused: resumes
  EXPECT_EQ(stored().pausedUntil, std::nullopt);

  ASSERT_TRUE(apply_pause(*app, "tomorrow").ok());
  ASSERT_TRUE(toggle_pause_for_hour(*app).ok());  // a long pause also resumes at once
  EXPECT_EQ(memory().pausedUntil, std::nullopt);

  // A pause that ran out counts as not paused.
  st->settings.lock()->pausedUntil = kNow - 5;
  // The end lies five seconds back, so the toggle starts a fresh hour from now instead of
  // resuming: 23:30 plus one hour is 12:30 AM.
  ASSERT_TRUE(toggle_pause_for_hour(*app).ok());
  EXPECT_EQ(memory().pausedUntil, kNow + 3600);
  EXPECT_EQ(shell.tray_item_label("pause"), "Resume reminders (paused until 12:30 AM)");
}

TEST_F(PauseOps, FailedSaveLeavesEverythingAsItWas) {
  ASSERT_TRUE(apply_pause(*app, "30").ok());
  // Must come after the first pause, which has to be saved for there to be an earlier state to
  // fall back on.
  break_settings_writes();
  shell.clear_records();

  auto r = apply_pause(*app, "60");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("disk full"), std::string::npos) << r.error();
  // A pause is running, so this toggle tries to resume. The failed save is thus checked in both
  // directions, setting a pause and clearing one.
  auto t = toggle_pause_for_hour(*app);
  ASSERT_FALSE(t.ok());
  EXPECT_NE(t.error().find("disk full"), std::string::npos) << t.error();

  // Memory must agree with the database after the failure. Had memory been changed ahead of the
  // save, it would now hold kNow + 3600 or no pause at all.
  EXPECT_EQ(memory().pausedUntil, kNow + 1800);
  EXPECT_EQ(stored().pausedUntil, kNow + 1800);
  EXPECT_TRUE(shell.events().empty());
  EXPECT_EQ(shell.tray_item_label("pause"), "Resume reminders (paused until 12:00 AM)");
}

TEST(PauseLabel, Texts) {
  testing::ScopedTz tz("Europe/Berlin");
  const int64_t at_1405 = 1'772'629'500;  // 2026-03-04 14:05 local
  EXPECT_EQ(pause_label_for(at_1405, at_1405 - 600, "en_US.UTF-8"), "Resume reminders (paused until 2:05 PM)");
  EXPECT_EQ(pause_label_for(at_1405, at_1405 - 600, "de_DE.UTF-8"), "Resume reminders (paused until 14:05)");
  // An end equal to now counts as over, so the label offers a new pause.
  EXPECT_EQ(pause_label_for(at_1405, at_1405, "en_US"), "Pause reminders for 1 hour");
  EXPECT_EQ(pause_label_for(std::nullopt, at_1405, "en_US"), "Pause reminders for 1 hour");
  // An end too far away to be turned into a local time leaves the time blank, and the label still
  // reads as paused.
  EXPECT_EQ(pause_label_for(INT64_MAX, at_1405, "en_US"), "Resume reminders (paused until )");
}

}  // namespace
}  // namespace ilvane
