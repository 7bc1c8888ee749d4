// Starting, pausing, resuming and resetting the focus timer, and what it tells the pages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../scheduler/app_fixture.h"
#include "focus/focus.h"
#include "platform/wake.h"

namespace ilvane {
namespace {

using ::testing::ElementsAre;

// Tests compare the stored state with what the pages were told, as the two can differ while
// resting.
class FocusTest : public testing::AppFixture {
 protected:
  FocusState stored() { return *st->focus.lock(); }
  nlohmann::json last_broadcast() {
    auto events = shell.events_named("kivra://focus-changed");
    // Without a broadcast this gives a JSON null instead of reading the back of an empty list.
    if (events.empty()) return nullptr;
    return nlohmann::json::parse(events.back().payload);
  }
};

// A requested phase name and length, next to the phase and length that result. An absent length
// means the one from the settings.
struct StartCase {
  const char* name;
  std::optional<int64_t> minutes;
  int64_t short_break_setting;
  const char* phase;
  int64_t length_minutes;
  bool focus_started;
};

class StartPhase : public FocusTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPhase, NameAndLengthDecideThePhase) {
  const StartCase& c = GetParam();
  edit_settings([&](Settings& s) { s.shortBreakMinutes = c.short_break_setting; });
  const int64_t now = clock.wall_millis();
  start_focus_phase(*app, c.name, c.minutes);

  FocusState f = stored();
  EXPECT_EQ(f.phase, c.phase);
  EXPECT_TRUE(f.running);
  EXPECT_EQ(f.durationMs, c.length_minutes * 60000);
  EXPECT_EQ(f.remainingMs, f.durationMs);
  // The fake clock stands still during the call, so start and end can be compared exactly.
  EXPECT_EQ(f.startedAt, now);
  EXPECT_EQ(f.endsAt, now + c.length_minutes * 60000);
  EXPECT_EQ(f.nextPhase, "focus");
  // The event follows the resulting phase, not the requested name: "nap" becomes a focus phase and
  // counts as one.
  EXPECT_EQ(usage, c.focus_started ? std::vector<std::string>{"focus_started"} : std::vector<std::string>{});
}

// Unknown names, "Focus" with a capital included, fall back to focus. Lengths are held between 1
// and 240 minutes: 0 and -5 give 1, and 1000 gives 240. The limit also covers a length from the
// settings, where 300 gives 240.
INSTANTIATE_TEST_SUITE_P(Cases, StartPhase,
                         ::testing::Values(StartCase{"nap", std::nullopt, 5, "focus", 25, true},
                                           StartCase{"focus", 50, 5, "focus", 50, true},
                                           StartCase{"short_break", 0, 5, "short_break", 1, false},
                                           StartCase{"long_break", 1000, 5, "long_break", 240, false},
                                           StartCase{"short_break", std::nullopt, 300, "short_break", 240, false},
                                           StartCase{"short_break", std::nullopt, 7, "short_break", 7, false},
                                           StartCase{"Focus", -5, 5, "focus", 1, true}));

TEST_F(FocusTest, RestingSnapshotShowsTheOfferedLengthButBroadcastCarriesTheStoredOne) {
  edit_settings([](Settings& s) { s.shortBreakMinutes = 5; });
  st->focus.lock()->nextPhase = "short_break";

  FocusState snap = focus_snapshot(*st);
  // The snapshot shows the short break on offer, 5 * 60000 = 300000 ms, while the stored state and
  // the broadcast keep 25 * 60000 = 1500000 ms.
  EXPECT_EQ(snap.durationMs, 300000);
  EXPECT_EQ(snap.remainingMs, 300000);

  broadcast_focus_state(*app);
  nlohmann::json payload = last_broadcast();
  EXPECT_EQ(payload["durationMs"], 1500000);
  EXPECT_EQ(payload["remainingMs"], 1500000);
  // Compared as text because parsing would hide the order of the keys, which is part of what is
  // checked.
  EXPECT_EQ(shell.events_named("kivra://focus-changed").back().payload,
            R"({"phase":"idle","running":false,"endsAt":null,"remainingMs":1500000,"durationMs":1500000,)"
            R"("startedAt":null,"completedInCycle":0,"nextPhase":"short_break"})");

  // A running phase is shown as it is.
  start_focus_phase(*app, "focus", 10);
  EXPECT_EQ(focus_snapshot(*st), stored());
}

TEST_F(FocusTest, BroadcastWakesTheSchedulerThenSyncsWindowAndDoNotDisturb) {
  std::vector<std::string> order;
  st->services.sync_timer_window = [&] { order.push_back("timer"); };
  st->services.sync_do_not_disturb = [&] { order.push_back("dnd"); };
  auto channel = make_wake_channel();
  ASSERT_TRUE(channel.ok());
  *st->wake_sender.lock() = std::move(channel->sender);

  start_focus_phase(*app, "focus", std::nullopt);
  // A wait of 0 does not block, so the wake must already have been sent when start_focus_phase
  // returned.
  EXPECT_EQ(channel->receiver.wait(0), WaitOutcome::Woken);
  EXPECT_THAT(order, ElementsAre("timer", "dnd"));
  EXPECT_EQ(last_broadcast()["phase"], "focus");
}

TEST_F(FocusTest, BroadcastWithoutServicesOrSchedulerStillReachesThePages) {
  // Neither the service callbacks nor a wake sender is set up here, and the timer is resting; the
  // broadcast must cope with all of that.
  pause_focus(*app);
  EXPECT_EQ(events_named("kivra://focus-changed"), 1u);
}

TEST_F(FocusTest, PauseKeepsTheTimeLeftAndResumeCountsOnFromIt) {
  start_focus_phase(*app, "focus", 25);
  const int64_t started = *stored().startedAt;
  clock.advance(60000);
  pause_focus(*app);
  FocusState paused = stored();
  EXPECT_FALSE(paused.running);
  EXPECT_EQ(paused.endsAt, std::nullopt);
  // One of the 25 minutes has run. The end time is dropped, so remainingMs alone carries the phase
  // through the pause.
  EXPECT_EQ(paused.remainingMs, 24 * 60000);
  EXPECT_EQ(paused.phase, "focus");

  // A second pause changes nothing, though it is still broadcast.
  clock.advance(60000);
  pause_focus(*app);
  EXPECT_EQ(stored(), paused);
  // One for the start and one for each of the two pauses.
  EXPECT_EQ(events_named("kivra://focus-changed"), 3u);

  clock.advance(5 * 60000);
  resume_focus(*app);
  FocusState resumed = stored();
  EXPECT_TRUE(resumed.running);
  // Six minutes went by while paused and none of them count: the end is now plus the 24 minutes
  // kept. startedAt stays at the first start, so the phase remains one session.
  EXPECT_EQ(resumed.endsAt, clock.wall_millis() + 24 * 60000);
  EXPECT_EQ(resumed.startedAt, started);
}

TEST_F(FocusTest, EndsNearTheLastMillisecondSaturateInsteadOfWrapping) {
  // A wall clock about a second short of the last 64-bit millisecond.
  clock.jump(9223372036854774.0);
  start_focus_phase(*app, "focus", 25);
  // 25 minutes are 1500000 ms, far more than the clock has left, so the sum stops at INT64_MAX
  // instead of turning negative.
  EXPECT_EQ(stored().endsAt, INT64_MAX);

  pause_focus(*app);
  // The time left comes from the capped end, not from the 25 minutes asked for. Added to the same
  // clock on resuming, it reaches INT64_MAX again.
  EXPECT_EQ(stored().remainingMs, INT64_MAX - clock.wall_millis());
  resume_focus(*app);
  EXPECT_EQ(stored().endsAt, INT64_MAX);

  // Back at the far start of time, the time left is capped rather than wrapped.
  clock.jump(-9223372036854774.0);
  pause_focus(*app);
  // The end minus a large negative clock would pass the 64-bit range, so the difference has to
  // saturate as well.
  EXPECT_EQ(stored().remainingMs, INT64_MAX);
}

TEST_F(FocusTest, PauseAfterTheEndLeavesNothingRemaining) {
  start_focus_phase(*app, "short_break", 1);
  // 90 seconds into a 60-second phase the difference is -30000 ms; it is held at 0.
  clock.advance(90000);
  pause_focus(*app);
  EXPECT_EQ(stored().remainingMs, 0);
}

TEST_F(FocusTest, ResumeWhileRestingChangesNothing) {
  const FocusState before = stored();
  resume_focus(*app);
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(events_named("kivra://focus-changed"), 1u);
}

TEST_F(FocusTest, ResetRestsWithTheFocusLengthAndKeepsTheCycle) {
  edit_settings([](Settings& s) { s.focusMinutes = 40; });
  start_focus_phase(*app, "long_break", std::nullopt);
  {
    // The guard lives in its own block, so the lock is released before reset_focus needs the
    // state.
    auto f = st->focus.lock();
    f->completedInCycle = 3;
    f->nextPhase = "long_break";
  }
  reset_focus(*app);
  FocusState f = stored();
  FocusState expected = initial_focus_state();
  expected.completedInCycle = 3;
  // Apart from the cycle count and the 40-minute length, everything returns to the initial state,
  // including the nextPhase set to long_break above.
  expected.durationMs = expected.remainingMs = 40 * 60000;
  EXPECT_EQ(f, expected);
}

TEST_F(FocusTest, StartingOverARunningPhaseRecordsNothing) {
  start_focus_phase(*app, "focus", 25);
  st->focus.lock()->completedInCycle = 2;
  clock.advance(10 * 60000);
  // The focus phase is replaced after 10 of its 25 minutes. It neither counts towards the cycle
  // nor leaves a session row, as it was not completed.
  start_focus_phase(*app, "short_break", std::nullopt);
  EXPECT_EQ(stored().completedInCycle, 2);
  EXPECT_EQ(stored().phase, "short_break");
  auto db = st->db.lock();
  auto sessions = focus_sessions_between(db->get(), INT64_MIN, INT64_MAX);
  ASSERT_TRUE(sessions.ok());
  EXPECT_TRUE(sessions->empty());
}

}  // namespace
}  // namespace ilvane
