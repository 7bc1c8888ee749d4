// A pass over due reminders: lateness, quiet hours and pauses, slept-through
// occurrences, and snoozes that ran out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "scheduler/scheduler.h"

namespace ilvane {
namespace {

// This is 12:00 in Berlin on 2026-11-20, the date the one-time reminders use; 09:00 that day is
// kNoon - 10800.
constexpr int64_t kNoon = testing::kFridayNoonBerlin;
// Whole days can be added to kNoon and still land on local noon, because no daylight saving change
// falls near these dates.
constexpr int64_t kDay = 86400;

// Tests arrange reminders, move the clock with at(), run a pass and then look at the history rows,
// the cards and the next fire time.
class PassTest : public testing::AppFixture {
 protected:
  PassTest() : AppFixture({.zone = "Europe/Berlin"}) {}
  void SetUp() override {
    // The clock is set before the bases are taken, so they belong to 11:00, the moment each test
    // starts from.
    clock.set_wall(kNoon - 3600);
    bases = take_pass_bases(*app);
  }
  // Moves time on as it passes (both clocks), so no clock change is seen.
  void at(double seconds) { clock.set_wall(seconds); }
  int64_t pass() { return run_pass(*app, bases); }
  // Writes the column directly, so a test can place the next occurrence in the past.
  void set_next(int64_t id, int64_t at_seconds) {
    exec("UPDATE reminders SET next_fire_at = " + std::to_string(at_seconds) + " WHERE id = " + std::to_string(id));
  }

  PassBases bases;
};

// One line of the table below: late is how many seconds after noon the pass runs, and status is
// what the history row must then say.
struct DueCase {
  const char* name;
  bool once;
  int64_t late;
  bool ring_in_quiet;
  const char* hold;  // "none", "quiet" or "pause"
  const char* status;
};

class DueStatus : public PassTest, public ::testing::WithParamInterface<DueCase> {};

// Runs one pass over a single reminder due at noon, then checks what it left behind: the row, the
// card, the event to the pages and the reminder's own times.
TEST_P(DueStatus, LatenessAndHoldsDecideTheRow) {
  const DueCase& c = GetParam();
  ReminderInput in = c.once ? once("2026-11-20", {"12:00"}) : daily("12:00", c.ring_in_quiet);
  // Set here as well because once() takes no such flag.
  in.ringInQuiet = c.ring_in_quiet;
  const int64_t id = add_reminder(in);
  set_next(id, kNoon);
  edit_settings([&](Settings& s) {
    if (std::string(c.hold) == "quiet") {
      // The window covers noon and the latest quiet case, which runs 700 seconds later at
      // 12:11:40.
      s.quietEnabled = true;
      s.quietStart = "06:00";
      s.quietEnd = "23:59";
    } else if (std::string(c.hold) == "pause") {
      s.pausedUntil = kNoon + 2 * kDay;
    }
  });
  at(kNoon + c.late);
  pass();

  auto rows = history();
  ASSERT_EQ(rows.size(), 1u);
  // The row carries the planned time, not the time of the pass.
  EXPECT_EQ(rows[0].scheduledAt, kNoon);
  EXPECT_EQ(rows[0].status, c.status);
  EXPECT_EQ(rows[0].reminderId, id);

  // Missed and suppressed occurrences leave a row but no card.
  const bool card = std::string(c.status) == "queued";
  auto cards = all_cards();
  ASSERT_EQ(cards.size(), card ? 1u : 0u);
  if (card) {
    EXPECT_EQ(cards[0].key, "h" + std::to_string(rows[0].id));
    // A card is marked late only beyond 300 seconds, so the case at 540 is queued and late, while
    // the one at 0 is not late.
    EXPECT_EQ(cards[0].late, c.late > 300);
  }
  // The pages hear of it only when there is something to show.
  EXPECT_EQ(events_named("kivra://data-changed"), card ? 1u : 0u);

  auto db = st->db.lock();
  auto r = get_reminder(db->get(), id);
  ASSERT_TRUE(r.ok() && *r);
  EXPECT_TRUE((*r)->enabled);
  // The fire time is recorded for missed and suppressed occurrences too.
  EXPECT_EQ((*r)->lastFiredAt, kNoon);
  // A repeating reminder moves to its next day; a one-time one has nothing left.
  EXPECT_EQ((*r)->nextFireAt, c.once ? std::nullopt : std::optional<int64_t>(kNoon + kDay));
}

// The pairs pin the limits: a daily reminder is still queued at 600 seconds and missed at 601, a
// one-time one is queued at 86400 and missed at 90000. Quiet hours and pauses suppress a daily
// reminder but not a one-time one. Ringing in quiet gets past quiet hours, not past a pause.
// Lateness is decided before quiet hours, so 700 seconds late is missed, not suppressed.
INSTANTIATE_TEST_SUITE_P(Cases, DueStatus,
                         ::testing::Values(DueCase{"DailyOnTime", false, 0, false, "none", "queued"},
                                           DueCase{"Daily540Late", false, 540, false, "none", "queued"},
                                           DueCase{"Daily600Late", false, 600, false, "none", "queued"},
                                           DueCase{"Daily601Late", false, 601, false, "none", "missed"},
                                           DueCase{"Daily660Late", false, 660, false, "none", "missed"},
                                           DueCase{"Once20hLate", true, 20 * 3600, false, "none", "queued"},
                                           DueCase{"Once24hLate", true, 86400, false, "none", "queued"},
                                           DueCase{"Once25hLate", true, 25 * 3600, false, "none", "missed"},
                                           DueCase{"OnceInQuiet", true, 0, false, "quiet", "queued"},
                                           DueCase{"OncePaused", true, 0, false, "pause", "queued"},
                                           DueCase{"DailyInQuiet", false, 0, false, "quiet", "suppressed"},
                                           DueCase{"DailyPaused", false, 0, false, "pause", "suppressed"},
                                           DueCase{"RingInQuietInQuiet", false, 0, true, "quiet", "queued"},
                                           DueCase{"RingInQuietPaused", false, 0, true, "pause", "suppressed"},
                                           DueCase{"DailyLateInQuiet", false, 700, false, "quiet", "missed"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PassTest, SleptThroughOccurrencesAreNotMadeUpFor) {
  const int64_t id = add_reminder(daily("12:00"));
  // Four noons have passed by the time of the pass, this one and the three after it, yet just the
  // stored one gets a row.
  set_next(id, kNoon - 3 * kDay);
  at(kNoon + 30);
  pass();
  auto rows = history();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].scheduledAt, kNoon - 3 * kDay);
  EXPECT_EQ(rows[0].status, "missed");
  // From now, not from the missed one: today's 12:00 has passed too.
  EXPECT_EQ(next_fire_at(id), kNoon + kDay);
}

// Each pass handles one time of the date and moves the reminder to the next. 09:00 is three hours
// late here but still queued, as a one-time reminder has a day's grace.
TEST_F(PassTest, OneTimeReminderWalksThroughTheTimesOfItsDate) {
  const int64_t id = add_reminder(once("2026-11-20", {"09:00", "10:00", "16:00"}));
  at(kNoon);
  EXPECT_EQ(pass(), 250);  // 10:00 is already due as well
  EXPECT_EQ(next_fire_at(id), kNoon - 7200);
  // With 16:00 still four hours off, nothing more is due and the pass returns the longer value.
  EXPECT_EQ(pass(), 30000);
  EXPECT_EQ(next_fire_at(id), kNoon + 4 * 3600);

  at(kNoon + 4 * 3600);
  pass();
  EXPECT_EQ(next_fire_at(id), std::nullopt);
  std::vector<std::string> statuses;
  // Offset and status go into one string, so a single comparison checks times, statuses and order.
  for (const auto& row : history()) statuses.push_back(std::to_string(row.scheduledAt - kNoon) + " " + row.status);
  EXPECT_THAT(statuses, ::testing::ElementsAre("-10800 queued", "-7200 queued", "14400 queued"));
}

// The row for noon exists before the pass. It must stay done and bring up no card, but the
// reminder still has to move on to the next day.
TEST_F(PassTest, AnOccurrenceAlreadyRecordedMakesNoSecondCard) {
  const int64_t id = add_reminder(daily("12:00"));
  {
    // The inner scope gives the database lock back before the pass runs.
    auto db = st->db.lock();
    auto r = get_reminder(db->get(), id);
    ASSERT_TRUE(r.ok() && *r);
    ASSERT_TRUE(insert_history(db->get(), **r, kNoon, HistoryStatus::Done).ok());
  }
  set_next(id, kNoon);
  at(kNoon);
  pass();
  ASSERT_EQ(history().size(), 1u);
  EXPECT_EQ(history()[0].status, "done");
  EXPECT_TRUE(all_cards().empty());
  EXPECT_EQ(next_fire_at(id), kNoon + kDay);
}

// Four snoozed rows part ways: the live reminder's comes back as a card, those of the disabled and
// the deleted reminder are dismissed, and the one whose snooze still runs is left alone.
TEST_F(PassTest, SnoozesThatRanOutComeBackOrAreDismissed) {
  const int64_t live = add_reminder(daily("08:00"));
  const int64_t off = add_reminder(daily("08:30"));
  const int64_t gone = add_reminder(daily("09:00"));
  const int64_t later = add_reminder(daily("09:30"));
  std::map<int64_t, int64_t> row_of;
  {
    auto db = st->db.lock();
    // Starts at 08:00 and grows by half an hour per turn, matching the daily times above.
    int64_t when = kNoon - 4 * 3600;
    for (int64_t id : {live, off, gone, later}) {
      auto r = get_reminder(db->get(), id);
      ASSERT_TRUE(r.ok() && *r);
      auto row = insert_history(db->get(), **r, when, HistoryStatus::Shown);
      ASSERT_TRUE(row.ok() && *row);
      row_of[id] = **row;
      const int64_t until = id == later ? kNoon + 600 : kNoon - 60;
      // Snoozed twice so that the count of 2 on the returning card can be checked.
      ASSERT_TRUE(snooze_history(db->get(), **row, until, when).ok());
      ASSERT_TRUE(snooze_history(db->get(), **row, until, when).ok());
      when += 1800;
    }
    ASSERT_TRUE(db_set_reminder_enabled(db->get(), off, false, kNoon - 120).ok());
    // db_set_reminder_enabled dismisses its snoozes; put this one back to test the pass.
    ASSERT_TRUE(
        exec_batch(db->get(), "UPDATE reminder_history SET status='snoozed' WHERE id = " + std::to_string(row_of[off]))
            .ok());
    // Removes the reminder but not its history row, which the pass then has to settle without a
    // reminder.
    ASSERT_TRUE(exec_batch(db->get(), "DELETE FROM reminders WHERE id = " + std::to_string(gone)).ok());
  }
  at(kNoon);
  pass();

  std::map<int64_t, std::string> status;
  for (const auto& row : history()) status[row.id] = row.status;
  EXPECT_EQ(status[row_of[live]], "queued");
  EXPECT_EQ(status[row_of[off]], "dismissed");
  EXPECT_EQ(status[row_of[gone]], "dismissed");
  EXPECT_EQ(status[row_of[later]], "snoozed");

  auto cards = all_cards();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].key, "h" + std::to_string(row_of[live]));
  EXPECT_EQ(cards[0].snoozeCount, 2);
  EXPECT_FALSE(cards[0].late);  // back from a snooze, never late
}

TEST_F(PassTest, CardsBecomeVisibleOnceThePopupIsReadyAndRowsTurnShown) {
  // Thirteen is one more than can be visible at once, so one card must be left waiting.
  for (int i = 0; i < 13; ++i) set_next(add_reminder(daily("12:00")), kNoon);
  at(kNoon);
  pass();
  // Until the pop-up is ready, the cards all wait and their rows stay queued.
  EXPECT_EQ(card_keys(false).size(), 13u);
  for (const auto& row : history()) EXPECT_EQ(row.status, "queued");

  popup_ready();
  at(kNoon + 1);
  pass();
  EXPECT_EQ(card_keys(true).size(), 12u);
  EXPECT_EQ(card_keys(false).size(), 1u);
  // The row of the card still waiting must not be marked as shown.
  int shown = 0;
  for (const auto& row : history()) shown += row.status == "shown";
  EXPECT_EQ(shown, 12);
}

}  // namespace
}  // namespace ilvane
