// The wait a pass chooses, clock changes, and the spring-forward day.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "focus/focus.h"
#include "scheduler/scheduler.h"

namespace ilvane {
namespace {

constexpr int64_t kNoon = testing::kFridayNoonBerlin;
constexpr int64_t kDay = 86400;

class WaitTest : public testing::AppFixture {
 protected:
  WaitTest() : AppFixture({.zone = "Europe/Berlin"}) {}
  void SetUp() override {
    clock.set_wall(kNoon);
    bases = take_pass_bases(*app);
  }
  int64_t pass() { return run_pass(*app, bases); }
  void set_next(int64_t id, int64_t at) {
    exec("UPDATE reminders SET next_fire_at = " + std::to_string(at) + " WHERE id = " + std::to_string(id));
  }

  PassBases bases;
};

TEST_F(WaitTest, NothingToWaitForSleepsTheLongestWait) {
  EXPECT_EQ(pass(), 30000);
  // A disabled reminder and an answered row are no candidates.
  add_reminder(daily("12:05"));
  exec("UPDATE reminders SET enabled = 0");
  EXPECT_EQ(pass(), 30000);
}

struct AheadCase {
  double ahead_seconds;
  int64_t wait_ms;
};

class WaitAhead : public WaitTest, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(WaitAhead, ReminderAheadIsWaitedForWithAMargin) {
  set_next(add_reminder(daily("12:05")), kNoon + 300);
  clock.set_wall(kNoon + 300 - GetParam().ahead_seconds);
  EXPECT_EQ(pass(), GetParam().wait_ms);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitAhead,
                         ::testing::Values(AheadCase{10, 10050}, AheadCase{0.5, 550}, AheadCase{29.95, 30000},
                                           AheadCase{40, 30000}, AheadCase{3600, 30000}));

TEST_F(WaitTest, ThePopUpIsExpectedAtTheNextDueMoment) {
  auto last_hint = [this] {
    std::string hint;
    for (const auto& c : shell.calls())
      if (c.rfind("expect_window notify ", 0) == 0) hint = c.substr(21);
    return hint;
  };
  pass();
  EXPECT_EQ(last_hint(), "none");
  set_next(add_reminder(daily("12:05")), kNoon + 300);
  pass();
  EXPECT_EQ(last_hint(), std::to_string((kNoon + 300) * 1000));
}

TEST_F(WaitTest, SnoozeAndFocusEndAreCandidates) {
  const int64_t id = add_reminder(daily("18:00"));
  {
    auto db = st->db.lock();
    auto r = get_reminder(db->get(), id);
    ASSERT_TRUE(r.ok() && *r);
    auto row = insert_history(db->get(), **r, kNoon - 600, HistoryStatus::Shown);
    ASSERT_TRUE(row.ok() && *row);
    ASSERT_TRUE(snooze_history(db->get(), **row, kNoon + 20, kNoon - 60).ok());
  }
  start_focus_phase(*app, "focus", 1);
  EXPECT_EQ(pass(), 20050);  // the snooze runs out before the focus phase ends

  clock.advance(45000);
  EXPECT_EQ(pass(), 15050);  // the snooze came back; the focus end is next
  EXPECT_EQ(all_cards().size(), 1u);
}

TEST_F(WaitTest, AFocusEndAtTheFarEndOfTimeIsWaitedForWithoutWrapping) {
  clock.jump(9223372036854774.0);
  start_focus_phase(*app, "focus", 25);  // its end saturates at the last millisecond
  clock.jump(-9223372036854774.0);       // and the clock is set back to the far start
  EXPECT_EQ(pass(), 30000);
}

TEST_F(WaitTest, AHeldCardIsWaitedForUntilTheHoldEnds) {
  edit_settings([](Settings& s) {
    s.quietEnabled = true;
    s.quietStart = "11:00";
    s.quietEnd = "12:00";
  });
  popup_ready();
  // A one-time reminder is queued even in quiet hours; its card then waits.
  add_reminder(once("2026-11-20", {"11:30"}));
  clock.set_wall(kNoon - 7);
  EXPECT_EQ(pass(), 7050);
  EXPECT_EQ(card_keys(false).size(), 1u);
  EXPECT_TRUE(card_keys(true).empty());

  // Once quiet hours end, the next pass lets it through.
  clock.set_wall(kNoon);
  EXPECT_EQ(pass(), 30000);
  EXPECT_EQ(card_keys(true).size(), 1u);
}

TEST_F(WaitTest, WallClockJumpRecomputesFireTimesButSmallDriftDoesNot) {
  const int64_t id = add_reminder(daily("12:01"));
  set_next(id, kNoon + 60);

  // 80 s: within the limit, so the reminder is simply due.
  clock.jump(kNoon + 80);
  shell.clear_records();
  pass();
  ASSERT_EQ(history().size(), 1u);
  EXPECT_EQ(history()[0].status, "queued");

  // 120 s forward: recomputed before the due query, so today's 12:01 (inside the
  // jump) gets no row at all.
  const int64_t id2 = add_reminder(daily("12:03"));
  set_next(id2, kNoon + 180);
  pass();
  clock.jump(kNoon + 80 + 120);
  shell.clear_records();
  pass();
  EXPECT_EQ(history().size(), 1u);
  EXPECT_EQ(next_fire_at(id2), kNoon + 180 + kDay);
  EXPECT_EQ(events_named("kivra://data-changed"), 1u);

  // Backwards counts as well.
  set_next(id2, kNoon + 100);
  clock.jump(kNoon + 80 + 120 - 100);
  pass();
  EXPECT_EQ(next_fire_at(id2), kNoon + 180);
}

TEST_F(WaitTest, SuspendIsNotAClockChange) {
  const int64_t id = add_reminder(daily("12:01"));
  set_next(id, kNoon + 60);
  clock.set_wall(kNoon + 3 * 3600);  // both clocks moved: the machine slept
  shell.clear_records();
  pass();
  ASSERT_EQ(history().size(), 1u);
  EXPECT_EQ(history()[0].status, "missed");
  EXPECT_EQ(events_named("kivra://data-changed"), 0u);
}

struct SpringCase {
  const char* zone;
  int64_t change;    // the instant the clocks skip from 02:00 to 03:00 local
  int64_t next_day;  // 02:30 local the day after
};

class SpringForward : public testing::AppFixture, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(SpringForward, ReminderInTheSkippedHourFiresOnceAtTheChange) {
  testing::ScopedTz tz(GetParam().zone);
  const int64_t change = GetParam().change;
  clock.set_wall(change - 1800);
  PassBases bases = take_pass_bases(*app);
  const int64_t id = add_reminder(daily("02:30"));
  run_pass(*app, bases);
  ASSERT_EQ(next_fire_at(id), change);

  // The pass that wakes at the change sees the new offset.
  clock.set_wall(change + 0.05);
  run_pass(*app, bases);
  clock.set_wall(change + 1);
  run_pass(*app, bases);

  auto rows = history();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].scheduledAt, change);
  EXPECT_EQ(rows[0].status, "queued");
  EXPECT_EQ(next_fire_at(id), GetParam().next_day);
}

INSTANTIATE_TEST_SUITE_P(Zones, SpringForward,
                         ::testing::Values(SpringCase{"Europe/Berlin", 1774746000, 1774830600},
                                           SpringCase{"America/New_York", 1772953200, 1773037800}));

TEST_F(WaitTest, OffsetChangeStillRecomputesRemindersNotYetDue) {
  // A time-zone change: the reminder's 12:30 is now a different instant.
  const int64_t id = add_reminder(daily("12:30"));
  pass();
  ASSERT_EQ(next_fire_at(id), kNoon + 1800);
  {
    testing::ScopedTz ny("America/New_York");
    shell.clear_records();
    pass();
    EXPECT_EQ(events_named("kivra://data-changed"), 1u);
    // 12:30 in New York on 2026-11-20 is 17:30 UTC.
    EXPECT_EQ(next_fire_at(id), kNoon + 6 * 3600 + 1800);
  }
}

}  // namespace
}  // namespace ilvane
