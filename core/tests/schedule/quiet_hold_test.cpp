// Whether reminders are held at a moment, by a pause or by quiet hours, and until when.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/quiet_hold.h"
#include "test_support.h"

namespace ilvane {
namespace {

// Checks quiet_or_paused, which says whether reminders are held at a moment and until when. Each
// case sets a zone, the quiet hours and a pause, asks about one instant, and compares both parts
// of the answer. Quiet hours are wall-clock times that must be turned into an instant in the
// current zone, while a pause is already an instant, so the clock-change cases concern the quiet
// hours. The last test keeps the settings fixed and changes only the zone.
struct HoldCase {
  std::string name;
  std::string zone;
  bool quiet_enabled;
  // The start belongs to the quiet hours and the end does not: with 22:00 to 07:00, 1780344000
  // (22:00) is held and 1780376400 (07:00) is not. A start later than the end runs over midnight,
  // and equal times mean no quiet hours at all. A text that cannot be read, such as "7am",
  // switches them off instead of causing an error.
  std::string quiet_start, quiet_end;
  // A pause is over as soon as the whole second of now reaches it: a pause until 1780308000 no
  // longer holds at 1780308000.5, but one until 1780308001 still holds a nanosecond before its
  // end. When quiet hours apply too, the later end counts: at 23:00, a pause until 01:00 still
  // gives 07:00, 1780376400.
  std::optional<int64_t> paused_until;
  Instant now;
  bool held;
  // The end follows the local clock, not a fixed length. On the spring night in Berlin, 23:00 to
  // 07:00 is 1774760400 - 1774735200 = 25200 seconds, seven hours instead of eight. An end inside
  // the gap, 02:30, becomes 03:00 (1774746000). In autumn the end is taken on the same pass as
  // now: from the second 02:15 (1792890900) it is the second 02:30, 900 seconds later.
  int64_t until;  // checked when held; otherwise the pause instant (or 0) is carried
};

class QuietOrPaused : public ::testing::TestWithParam<HoldCase> {};

TEST_P(QuietOrPaused, AnswersHeldAndUntil) {
  const auto& c = GetParam();
  // The zone has to be in place before the call, because quiet_or_paused gets only the settings
  // and an instant and reads the wall clock from the zone in force.
  testing::ScopedTz tz(c.zone);
  Settings s;
  s.quietEnabled = c.quiet_enabled;
  s.quietStart = c.quiet_start;
  s.quietEnd = c.quiet_end;
  s.pausedUntil = c.paused_until;
  Hold h = quiet_or_paused(s, c.now);
  EXPECT_EQ(h.held, c.held);
  EXPECT_EQ(h.until, c.until);
}

const char* const kBerlin = "Europe/Berlin";
const char* const kNewYork = "America/New_York";
constexpr std::nullopt_t kNoPause = std::nullopt;

// Berlin, summer 2026: 06-01 22:00 = 1780344000, 23:00 = 1780347600, 23:30 = 1780349400;
// 06-02 00:00 = 1780351200, 01:00 = 1780354800, 06:59:59 = 1780376399, 07:00 = 1780376400,
// 10:00 = 1780387200, 12:59:59 = 1780397999, 13:00 = 1780398000, 14:00 = 1780401600.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuietOrPaused,
    ::testing::Values(
        HoldCase{"OvernightLateEvening", kBerlin, true, "22:00", "07:00", kNoPause, {1780349400}, true, 1780376400},
        HoldCase{"OvernightAtMidnight", kBerlin, true, "22:00", "07:00", kNoPause, {1780351200}, true, 1780376400},
        HoldCase{"OvernightAtStart", kBerlin, true, "22:00", "07:00", kNoPause, {1780344000}, true, 1780376400},
        HoldCase{"OvernightLastSecond", kBerlin, true, "22:00", "07:00", kNoPause, {1780376399}, true, 1780376400},
        HoldCase{"OvernightLastFraction",
                 kBerlin,
                 true,
                 "22:00",
                 "07:00",
                 kNoPause,
                 {1780376399, 999'999'999},
                 true,
                 1780376400},
        HoldCase{"OvernightAtEnd", kBerlin, true, "22:00", "07:00", kNoPause, {1780376400}, false, 0},
        HoldCase{
            "OvernightBeforeStart", kBerlin, true, "22:00", "07:00", kNoPause, {1780343999, 900'000'000}, false, 0},
        HoldCase{"DaytimeAtStart", kBerlin, true, "13:00", "14:00", kNoPause, {1780398000}, true, 1780401600},
        HoldCase{
            "DaytimeFractionBefore", kBerlin, true, "13:00", "14:00", kNoPause, {1780397999, 900'000'000}, false, 0},
        HoldCase{"DaytimeAtEnd", kBerlin, true, "13:00", "14:00", kNoPause, {1780401600}, false, 0},
        HoldCase{"StartEqualsEndNever", kBerlin, true, "22:00", "22:00", kNoPause, {1780344000}, false, 0},
        HoldCase{"StartEqualsEndLater", kBerlin, true, "22:00", "22:00", kNoPause, {1780347600}, false, 0},
        HoldCase{"SwitchedOff", kBerlin, false, "22:00", "07:00", kNoPause, {1780349400}, false, 0},
        HoldCase{"UnreadableEnd", kBerlin, true, "22:00", "7am", kNoPause, {1780349400}, false, 0},
        HoldCase{"UnreadableStart", kBerlin, true, "", "07:00", kNoPause, {1780349400}, false, 0},
        // Pauses.
        HoldCase{"PauseOverOutsideQuiet", kBerlin, true, "22:00", "07:00", 1780300000, {1780308000}, false, 1780300000},
        HoldCase{"PausedOutsideQuiet", kBerlin, true, "22:00", "07:00", 1780387200, {1780308000}, true, 1780387200},
        HoldCase{"PausedQuietOff", kBerlin, false, "22:00", "07:00", 1780387200, {1780308000}, true, 1780387200},
        HoldCase{"PauseEndsAtNow",
                 kBerlin,
                 false,
                 "22:00",
                 "07:00",
                 1780308000,
                 {1780308000, 500'000'000},
                 false,
                 1780308000},
        HoldCase{"PauseEndsNextSecond",
                 kBerlin,
                 false,
                 "22:00",
                 "07:00",
                 1780308001,
                 {1780308000, 999'999'999},
                 true,
                 1780308001},
        // In quiet hours and paused: the later end wins.
        HoldCase{"PauseEndsAfterQuiet", kBerlin, true, "22:00", "07:00", 1780387200, {1780347600}, true, 1780387200},
        HoldCase{"PauseEndsInsideQuiet", kBerlin, true, "22:00", "07:00", 1780354800, {1780347600}, true, 1780376400},
        // Change nights. Berlin 2026-03-29 (02:00 -> 03:00): 03-28 23:00 = 1774735200, 03-29 01:30 = 1774744200,
        // 03-29 03:00 = 1774746000, 07:00 = 1774760400.
        HoldCase{"BerlinSpringOvernight", kBerlin, true, "22:00", "07:00", kNoPause, {1774735200}, true, 1774760400},
        HoldCase{"BerlinSpringEndInGap", kBerlin, true, "01:00", "02:30", kNoPause, {1774744200}, true, 1774746000},
        // Berlin 2026-10-25 (03:00 -> 02:00): second 02:15 = 1792890900, second 02:30 = 1792891800, 07:00 = 1792908000.
        HoldCase{"BerlinAutumnOvernight", kBerlin, true, "22:00", "07:00", kNoPause, {1792891800}, true, 1792908000},
        HoldCase{
            "BerlinAutumnEndOnSecondPass", kBerlin, true, "01:00", "02:30", kNoPause, {1792890900}, true, 1792891800},
        HoldCase{"BerlinAutumnSecondPassAtEnd", kBerlin, true, "01:00", "02:30", kNoPause, {1792891800}, false, 0},
        // New York 2026-03-08 (02:00 -> 03:00): 03-07 23:30 = 1772944200, 03-08 07:00 = 1772967600.
        HoldCase{"NewYorkSpringOvernight", kNewYork, true, "22:00", "07:00", kNoPause, {1772944200}, true, 1772967600},
        // New York 2026-11-01 (02:00 -> 01:00): first 01:30 = 1793511000, second 01:15 = 1793513700,
        // second 01:30 = 1793514600, 00:30 = 1793507400.
        HoldCase{"NewYorkAutumnFirstPass", kNewYork, true, "22:00", "01:30", kNoPause, {1793507400}, true, 1793511000},
        HoldCase{
            "NewYorkAutumnSecondPass", kNewYork, true, "22:00", "01:30", kNoPause, {1793513700}, true, 1793514600}),
    [](const auto& p) { return p.param.name; });

// The settings object is shared by both halves, so a different answer can only come from the zone.
// This shows that the local time is worked out anew for each call.
TEST(QuietOrPaused, FollowsTheZoneOfTheMoment) {
  // The same instant is 23:30 in Berlin (quiet) and 17:30 in New York (not quiet).
  Settings s;
  // Start and end stay at the defaults of Settings, so this test relies on a default window that
  // contains 23:30 but not 17:30.
  s.quietEnabled = true;
  {
    // The block ends this zone before the next one is set, so the two never overlap.
    testing::ScopedTz tz(kBerlin);
    EXPECT_TRUE(quiet_or_paused(s, Instant{1780349400}).held);
  }
  {
    testing::ScopedTz tz(kNewYork);
    EXPECT_FALSE(quiet_or_paused(s, Instant{1780349400}).held);
  }
}

}  // namespace
}  // namespace ilvane
