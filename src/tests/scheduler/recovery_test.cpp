// Start-up: rows left "queued" or "shown" by the last run, and the thread itself.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app_fixture.h"
#include "scheduler/scheduler.h"

namespace ilvane {
namespace {

constexpr int64_t kNoon = testing::kFridayNoonBerlin;

class RecoveryTest : public testing::AppFixture {
 protected:
  RecoveryTest() : AppFixture({.zone = "Europe/Berlin"}) {}
  void SetUp() override { clock.set_wall(kNoon); }
  // A left-over row of a fresh reminder, `age` seconds old.
  int64_t left_over(ReminderInput in, int64_t age, HistoryStatus status, int64_t snoozes = 0) {
    // The row's scheduled time is kNoon less the age, whatever time of day the reminder itself
    // has: an age of 7201 gives a row due at 09:59:59.
    const Reminder r = reminder(add_reminder(std::move(in)));
    auto db = st->db.lock();
    auto row = insert_history(db->get(), r, kNoon - age, status);
    EXPECT_TRUE(row.ok() && *row);
    // Each round adds one to the row's snooze count and puts it back in the queue, so 2 means
    // snoozed twice and waiting again.
    for (int64_t i = 0; i < snoozes; ++i) {
      EXPECT_TRUE(snooze_history(db->get(), **row, kNoon - age + 60, kNoon - age).ok());
      EXPECT_TRUE(requeue_history(db->get(), **row).ok());
    }
    // This comes after the snooze rounds so that the row ends as shown whatever status they left
    // it in.
    if (status == HistoryStatus::Shown) {
      EXPECT_TRUE(
          exec_batch(db->get(), "UPDATE reminder_history SET status='shown' WHERE id = " + std::to_string(**row)).ok());
    }
    return **row;
  }
  // A row that is gone yields "absent", which matches none of the statuses the tests expect, so
  // the failure says what happened.
  std::string status_of(int64_t row) {
    for (const auto& h : history()) {
      if (h.id == row) return h.status;
    }
    return "absent";
  }
};

struct LeftOverCase {
  const char* name;
  const char* kind;  // "daily", "once", "interval"
  int64_t age;
  HistoryStatus status;
  int64_t snoozes;
  bool brought_back;
};

class LeftOver : public RecoveryTest, public ::testing::WithParamInterface<LeftOverCase> {};

TEST_P(LeftOver, RecentRowsComeBackAndOldOnesAreMissed) {
  const LeftOverCase& c = GetParam();
  ReminderInput in;
  if (std::string(c.kind) == "once") {
    in = once("2026-11-20", {"08:00"});
  } else if (std::string(c.kind) == "interval") {
    in = testing::interval(60, "00:00", "23:59").titled("Drink water");
  } else {
    in = daily("08:00");
  }
  const int64_t row = left_over(in, c.age, c.status, c.snoozes);
  recover_left_over_rows(*app);

  // The pop-up page has not been made ready here, so a recovered row stays queued with its card
  // waiting.
  EXPECT_EQ(status_of(row), c.brought_back ? "queued" : "missed");
  auto cards = all_cards();
  ASSERT_EQ(cards.size(), c.brought_back ? 1u : 0u);
  if (c.brought_back) {
    EXPECT_EQ(cards[0].key, "h" + std::to_string(row));
    EXPECT_EQ(cards[0].snoozeCount, c.snoozes);
  } else {
    auto rows = history();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].actedAt, kNoon);
  }
}

// Both limits are inclusive. A daily row never snoozed comes back at 7200 s and is missed at 7201;
// an interval row at 10800 s is missed too. A one-time row has until 86400 s, and a snooze lets a
// daily row outlive the short limit (7201 comes back) but not a full day (86401 is missed).
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftOver,
    ::testing::Values(LeftOverCase{"Daily7200", "daily", 7200, HistoryStatus::Queued, 0, true},
                      LeftOverCase{"Daily7201", "daily", 7201, HistoryStatus::Queued, 0, false},
                      LeftOverCase{"DailySnoozed7201", "daily", 7201, HistoryStatus::Queued, 1, true},
                      LeftOverCase{"DailySnoozedDayOld", "daily", 86401, HistoryStatus::Shown, 2, false},
                      LeftOverCase{"IntervalShown3h", "interval", 3 * 3600, HistoryStatus::Shown, 0, false},
                      LeftOverCase{"OnceShown3h", "once", 3 * 3600, HistoryStatus::Shown, 0, true},
                      LeftOverCase{"Once86400", "once", 86400, HistoryStatus::Queued, 0, true},
                      LeftOverCase{"Once86401", "once", 86401, HistoryStatus::Queued, 0, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The three rows are 60 s old, well within the limits, so age cannot be what decides; the answered
// row must keep its status.
TEST_F(RecoveryTest, RowsOfDisabledOrDeletedRemindersAreMissed) {
  const int64_t off = left_over(daily("11:00"), 60, HistoryStatus::Shown);
  const int64_t gone = left_over(daily("11:30"), 60, HistoryStatus::Queued);
  const int64_t answered = left_over(daily("11:45"), 60, HistoryStatus::Done);
  exec(
      "UPDATE reminders SET enabled = 0 WHERE title = 'Stretch' AND id = (SELECT reminder_id FROM "
      "reminder_history WHERE id = " +
      std::to_string(off) + ")");
  // The history row must outlive its reminder, as it has to be found as missed afterwards.
  exec("DELETE FROM reminders WHERE id = (SELECT reminder_id FROM reminder_history WHERE id = " + std::to_string(gone) +
       ")");
  recover_left_over_rows(*app);
  EXPECT_EQ(status_of(off), "missed");
  EXPECT_EQ(status_of(gone), "missed");
  EXPECT_EQ(status_of(answered), "done");
  EXPECT_TRUE(all_cards().empty());
}

TEST_F(RecoveryTest, RecoveredCardsShowOnceThePageIsReady) {
  const int64_t row = left_over(daily("11:50"), 600, HistoryStatus::Shown);
  popup_ready();
  recover_left_over_rows(*app);
  EXPECT_THAT(card_keys(true), ::testing::ElementsAre("h" + std::to_string(row)));
  EXPECT_EQ(status_of(row), "shown");
}

// Counts this process's threads by the name Linux keeps for each. That name holds at most 15
// characters, which kivra-scheduler just fills. A thread that ends between the listing and the
// read gives an empty name and is not counted.
int scheduler_threads() {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    n += name == "kivra-scheduler";
  }
  return n;
}

template <class F>
bool wait_for(F done) {
  // Polls for about 5 s (500 times 10 ms), well under the scheduler's 30 s wait, so a success
  // shows that the wake-up did it. The last look after the loop catches a change made during the
  // final sleep.
  for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

// The real thread: it runs a pass at once, then sleeps on the boot-time timer, and a
// wake-up makes it run again without waiting out its 30 s.
TEST_F(RecoveryTest, ThreadRunsPassesAndWakesOnRequest) {
  const int64_t row = left_over(daily("11:50"), 600, HistoryStatus::Queued);
  ASSERT_TRUE(start_scheduler(*app).ok());
  EXPECT_EQ(status_of(row), "queued");  // recovered before the thread started
  EXPECT_THAT(card_keys(false), ::testing::ElementsAre("h" + std::to_string(row)));

  EXPECT_EQ(scheduler_threads(), 1);
  // The first pass fills in the next fire time.
  const int64_t id = add_reminder(daily("12:00"));
  wake_scheduler(*st);
  ASSERT_TRUE(wait_for([&] { return next_fire_at(id).has_value(); }));
  // The clock was set to exactly 12:00 and the fire time must lie after now, so the 12:00 reminder
  // gets tomorrow's noon.
  EXPECT_EQ(next_fire_at(id), kNoon + 86400);

  // Made due, then woken: a row appears long before the 30 s wait would end.
  exec("UPDATE reminders SET next_fire_at = " + std::to_string(kNoon) + " WHERE id = " + std::to_string(id));
  wake_scheduler(*st);
  EXPECT_TRUE(wait_for([&] { return history().size() == 2; }));

  // Without its sender the thread ends (the program never drops it; the test must,
  // so that the thread is gone before the state it uses).
  st->wake_sender.lock()->reset();
  EXPECT_TRUE(wait_for([] { return scheduler_threads() == 0; }));
}

}  // namespace
}  // namespace ilvane
