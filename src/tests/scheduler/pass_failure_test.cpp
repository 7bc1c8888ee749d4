// A store error in the middle of a pass: logged once, cards of that pass dropped, rows
// already written kept, the rest of the pass still run, and the next pass retries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "focus/focus.h"
#include "scheduler/scheduler.h"

namespace ilvane {
namespace {

constexpr int64_t kNoon = testing::kFridayNoonBerlin;

class PassFailure : public testing::AppFixture {
 protected:
  PassFailure() : AppFixture({.zone = "Europe/Berlin"}) {}
  void SetUp() override {
    clock.set_wall(kNoon);
    bases = take_pass_bases(*app);
  }
  PassBases bases;
};

TEST_F(PassFailure, ErrorIsLoggedOnceAndThePassGoesOn) {
  ReminderInput first = daily("11:59");
  first.title = "First";
  ReminderInput second = daily("12:00");
  second.title = "Second";
  const int64_t a = add_reminder(first);
  const int64_t b = add_reminder(second);
  exec("UPDATE reminders SET next_fire_at = " + std::to_string(kNoon - 60) + " WHERE id = " + std::to_string(a));
  exec("UPDATE reminders SET next_fire_at = " + std::to_string(kNoon) + " WHERE id = " + std::to_string(b));
  exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON reminder_history WHEN NEW.title = 'Second' "
      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
  start_focus_phase(*app, "focus", 1);
  clock.advance(60000);
  shell.clear_records();

  ::testing::internal::CaptureStderr();
  run_pass(*app, bases);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, "[kivra] scheduler error: disk says no\n");

  // The first row was written and stays, without a card; the focus step still ran.
  auto rows = history();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].reminderId, a);
  EXPECT_EQ(rows[0].status, "queued");
  EXPECT_EQ(next_fire_at(a), kNoon - 60 + 86400);
  auto cards = all_cards();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].kind, "focus");
  EXPECT_EQ(st->focus.lock()->phase, "idle");

  // The failed reminder kept its fire time, so the next pass takes it up again.
  EXPECT_EQ(next_fire_at(b), kNoon);
  exec("DROP TRIGGER refuse");
  clock.advance(1000);
  run_pass(*app, bases);
  rows = history();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].reminderId, b);
  EXPECT_THAT(card_keys(false), ::testing::Contains("h" + std::to_string(rows[1].id)));
}

}  // namespace
}  // namespace ilvane
