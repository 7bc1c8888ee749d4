/*
 * Follows history rows from insertion through snoozing, requeueing and a final status, then checks
 * the range reads and the first-use time. An occurrence is identified by its reminder and
 * scheduled time, and a second insert for the same pair yields no id. The fixture adds one
 * category and two reminders with raw SQL, whose fixed ids and creation times the tests rely on.
 * Changes go through the store functions and are mostly read back with history_between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/history_store.h"
#include "store_fixture.h"

namespace ilvane::testing {
namespace {

class HistoryStoreTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // The creation times matter as well as the ids: 50 for the category here, 40 and 60 for the
    // reminders below. The first-use test expects exactly these values.
    exec(
        "INSERT INTO categories (id, name, icon, gradient_id, created_at) VALUES (3, 'Hydration', 'droplet', 'sky', "
        "50)");
    exec(
        "INSERT INTO reminders (id, title, category_id, recurrence_type, created_at, updated_at) "
        "VALUES (10, 'Water', 3, 'daily', 40, 40), (11, 'Walk', NULL, 'daily', 60, 60)");
    // An in-memory copy of reminder 10 with the fields whose values show up in the history rows.
    // It has to agree with the row inserted above.
    water_.id = 10;
    water_.title = "Water";
    water_.categoryId = 3;
  }

  // Reads a range wide enough for the times used here and expects a single row. ASSERT cannot be
  // used in a function that returns a value, so an empty result gives a default entry instead of
  // calling front() on an empty vector.
  HistoryEntry only_row() {
    auto rows = history_between(db(), 0, 1'000'000);
    EXPECT_TRUE(rows.ok());
    EXPECT_EQ(rows->size(), 1u);
    return rows->empty() ? HistoryEntry{} : rows->front();
  }

  Reminder water_;
};

TEST_F(HistoryStoreTest, AnOccurrenceIsRecordedOnce) {
  auto first = insert_history(db(), water_, 900, HistoryStatus::Queued);
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_TRUE(first->has_value());

  // Another insert in between moves SQLite's last insert id; the duplicate must still say none.
  Reminder walk;
  walk.id = 11;
  walk.title = "Walk";
  auto other = insert_history(db(), walk, 900, HistoryStatus::Missed);
  ASSERT_TRUE(other.ok() && other->has_value());
  // Same reminder and time as the first insert but another status. No id comes back, and the
  // stored row stays queued rather than turning into suppressed.
  auto again = insert_history(db(), water_, 900, HistoryStatus::Suppressed);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_FALSE(again->has_value());

  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminder_history WHERE reminder_id = 10"), 1);
  EXPECT_EQ(text("SELECT status FROM reminder_history WHERE id = " + std::to_string(**first)), "queued");
  EXPECT_EQ(scalar("SELECT category_id FROM reminder_history WHERE id = " + std::to_string(**first)), 3);
  // Reminder 11 has no category, so the column is NULL, which scalar reports as an empty optional.
  EXPECT_EQ(scalar("SELECT category_id FROM reminder_history WHERE id = " + std::to_string(**other)), std::nullopt);
}

TEST_F(HistoryStoreTest, ANewRowReadsBackWithOnlyItsOccurrence) {
  auto id = insert_history(db(), water_, 900, HistoryStatus::Shown);
  ASSERT_TRUE(id.ok() && id->has_value());
  EXPECT_EQ(only_row(), (HistoryEntry{**id, 10, "Water", 900, std::nullopt, std::nullopt, std::nullopt, 0, "shown"}));
}

TEST_F(HistoryStoreTest, SnoozeCountsAndRequeueKeepsTheCount) {
  const int64_t id = **insert_history(db(), water_, 900, HistoryStatus::Shown);
  // The first time is the end of the snooze, the second the moment of the action. The second call
  // replaces both with 2500 and 2000 and raises the count to 2.
  ASSERT_TRUE(snooze_history(db(), id, 1500, 1000).ok());
  ASSERT_TRUE(snooze_history(db(), id, 2500, 2000).ok());
  HistoryEntry h = only_row();
  EXPECT_EQ(h.status, "snoozed");
  EXPECT_EQ(h.snoozeCount, 2);
  EXPECT_EQ(h.snoozedUntil, 2500);
  EXPECT_EQ(h.actedAt, 2000);

  // Going back to queued removes the end of the snooze but leaves the count at 2 and the action
  // time at 2000, so the history of snoozing survives the next showing.
  ASSERT_TRUE(requeue_history(db(), id).ok());
  h = only_row();
  EXPECT_EQ(h.status, "queued");
  EXPECT_EQ(h.snoozeCount, 2);
  EXPECT_EQ(h.snoozedUntil, std::nullopt);
  EXPECT_EQ(h.actedAt, 2000);
}

TEST_F(HistoryStoreTest, SettingAStatusClearsTheSnooze) {
  const int64_t id = **insert_history(db(), water_, 900, HistoryStatus::Shown);
  ASSERT_TRUE(snooze_history(db(), id, 1500, 1000).ok());
  // The final status takes over the action time, 1600 in place of 1000, and drops the pending
  // snooze end. The count of 1 remains as a record.
  ASSERT_TRUE(set_history_status(db(), id, HistoryStatus::Done, 1600).ok());
  const HistoryEntry h = only_row();
  EXPECT_EQ(h.status, "done");
  EXPECT_EQ(h.actedAt, 1600);
  EXPECT_EQ(h.snoozedUntil, std::nullopt);
  EXPECT_EQ(h.snoozeCount, 1);

  // unknown ids change nothing and are not errors
  EXPECT_TRUE(set_history_status(db(), 999, HistoryStatus::Dismissed, 1).ok());
  EXPECT_TRUE(snooze_history(db(), 999, 1, 1).ok());
  EXPECT_TRUE(requeue_history(db(), 999).ok());
  // Compares the complete entry, so a statement that ignored its id and touched this row would be
  // noticed in whichever field it changed.
  EXPECT_EQ(only_row(), h);
}

TEST_F(HistoryStoreTest, HistoryRangesAreHalfOpen) {
  // The four times sit around the limits: for the range 100 to 200, 99 is just outside, 100 is
  // included and 200 is excluded. Adjacent ranges therefore never report a row twice.
  for (int64_t at : {99, 100, 150, 200}) ASSERT_TRUE(insert_history(db(), water_, at, HistoryStatus::Done).ok());
  auto due_at = [&](int64_t from, int64_t to) {
    std::vector<int64_t> out;
    auto rows = history_between(db(), from, to);
    EXPECT_TRUE(rows.ok());
    for (const auto& h : *rows) out.push_back(h.scheduledAt);
    return out;
  };
  EXPECT_EQ(due_at(100, 200), (std::vector<int64_t>{100, 150}));
  // Equal limits describe an empty range and give no rows, not an error.
  EXPECT_EQ(due_at(100, 100), (std::vector<int64_t>{}));
  EXPECT_EQ(due_at(0, 1000), (std::vector<int64_t>{99, 100, 150, 200}));
}

TEST_F(HistoryStoreTest, RowsOfADeletedReminderStillRead) {
  ASSERT_TRUE(insert_history(db(), water_, 900, HistoryStatus::Done).ok());
  exec("DELETE FROM reminders WHERE id = 10");
  // Deleting the reminder clears the link but keeps the row. The title still reads "Water" because
  // the history row holds its own copy.
  const HistoryEntry h = only_row();
  EXPECT_EQ(h.reminderId, std::nullopt);
  EXPECT_EQ(h.title, "Water");
}

TEST_F(HistoryStoreTest, AnUnreadableRowFailsTheWholeRange) {
  ASSERT_TRUE(insert_history(db(), water_, 900, HistoryStatus::Done).ok());
  // 'twice' cannot be converted to a number, so SQLite keeps it as text and the typed read fails.
  // The error names the column.
  exec(
      "INSERT INTO reminder_history (reminder_id, title, scheduled_at, snooze_count, status) "
      "VALUES (11, 'Walk', 950, 'twice', 'done')");
  auto rows = history_between(db(), 0, 1000);
  ASSERT_FALSE(rows.ok());
  EXPECT_NE(rows.error().find("snooze_count"), std::string::npos) << rows.error();
  // The bad row is scheduled at 950, past this limit, so it is not read and the good row at 900
  // comes back.
  EXPECT_TRUE(history_between(db(), 0, 920).ok());
}

TEST_F(HistoryStoreTest, FocusSessionsByEndInAHalfOpenRange) {
  exec(
      "INSERT INTO focus_sessions (kind, started_at, ended_at, planned_minutes, completed) VALUES "
      "('focus', 0, 100, 25, 1), ('short_break', 100, 200, 5, 0), ('long_break', 200, 300, 15, 7)");
  // Sessions are selected by their end: the first starts at 0, before the range, but ends at 100
  // and is included. The third ends at 300, which is the excluded limit.
  auto s = focus_sessions_between(db(), 100, 300);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_EQ(s->size(), 2u);
  EXPECT_EQ((*s)[0], (FocusSession{1, "focus", 0, 100, 25, true}));
  EXPECT_EQ((*s)[1], (FocusSession{2, "short_break", 100, 200, 5, false}));
  // Raising the limit by one to 301 brings in the third session, whose completed column holds 7.
  auto all = focus_sessions_between(db(), 0, 301);
  ASSERT_TRUE(all.ok());
  EXPECT_TRUE(all->back().completed);  // any value other than 0
}

TEST_F(HistoryStoreTest, FirstUseIsTheEarliestCategoryOrReminder) {
  // The smallest of 40, 60 and 50 wins. The deletions then take away one table at a time: 50 from
  // the category is next, and with both tables empty the call succeeds without a value.
  EXPECT_EQ(*first_use_time(db()), 40);
  exec("DELETE FROM reminders");
  EXPECT_EQ(*first_use_time(db()), 50);
  exec("DELETE FROM categories");
  auto none = first_use_time(db());
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(*none, std::nullopt);
}

}  // namespace
}  // namespace ilvane::testing
