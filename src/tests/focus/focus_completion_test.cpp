// A phase whose end has passed: the next phase, the session row and the card.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../scheduler/app_fixture.h"
#include "focus/focus.h"

namespace ilvane {
namespace {

// Tests drive the timer by advancing the fake clock and calling complete_due_focus_phase
// themselves, so they decide exactly when a completion pass happens. stored() returns a copy, so
// no lock is held while the next call runs.
class FocusCompletion : public testing::AppFixture {
 protected:
  FocusState stored() { return *st->focus.lock(); }
  std::vector<FocusSession> sessions() {
    auto db = st->db.lock();
    // The widest possible range, so a row with a wrong time would still be found.
    auto rows = focus_sessions_between(db->get(), INT64_MIN, INT64_MAX);
    EXPECT_TRUE(rows.ok());
    return rows.ok() ? *rows : std::vector<FocusSession>{};
  }
  // Runs a phase to its end and completes it; returns the phase that comes next.
  std::string run_to_end(std::string_view phase) {
    // One minute is 60000 ms, so the clock stands exactly on the end: a phase is due at its end,
    // not just after it.
    start_focus_phase(*app, phase, 1);
    clock.advance(60000);
    EXPECT_TRUE(complete_due_focus_phase(*app));
    return stored().nextPhase;
  }
};

// The setting as stored, next to the cycle length that really results from it; the two differ when
// the setting is out of range.
struct CycleCase {
  int64_t every;
  int first_long;  // the completed focus phase after which the first long break comes
};

class LongBreakCycle : public FocusCompletion, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(LongBreakCycle, LongBreakComesEveryNthFocusPhase) {
  edit_settings([&](Settings& s) { s.longBreakEvery = GetParam().every; });
  for (int n = 1; n <= GetParam().first_long; ++n) {
    const std::string next = run_to_end("focus");
    // With every = 4, focus phases 1 to 3 offer a short break and the 4th a long one.
    EXPECT_EQ(next, n == GetParam().first_long ? "long_break" : "short_break") << "after focus " << n;
    EXPECT_EQ(stored().completedInCycle, n);
    // A break in between leads back to focus and does not count.
    EXPECT_EQ(run_to_end(next), "focus");
    // The count is not cleared by a break, not even by the long one that closes the cycle.
    EXPECT_EQ(stored().completedInCycle, n);
  }
  // As the count keeps growing, the long break falls on multiples of the cycle length. For every =
  // 4, a count of 8 gives a long break and 9 a short one; for every = 50, held to 12, these are 24
  // and 25.
  EXPECT_EQ(break_after_focus(2 * GetParam().first_long, GetParam().every), "long_break");
  EXPECT_EQ(break_after_focus(2 * GetParam().first_long + 1, GetParam().every), "short_break");
}

// The cycle length is held between 2 and 12: 1, 0 and -3 act as 2, and 50 acts as 12, while 4 and
// 12 are used as they are.
INSTANTIATE_TEST_SUITE_P(Cases, LongBreakCycle,
                         ::testing::Values(CycleCase{4, 4}, CycleCase{1, 2}, CycleCase{0, 2}, CycleCase{-3, 2},
                                           CycleCase{12, 12}, CycleCase{50, 12}));

TEST_F(FocusCompletion, NothingHappensBeforeTheEndOrWhilePaused) {
  EXPECT_FALSE(complete_due_focus_phase(*app));  // resting
  start_focus_phase(*app, "focus", 1);
  clock.advance(59999);
  EXPECT_FALSE(complete_due_focus_phase(*app));
  pause_focus(*app);
  // An hour passes, far beyond the one millisecond that was left, but a paused phase has no end to
  // reach.
  clock.advance(3600000);
  EXPECT_FALSE(complete_due_focus_phase(*app));
  EXPECT_EQ(stored().phase, "focus");
  EXPECT_TRUE(sessions().empty());
  EXPECT_TRUE(all_cards().empty());
}

TEST_F(FocusCompletion, PausedWithOneMillisecondLeftCompletesSoonAfterResuming) {
  start_focus_phase(*app, "focus", 1);
  clock.advance(59999);
  pause_focus(*app);
  EXPECT_EQ(stored().remainingMs, 1);
  // Ten minutes of pause must not use up the last millisecond; the end is set anew on resuming, so
  // one more millisecond makes the phase due.
  clock.advance(600000);
  resume_focus(*app);
  clock.advance(1);
  EXPECT_TRUE(complete_due_focus_phase(*app));
}

TEST_F(FocusCompletion, SessionRowEndsAtTheCompletionNotAtThePlannedEnd) {
  const int64_t start_ms = clock.wall_millis();
  start_focus_phase(*app, "focus", 25);
  // 115 minutes and half a second after the start, 90 minutes past the planned end. The row takes
  // the real completion time as endedAt, while plannedMinutes stays 25.
  clock.advance((25 + 90) * 60000 + 500);  // the pass comes late, after a suspend
  // Drops the focus_started entry, so the check below sees what the completion alone recorded.
  usage.clear();
  ASSERT_TRUE(complete_due_focus_phase(*app));

  auto rows = sessions();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].kind, "focus");
  // The timer counts in milliseconds but session rows hold whole seconds.
  EXPECT_EQ(rows[0].startedAt, start_ms / 1000);
  EXPECT_EQ(rows[0].endedAt, clock.now_seconds());
  EXPECT_EQ(rows[0].plannedMinutes, 25);
  EXPECT_TRUE(rows[0].completed);
  EXPECT_EQ(usage, std::vector<std::string>{"focus_finished"});

  FocusState f = stored();
  EXPECT_EQ(f.phase, "idle");
  EXPECT_FALSE(f.running);
  EXPECT_EQ(f.endsAt, std::nullopt);
  EXPECT_EQ(events_named("kivra://data-changed"), 1u);
}

TEST_F(FocusCompletion, ASessionRowThatCannotBeWrittenIsLoggedAndTheTimerGoesOn) {
  // Makes each insert into focus_sessions fail with a known message. The completion must still
  // return true and move on to the next phase, with the error going to stderr.
  exec("CREATE TRIGGER refuse BEFORE INSERT ON focus_sessions BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
  start_focus_phase(*app, "focus", 1);
  clock.advance(60000);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(complete_due_focus_phase(*app));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[kivra] focus session: disk says no\n");
  EXPECT_TRUE(sessions().empty());
  EXPECT_EQ(stored().nextPhase, "short_break");
}

TEST_F(FocusCompletion, BreakEndsWithoutAFocusFinishedEvent) {
  start_focus_phase(*app, "long_break", 3);
  clock.advance(3 * 60000);
  ASSERT_TRUE(complete_due_focus_phase(*app));
  // The break still gets its session row; just the usage event is reserved for focus phases.
  EXPECT_TRUE(usage.empty());
  ASSERT_EQ(sessions().size(), 1u);
  EXPECT_EQ(sessions()[0].kind, "long_break");
  EXPECT_EQ(sessions()[0].plannedMinutes, 3);
}

// What the card should say and offer for an ended phase, with automatic breaks on or off. The
// action with a "focus:" prefix names the phase its button starts.
struct CardCase {
  const char* ended;
  bool auto_start;
  const char* title;
  const char* body;
  const char* icon;
  const char* label;
  const char* action;
  const char* phase_after;  // the timer's phase once the card is queued
};

class CompletionCard : public FocusCompletion, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CompletionCard, TextsAndButtonFollowTheEndedPhase) {
  const CardCase& c = GetParam();
  edit_settings([&](Settings& s) {
    s.autoStartBreaks = c.auto_start;
    // An unusual length, so the 7 in the card's text shows that it comes from the setting. One
    // completed focus phase never reaches a long break, as the cycle is at least 2.
    s.shortBreakMinutes = 7;
  });
  start_focus_phase(*app, c.ended, 1);
  clock.advance(60000);
  // Forgets the broadcast sent by the start, so the count of one at the end belongs to the
  // completion.
  shell.clear_records();
  ASSERT_TRUE(complete_due_focus_phase(*app));

  auto cards = all_cards();
  ASSERT_EQ(cards.size(), 1u);
  const NotifyItem& card = cards[0];
  // The key carries the completion time in milliseconds, which keeps the cards of successive
  // phases apart.
  EXPECT_EQ(card.key, "focus-" + std::to_string(clock.wall_millis()));
  EXPECT_EQ(card.kind, "focus");
  EXPECT_EQ(card.title, c.title);
  EXPECT_EQ(card.body, c.body);
  EXPECT_EQ(card.icon, c.icon);
  ASSERT_TRUE(card.primary.has_value());
  EXPECT_EQ(card.primary->label, c.label);
  EXPECT_EQ(card.primary->action, c.action);
  EXPECT_EQ(card.categoryName, "Focus");
  EXPECT_EQ(card.gradientId, "lilac");
  EXPECT_EQ(card.historyId, std::nullopt);
  EXPECT_EQ(card.reminderId, std::nullopt);
  EXPECT_EQ(card.scheduledAt, clock.now_seconds());
  EXPECT_FALSE(card.canSnooze);
  EXPECT_TRUE(card.canDismiss);
  EXPECT_FALSE(card.late);
  EXPECT_FALSE(card.ringsInQuiet);

  // An automatic break is already running when the card is queued. After a break the timer rests
  // even with autoStartBreaks on, since that setting does not start focus phases.
  EXPECT_EQ(stored().phase, c.phase_after);
  // The pages hear about the new phase once, whichever way it came about.
  EXPECT_EQ(events_named("kivra://focus-changed"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionCard,
    ::testing::Values(CardCase{"focus", true, "Focus session complete ✨", "Nice work. Your 7 minute break has started.",
                               "target", "OK", "done", "short_break"},
                      CardCase{"focus", false, "Focus session complete ✨", "Nice work. Take a 7 minute break.",
                               "target", "Start break", "focus:short_break", "idle"},
                      CardCase{"short_break", true, "Break's over", "Ready for another focus session?", "coffee",
                               "Start focus", "focus:focus", "idle"},
                      CardCase{"long_break", false, "Break's over", "Ready for another focus session?", "coffee",
                               "Start focus", "focus:focus", "idle"}));

TEST_F(FocusCompletion, AutoStartedBreakRunsForItsSettingLength) {
  edit_settings([](Settings& s) {
    s.autoStartBreaks = true;
    s.longBreakEvery = 2;
    s.longBreakMinutes = 20;
  });
  run_to_end("focus");
  // The first focus phase has already started a short break by itself; this starts a one-minute
  // break over it. The focus phase that follows is the second, which closes the cycle of 2.
  run_to_end("short_break");
  start_focus_phase(*app, "focus", 1);
  clock.advance(60000);
  ASSERT_TRUE(complete_due_focus_phase(*app));
  FocusState f = stored();
  EXPECT_EQ(f.phase, "long_break");
  EXPECT_TRUE(f.running);
  EXPECT_EQ(f.durationMs, 20 * 60000);
  EXPECT_EQ(f.endsAt, clock.wall_millis() + 20 * 60000);
  // nextPhase still names the break that the completion chose, although that break is now running.
  EXPECT_EQ(f.nextPhase, "long_break");
}

}  // namespace
}  // namespace ilvane
