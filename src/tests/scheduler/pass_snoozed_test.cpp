// A pass that finds many left-over snoozed rows whose snooze ran out (a data folder
// that was away for a long time): each row is recorded, and each card built, as when
// every row was handled with its own reminder read.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "db/category_store.h"
#include "notify/cards.h"
#include "scheduler/scheduler.h"

namespace ilvane {
namespace {

constexpr int64_t kNoon = testing::kFridayNoonBerlin;
constexpr int64_t kDay = 86400;

class SnoozedPassTest : public testing::AppFixture {
 protected:
  SnoozedPassTest() : AppFixture({.zone = "Europe/Berlin"}) {}
};

TEST_F(SnoozedPassTest, ManyRunOutSnoozesAreEachRecordedAndCardedAsBefore) {
  using testing::daily;
  using testing::interval;
  using testing::once;
  exec("INSERT INTO categories (id, name, icon, gradient_id, created_at) VALUES (90, 'Eyes', 'eye', 'mint', 0)");
  std::vector<int64_t> live = {
      add_reminder(daily({"08:00"}).titled("Water").in_category(90)),
      add_reminder(once("2026-12-01", {"09:00", "17:00"}).titled("Call")),
      add_reminder(interval(45).titled("Look away")),
  };
  ReminderInput tea = daily({"10:00"}).titled("Tea").in_category(90);  // every card field its own
  tea.snoozeDuration = 25;
  tea.gradientId = "sunset";
  tea.icon = "cup";
  live.push_back(add_reminder(tea));
  const int64_t off = add_reminder(daily({"11:00"}).titled("Off"));
  const int64_t gone = add_reminder(daily({"12:00"}).titled("Gone"));
  exec("UPDATE reminders SET enabled = 0 WHERE id = " + std::to_string(off));

  // Rows over the whole past year, whose snoozes ended in an order unlike their due
  // order; one in eight still snoozed into the afternoon.
  std::vector<int64_t> owners = live;
  owners.push_back(off);
  owners.push_back(gone);
  const int kRows = 480;
  for (int i = 0; i < kRows; ++i) {
    const int64_t owner = owners[static_cast<size_t>(i) % owners.size()];
    const int64_t due = kNoon - 365 * kDay + int64_t{i} * 65537;
    const int64_t until = i % 8 == 7 ? kNoon + 3600 + i : kNoon - 60 - (int64_t{i} * 7919) % 200000;
    exec(
        "INSERT INTO reminder_history (reminder_id, category_id, title, scheduled_at, displayed_at, acted_at, "
        "snoozed_until, snooze_count, status) VALUES (" +
        std::to_string(owner) + ", 90, 'Then " + std::to_string(i) + "', " + std::to_string(due) + ", " +
        std::to_string(due + 5) + ", " + std::to_string(due + 60) + ", " + std::to_string(until) + ", " +
        std::to_string(1 + i % 3) + ", 'snoozed')");
  }
  exec("DELETE FROM reminders WHERE id = " + std::to_string(gone));

  // What handling each row with its own reminder read gives: a live reminder's row is
  // queued again with the card built from it and that reminder; any other is dismissed
  // now. Cards come in the order the snoozes ended.
  const std::vector<HistoryEntry> before = history();
  std::vector<HistoryEntry> want_rows;
  std::vector<std::pair<int64_t, PendingCard>> want_cards;
  {
    auto db = st->db.lock();
    const int64_t snooze = settings_snapshot(*st).defaultSnooze;
    for (HistoryEntry row : before) {
      ASSERT_EQ(row.status, "snoozed");
      if (*row.snoozedUntil > kNoon) {
        want_rows.push_back(row);
        continue;
      }
      const int64_t until = *row.snoozedUntil;
      std::optional<Reminder> r;
      if (row.reminderId) {
        auto got = get_reminder(db->get(), *row.reminderId);
        ASSERT_TRUE(got.ok());
        r = *got;
      }
      if (r && r->enabled) {
        auto card = build_card(db->get(), row, *r, snooze, kNoon);
        ASSERT_TRUE(card.ok());
        want_cards.emplace_back(until, *card);
        row.status = "queued";
      } else {
        row.status = "dismissed";
        row.actedAt = kNoon;
      }
      row.snoozedUntil.reset();
      want_rows.push_back(row);
    }
  }
  std::sort(want_cards.begin(), want_cards.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PendingCard> pending;
  for (const auto& [until, card] : want_cards) pending.push_back(card);

  clock.set_wall(kNoon);
  PassBases bases = take_pass_bases(*app);
  run_pass(*app, bases);

  EXPECT_EQ(history(), want_rows);
  const std::vector<NotifyItem> cards = all_cards();
  EXPECT_EQ(cards, make_reminder_cards(pending));
  // The fixture holds every case: rows brought back, dismissed, and still snoozed.
  std::map<std::string, int> by_status;
  for (const auto& row : want_rows) ++by_status[row.status];
  EXPECT_GT(by_status["queued"], 0);
  EXPECT_GT(by_status["dismissed"], 0);
  EXPECT_GT(by_status["snoozed"], 0);
  for (int64_t id : live)
    EXPECT_TRUE(std::any_of(cards.begin(), cards.end(), [id](const NotifyItem& c) { return c.reminderId == id; }))
        << id;
}

}  // namespace
}  // namespace ilvane
