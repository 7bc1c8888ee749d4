// Answering cards: what each action writes, the special actions, stale cards and the
// pop-up closing after the last card.

#include <gtest/gtest.h>

#include "card_actions/card_actions.h"
#include "notify_fixture.h"
#include "test_sql.h"

namespace ilvane {
namespace {

using testing::exec_sql;

using testing::kNoon;
using testing::NotifyFixture;

// Records each usage event as name, a bar and the detail, so "card_done|" is an event with an
// empty detail. The tests compare the whole vector, which also catches an event sent twice.
class CardActionsTest : public NotifyFixture {
 protected:
  std::vector<std::string> usage;

  void SetUp() override {
    // The hook keeps a pointer to this test object and appends to its usage member, so a test can
    // clear the list between steps and see only what came after.
    st->services.track_usage = [this](std::string_view name, std::string_view detail) {
      usage.push_back(std::string(name) + "|" + std::string(detail));
    };
  }

  // A visible reminder card for a new reminder with this snooze length.
  NotifyItem visible_card(const std::string& title, std::optional<int64_t> snooze = std::nullopt) {
    // Each call makes its own reminder, so repeated calls in one test never share a row or a key.
    const int64_t rid = add_reminder(title);
    if (snooze) {
      // The database handle lives only inside this block, so it is given back before the queue is
      // pumped below and marks the card's row as shown.
      auto db = st->db.lock();
      EXPECT_TRUE(exec_batch(db->get(), "UPDATE reminders SET snooze_duration=" + std::to_string(*snooze) +
                                            " WHERE id=" + std::to_string(rid))
                      .ok());
    }
    // The scheduled time hangs on kNoon and not on the current clock, so a test that advanced the
    // clock first gets an older card.
    NotifyItem card = queued_card(rid, kNoon - 30);
    // The ready flag has to be set before the card is queued, otherwise it would stay in waiting
    // and the answer under test would find no visible card.
    mount();
    enqueue_cards(*app, {card});
    return card;
  }
};

// One row of the table below. An empty snoozed_for means that snoozedUntil must stay empty in the
// history row, not that the check is skipped.
struct ActionCase {
  const char* action;
  std::optional<int64_t> minutes;
  const char* status;
  std::optional<int64_t> snoozed_for;  // seconds after now
  int64_t snooze_count;
  const char* usage_event;
};

TEST_F(CardActionsTest, EachActionWritesTheRowAndSendsItsUsageEvent) {
  // An unknown action counts as a dismissal and its minutes are ignored. A snooze without minutes
  // takes the card's own 15 (900 s), and given minutes are held to 1 to 240: 0 becomes 60 s, 500
  // becomes 14400 s and 45 passes unchanged.
  const ActionCase cases[] = {
      {"done", std::nullopt, "done", std::nullopt, 0, "card_done|"},
      {"dismiss", std::nullopt, "dismissed", std::nullopt, 0, "card_dismissed|"},
      {"anything", 5, "dismissed", std::nullopt, 0, "card_dismissed|"},
      {"snooze", std::nullopt, "snoozed", 15 * 60, 1, "card_snoozed|"},
      {"snooze", 0, "snoozed", 60, 1, "card_snoozed|"},
      {"snooze", 500, "snoozed", 240 * 60, 1, "card_snoozed|"},
      {"snooze", 45, "snoozed", 45 * 60, 1, "card_snoozed|"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.minutes.value_or(-1)));
    usage.clear();
    // The 15 is the fallback that the snooze row without minutes expects. It differs from the
    // default of 10 used in other tests, so the two cannot be mixed up.
    NotifyItem card = visible_card("R" + std::to_string(n++), 15);
    // The clock counts milliseconds, so this is one second. It sets the time of the answer apart
    // from the time of display, and actedAt below must match the later one.
    clock.advance(1000);
    // Queuing the card has already sent events. Without this the two counts of exactly one at the
    // end of the loop would include them.
    shell.clear_records();
    ASSERT_TRUE(apply_card_action(*app, card.key, c.action, c.minutes).ok());
    const HistoryEntry row = history_row(*card.historyId);
    EXPECT_EQ(row.status, c.status);
    EXPECT_EQ(row.actedAt, clock.now_seconds());
    EXPECT_EQ(row.snoozeCount, c.snooze_count);
    if (c.snoozed_for) {
      EXPECT_EQ(row.snoozedUntil, clock.now_seconds() + *c.snoozed_for);
    } else {
      EXPECT_EQ(row.snoozedUntil, std::nullopt);
    }
    EXPECT_EQ(usage, std::vector<std::string>{c.usage_event});
    EXPECT_EQ(visible_count(), 0u);
    EXPECT_EQ(shell.events_named("notify://changed").size(), 1u);
    EXPECT_EQ(shell.events_named("kivra://data-changed").size(), 1u);
  }
}

// Thirteen cards are one more than the pop-up shows, so one waits. Answering a card from the
// middle must free a place and pull that one in at the end of the visible list.
TEST_F(CardActionsTest, AnsweringWakesTheSchedulerAndBringsUpTheNextWaitingCard) {
  // The sender moves into the application state while the receiver stays here, so the test itself
  // stands where the scheduler would be listening.
  auto channel = make_wake_channel();
  ASSERT_TRUE(channel.ok());
  *st->wake_sender.lock() = std::move(channel->sender);
  std::vector<NotifyItem> cards;
  for (int i = 0; i < 13; ++i) cards.push_back(queued_card(add_reminder("R" + std::to_string(i)), kNoon));
  mount();
  enqueue_cards(*app, cards);
  ASSERT_EQ(waiting_count(), 1u);
  ASSERT_TRUE(apply_card_action(*app, cards[4].key, "done", std::nullopt).ok());
  EXPECT_EQ(visible_count(), 12u);
  EXPECT_EQ(waiting_count(), 0u);
  EXPECT_EQ(st->cards.lock()->visible.back().key, cards[12].key);
  // The wake was sent during the answer above, before anyone waited, so the channel has to keep it
  // until this call reads it.
  EXPECT_EQ(channel->receiver.wait(100), WaitOutcome::Woken);
}

// The count is kept in the history row and must survive requeuing: the first snooze makes it 1,
// the row goes back to queued, and the second makes it 2.
TEST_F(CardActionsTest, SnoozingTwiceCountsTwiceAndTheCardComesBackNotLate) {
  NotifyItem card = visible_card("Stretch");
  ASSERT_TRUE(apply_card_action(*app, card.key, "snooze", 10).ok());
  {
    auto db = st->db.lock();
    // Requeuing by hand takes the place of the snooze running out, so the test does not need a
    // scheduler to bring the row back.
    ASSERT_TRUE(requeue_history(db->get(), *card.historyId).ok());
  }
  clock.advance(3 * 3600 * 1000);
  Reminder r = reminder(*card.reminderId);
  HistoryEntry row = history_row(*card.historyId);
  {
    auto db = st->db.lock();
    auto pending = build_card(db->get(), row, r, 10, clock.now_seconds());
    ASSERT_TRUE(pending.ok());
    // The rebuilt card replaces the first one, so the second answer uses the key and data of the
    // card that is now in the queue.
    card = make_reminder_cards({*pending}).front();
  }
  enqueue_cards(*app, {card});
  ASSERT_TRUE(apply_card_action(*app, card.key, "snooze", 10).ok());
  EXPECT_EQ(history_row(*card.historyId).snoozeCount, 2);

  {
    auto db = st->db.lock();
    ASSERT_TRUE(requeue_history(db->get(), *card.historyId).ok());
  }
  row = history_row(*card.historyId);
  {
    auto db = st->db.lock();
    // The row was scheduled 30 s before kNoon and the time passed in is four hours after kNoon,
    // far beyond the 300 s limit for lateness. A row that has been snoozed is still not late.
    auto pending = build_card(db->get(), row, r, 10, clock.now_seconds() + 3600);
    ASSERT_TRUE(pending.ok());
    EXPECT_EQ(pending->snoozeCount, 2);
    EXPECT_FALSE(pending->late);
  }
}

// The answered card's row is dismissed, while the reminder's second card is taken out of the
// queue. The card of the other reminder must survive and become visible.
TEST_F(CardActionsTest, OffDisablesTheReminderAndDropsItsOtherCards) {
  const int64_t rid = add_reminder("Posture");
  const int64_t other = add_reminder("Water");
  NotifyItem first = queued_card(rid, kNoon - 3600);
  NotifyItem second = queued_card(rid, kNoon);
  NotifyItem keep = queued_card(other, kNoon);
  {
    auto db = st->db.lock();
    // A next fire time is stored first, so that finding it empty after "off" shows that it was
    // cleared and not merely never set.
    ASSERT_TRUE(set_fire_times(db->get(), rid, kNoon, kNoon + 86400).ok());
  }
  mount();
  enqueue_cards(*app, {first});
  st->cards.lock()->ready = false;  // the second card of the same reminder is still waiting
  enqueue_cards(*app, {second, keep});
  // Setting the flag moves nothing by itself. The two waiting cards stay put until the answer
  // below pumps the queue.
  st->cards.lock()->ready = true;

  ASSERT_TRUE(apply_card_action(*app, first.key, "off", std::nullopt).ok());
  EXPECT_EQ(history_row(*first.historyId).status, "dismissed");
  Reminder r = reminder(rid);
  EXPECT_FALSE(r.enabled);
  EXPECT_EQ(r.nextFireAt, std::nullopt);
  // This lock is held to the end of the test, so the checks read q directly. visible_count() and
  // waiting_count() would try to take the same lock again.
  auto q = st->cards.lock();
  ASSERT_EQ(q->visible.size(), 1u);
  EXPECT_EQ(q->visible[0].key, keep.key);
  EXPECT_TRUE(q->waiting.empty());
  // Turning a reminder off is reported as a plain dismissal, once, although a second card was
  // dropped too.
  EXPECT_EQ(usage, std::vector<std::string>{"card_dismissed|"});
}

// These cards have no historyId, so there is no row to write and no usage event to send. Only the
// action "focus:short_break" has an effect beyond removing the card.
TEST_F(CardActionsTest, CardsWithoutARowOnlyLeaveThePopup) {
  mount();
  NotifyItem preview = plain_card("preview-1");
  NotifyItem focus = plain_card("focus-1", "focus");
  focus.primary = CardButton{"Start break", "focus:short_break"};
  NotifyItem focus2 = plain_card("focus-2", "focus");
  enqueue_cards(*app, {preview, focus, focus2});

  ASSERT_TRUE(apply_card_action(*app, "preview-1", "off", std::nullopt).ok());
  // Answering a focus card with "done" must not start a break, which the idle phase below
  // confirms.
  ASSERT_TRUE(apply_card_action(*app, "focus-2", "done", std::nullopt).ok());
  EXPECT_EQ(st->focus.lock()->phase, "idle");
  EXPECT_TRUE(usage.empty());
  EXPECT_EQ(visible_count(), 1u);

  // The length is changed after the card was queued, so the 7 * 60000 = 420000 ms expected below
  // proves that it is read when the card is answered.
  st->settings.lock()->shortBreakMinutes = 7;
  ASSERT_TRUE(apply_card_action(*app, "focus-1", "focus:short_break", std::nullopt).ok());
  FocusState f = *st->focus.lock();
  EXPECT_EQ(f.phase, "short_break");
  EXPECT_TRUE(f.running);
  EXPECT_EQ(f.durationMs, 7 * 60000);
  EXPECT_EQ(visible_count(), 0u);
}

TEST_F(CardActionsTest, AWaitingOrUnknownKeyDoesNothing) {
  NotifyItem card = queued_card(add_reminder("Later"), kNoon);
  enqueue_cards(*app, {card});  // not mounted: stays waiting
  shell.clear_records();
  ASSERT_TRUE(apply_card_action(*app, card.key, "done", std::nullopt).ok());
  // Row cards have keys made of "h" and the history id, so this one is well formed but belongs to
  // no card. It gives ok like the waiting key, not an error.
  ASSERT_TRUE(apply_card_action(*app, "h999", "done", std::nullopt).ok());
  EXPECT_EQ(waiting_count(), 1u);
  EXPECT_EQ(history_row(*card.historyId).status, "queued");
  EXPECT_TRUE(shell.events().empty());
  EXPECT_TRUE(usage.empty());
}

TEST_F(CardActionsTest, AStaleCardNeverChangesTheOccurrenceThatReusedItsIds) {
  // The card was made before all data was reset; the new data reuses the row id and
  // the reminder id for another occurrence.
  NotifyItem stale = visible_card("Old", 15);
  const int64_t hid = *stale.historyId;
  const int64_t rid = *stale.reminderId;
  {
    auto db = st->db.lock();
    ASSERT_TRUE(exec_batch(db->get(), "DELETE FROM reminder_history; DELETE FROM reminders;").ok());
  }
  const int64_t fresh = add_reminder("New");
  {
    auto db = st->db.lock();
    ASSERT_TRUE(
        exec_batch(db->get(), "UPDATE reminders SET id=" + std::to_string(rid) + " WHERE id=" + std::to_string(fresh))
            .ok());
    // The new row has the same id and reminder id as the card, but another title and a scheduled
    // time of kNoon + 7200 instead of kNoon - 30. Its status is "shown", so looking at ids and
    // status alone would let the old card answer it.
    ASSERT_TRUE(exec_sql(db->get(),
                         "INSERT INTO reminder_history (id, reminder_id, title, scheduled_at, status, snooze_count) "
                         "VALUES (?1, ?2, 'New', ?3, 'shown', 0)",
                         {hid, rid, kNoon + 7200})
                    .ok());
  }
  ASSERT_TRUE(apply_card_action(*app, stale.key, "off", std::nullopt).ok());
  EXPECT_EQ(visible_count(), 0u);
  const HistoryEntry row = history_row(hid);
  EXPECT_EQ(row.status, "shown");
  EXPECT_EQ(row.actedAt, std::nullopt);
  EXPECT_TRUE(reminder(rid).enabled);
  EXPECT_TRUE(usage.empty());

  NotifyItem stale2 = stale;
  // The first answer removed the card, so it is put straight back into the visible list. This lets
  // the snooze path be tried against the same reused row.
  st->cards.lock()->visible.push_back(stale2);
  ASSERT_TRUE(apply_card_action(*app, stale2.key, "snooze", 10).ok());
  EXPECT_EQ(history_row(hid).status, "shown");
  EXPECT_EQ(history_row(hid).snoozeCount, 0);
}

TEST_F(CardActionsTest, AStoreErrorIsReturnedWithTheCardGoneAndNoEvents) {
  NotifyItem card = visible_card("Broken");
  {
    auto db = st->db.lock();
    // The table goes only after the card is visible, so the failure happens in the answer and not
    // while the card is being shown.
    ASSERT_TRUE(exec_batch(db->get(), "DROP TABLE reminder_history").ok());
  }
  shell.clear_records();
  Status r = apply_card_action(*app, card.key, "done", std::nullopt);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error().find("reminder_history"), std::string::npos) << r.error();
  // The card leaves the pop-up even though its row could not be written, so a caller that gets the
  // error cannot answer the same card again.
  EXPECT_EQ(visible_count(), 0u);
  EXPECT_TRUE(shell.events_named("notify://changed").empty());
  EXPECT_TRUE(usage.empty());
}

TEST_F(CardActionsTest, LastAnswerHidesThePopupUnlessANewCardArrives) {
  NotifyItem card = visible_card("One");
  // The window is shown 1200 ms after a card arrives, so this wait is needed before hiding can be
  // tested.
  clock.advance(1200);
  ASSERT_TRUE(shell.window("notify")->visible);
  ASSERT_TRUE(apply_card_action(*app, card.key, "done", std::nullopt).ok());
  // Stopping at 199 ms and then adding 1 pins the hiding to exactly 200 ms after the last answer.
  clock.advance(199);
  EXPECT_TRUE(shell.window("notify")->visible);
  clock.advance(1);
  EXPECT_FALSE(shell.window("notify")->visible);

  NotifyItem a = visible_card("A");
  clock.advance(1200);
  ASSERT_TRUE(apply_card_action(*app, a.key, "done", std::nullopt).ok());
  clock.advance(100);
  // The new card comes 100 ms into the 200 ms wait. When the wait ends the visible list is no
  // longer empty, so the window must stay.
  enqueue_cards(*app, {plain_card("preview-9")});
  clock.advance(100);
  EXPECT_TRUE(shell.window("notify")->visible);
}

TEST_F(CardActionsTest, CloseHintClosesItselfOnlyWhenVisible) {
  NotifyItem hint = plain_card("close-hint", "info");
  mount();
  enqueue_cards(*app, {hint});
  auto_close_thread(*app, "close-hint", std::chrono::seconds(6));
  // Six seconds are 6000 ms on the test's clock, so the card must still be there one millisecond
  // earlier.
  clock.advance(5999);
  EXPECT_EQ(visible_count(), 1u);
  clock.advance(1);
  EXPECT_EQ(visible_count(), 0u);

  // Still waiting when the time comes: it stays until answered.
  st->cards.lock()->ready = false;
  enqueue_cards(*app, {hint});
  auto_close_thread(*app, "close-hint", std::chrono::seconds(6));
  clock.advance(6000);
  EXPECT_EQ(waiting_count(), 1u);
}

}  // namespace
}  // namespace ilvane
