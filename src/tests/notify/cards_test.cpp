// Building cards from history rows, the queue's limits and holds, and what the pop-up
// page reads.

#include <gtest/gtest.h>

#include "notify_fixture.h"

namespace ilvane {
namespace {

using testing::kNoon;
using testing::NotifyFixture;

using CardsTest = NotifyFixture;

// Holds the inputs for one card first and what build_card must return after them. The age is
// turned into a scheduled time of kNoon - age, since the card is built as if it were noon.
struct BuildCase {
  const char* name;
  std::optional<std::string> reminder_icon;
  bool with_category;  // category "Eyes", icon "eye", gradient "mint"
  std::optional<int64_t> snooze_duration;
  int64_t default_snooze;
  int64_t age;  // now - scheduledAt
  int64_t snooze_count;
  // expected
  const char* icon;
  const char* gradient;
  std::optional<std::string> category_name;
  int64_t snooze_minutes;
  bool late;
};

TEST_F(CardsTest, BuildCardTakesIconGradientSnoozeAndLateness) {
  {
    auto db = st->db.lock();
    // An empty id asks for a new category, so its id has to be looked up by name afterwards.
    ASSERT_TRUE(db_save_category(db->get(), CategoryInput{std::nullopt, "Eyes", "eye", "mint"}, kNoon).ok());
  }
  int64_t eyes = 0;
  {
    auto db = st->db.lock();
    auto id = category_id_by_name(db->get(), "Eyes");
    ASSERT_TRUE(id.ok()) << id.error();
    eyes = *id;
  }
  // The reminder's icon comes before the category's, and "bell" is the last resort. The gradient
  // comes from the category or is "lilac", so "star" still goes with "mint". The snooze length is
  // the reminder's own or else the default, held to 1 to 240 either way. A card is late from 301 s
  // on, but not after a snooze, even at 5 * 3600 = 18000 s.
  const BuildCase cases[] = {
      {"category icon", std::nullopt, true, std::nullopt, 10, 0, 0, "eye", "mint", "Eyes", 10, false},
      {"no category", std::nullopt, false, std::nullopt, 10, 0, 0, "bell", "lilac", std::nullopt, 10, false},
      {"own icon wins", "star", true, 15, 10, 0, 0, "star", "mint", "Eyes", 15, false},
      {"default 0 -> 1", std::nullopt, false, std::nullopt, 0, 0, 0, "bell", "lilac", std::nullopt, 1, false},
      {"default 300 -> 240", std::nullopt, false, std::nullopt, 300, 0, 0, "bell", "lilac", std::nullopt, 240, false},
      {"own 0 -> 1", std::nullopt, false, 0, 10, 0, 0, "bell", "lilac", std::nullopt, 1, false},
      {"300 s is on time", std::nullopt, false, std::nullopt, 10, 300, 0, "bell", "lilac", std::nullopt, 10, false},
      {"301 s is late", std::nullopt, false, std::nullopt, 10, 301, 0, "bell", "lilac", std::nullopt, 10, true},
      {"back from snooze never late", std::nullopt, false, std::nullopt, 10, 5 * 3600, 2, "bell", "lilac", std::nullopt,
       10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reminder r;
    r.id = 42;
    r.title = "Blink";
    r.description = "Look away";
    r.icon = c.reminder_icon;
    r.snoozeDuration = c.snooze_duration;
    r.ringInQuiet = true;
    // Rows without a category leave categoryId empty, which is how they reach the "bell" and
    // "lilac" defaults.
    if (c.with_category) r.categoryId = eyes;
    HistoryEntry row;
    row.id = 7;
    row.scheduledAt = kNoon - c.age;
    row.snoozeCount = c.snooze_count;
    // The lock lasts for one pass of the loop and is released before the next pass takes it again.
    auto db = st->db.lock();
    auto card = build_card(db->get(), row, r, c.default_snooze, kNoon);
    ASSERT_TRUE(card.ok()) << card.error();
    EXPECT_EQ(card->icon, c.icon);
    EXPECT_EQ(card->gradientId, c.gradient);
    EXPECT_EQ(card->categoryName, c.category_name);
    EXPECT_EQ(card->snoozeMinutes, c.snooze_minutes);
    EXPECT_EQ(card->late, c.late);
    EXPECT_EQ(card->snoozeCount, c.snooze_count);
    EXPECT_EQ(card->historyId, 7);
    EXPECT_EQ(card->reminderId, 42);
    EXPECT_EQ(card->title, "Blink");
    EXPECT_EQ(card->body, "Look away");
    EXPECT_TRUE(card->ringsInQuiet);
  }
}

// A category that is not found and a lookup that fails are different things: the first still gives
// a card with defaults, the second must come back as an error.
TEST_F(CardsTest, BuildCardTreatsMissingCategoryAsNoneAndPassesStoreErrors) {
  Reminder r;
  r.id = 1;
  r.title = "x";
  // No category has this id, but the field is set, so build_card has something to look up in both
  // halves of the test.
  r.categoryId = 999;
  HistoryEntry row;
  row.scheduledAt = kNoon;
  {
    auto db = st->db.lock();
    auto card = build_card(db->get(), row, r, 10, kNoon);
    ASSERT_TRUE(card.ok()) << card.error();
    EXPECT_EQ(card->icon, "bell");
    EXPECT_EQ(card->categoryName, std::nullopt);
    // The same arguments are used again after the table is gone, so the changed result can come
    // only from the failing lookup.
    ASSERT_TRUE(exec_batch(db->get(), "DROP TABLE categories").ok());
    EXPECT_FALSE(build_card(db->get(), row, r, 10, kNoon).ok());
  }
}

// The limit is twelve visible cards. The test follows thirteen through three stages: before the
// page is ready, after it is ready, and after one place is freed.
TEST_F(CardsTest, ThirteenDueGiveTwelveVisibleOneWaitingAndNothingBeforeReady) {
  std::vector<NotifyItem> cards;
  std::vector<int64_t> reminders;
  for (int i = 0; i < 13; ++i) {
    reminders.push_back(add_reminder("R" + std::to_string(i)));
    cards.push_back(queued_card(reminders.back(), kNoon - 60));
  }
  enqueue_cards(*app, cards);

  // The pop-up page has not said it is ready: nothing moves, nothing is marked shown,
  // and the shell is asked for the page at once.
  EXPECT_EQ(visible_count(), 0u);
  EXPECT_EQ(waiting_count(), 13u);
  EXPECT_EQ(history_row(*cards[0].historyId).status, "queued");
  EXPECT_TRUE(shell.events_named("notify://changed").empty());
  // The clock works in milliseconds while kNoon is in seconds. The expected time is the present
  // moment, so the page is wanted without delay.
  EXPECT_EQ(shell.window("notify")->expected_at, kNoon * 1000);

  mount();
  EXPECT_EQ(visible_count(), 12u);
  EXPECT_EQ(waiting_count(), 1u);
  EXPECT_EQ(build_notify_state(*app).waiting, 1u);
  auto first = history_row(*cards[0].historyId);
  EXPECT_EQ(first.status, "shown");
  // The clock has not moved since the start, so the display time is exactly kNoon. The thirteenth
  // row stays queued because a row is marked shown only when its card becomes visible.
  EXPECT_EQ(first.displayedAt, kNoon);
  EXPECT_EQ(history_row(*cards[12].historyId).status, "queued");
  // Twelve cards moved in one pump, yet the page is told once and not once for each card.
  ASSERT_EQ(shell.events_named("notify://changed").size(), 1u);
  EXPECT_EQ(shell.events_named("notify://changed")[0].target, "notify");
  EXPECT_EQ(shell.events_named("kivra://data-changed").size(), 1u);

  // A later pump keeps a first display time.
  clock.advance(5000);
  // Dropping the first reminder's card leaves eleven visible, and the same call pumps the queue,
  // which brings in the thirteenth.
  forget_reminder_cards(*app, reminders[0]);
  EXPECT_EQ(visible_count(), 12u);
  EXPECT_EQ(waiting_count(), 0u);
  auto last = history_row(*cards[12].historyId);
  EXPECT_EQ(last.status, "shown");
  EXPECT_EQ(last.displayedAt, kNoon + 5);
  // Card 1 was visible all along and keeps kNoon, while the card that has just moved in got kNoon
  // + 5.
  EXPECT_EQ(history_row(*cards[1].historyId).displayedAt, kNoon);
}

TEST_F(CardsTest, DuplicateKeysAreDropped) {
  mount();
  // The repeat sits inside a single call, so a key must also be checked against cards added
  // moments before and not only against those from earlier calls.
  enqueue_cards(*app, {plain_card("preview-1"), plain_card("preview-1"), plain_card("close-hint", "info")});
  enqueue_cards(*app, {plain_card("preview-1"), plain_card("close-hint", "info")});  // now visible
  EXPECT_EQ(visible_count(), 2u);
  EXPECT_EQ(waiting_count(), 0u);

  st->cards.lock()->ready = false;  // keep the next ones waiting to test that side
  enqueue_cards(*app, {plain_card("preview-2")});
  enqueue_cards(*app, {plain_card("preview-2")});
  EXPECT_EQ(waiting_count(), 1u);
}

// The first three flags set up the settings and the reminder, and the last one says whether its
// card may become visible.
struct HoldCase {
  const char* name;
  bool quiet_now;
  bool paused;
  bool rings_in_quiet;
  bool reminder_shown;
};

TEST_F(CardsTest, QuietHoursAndPausesHoldOnlyReminderCards) {
  // A pause is stronger than quiet hours: ringing in quiet gets a card through quiet hours but not
  // through a pause.
  const HoldCase cases[] = {
      {"no hold", false, false, false, true},
      {"quiet holds a plain card", true, false, false, false},
      {"quiet lets a ring-in-quiet card through", true, false, true, true},
      {"a pause holds even a ring-in-quiet card", false, true, true, false},
      {"a pause holds a plain card", false, true, false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto s = st->settings.lock();
      s->quietEnabled = c.quiet_now;
      // The zone is UTC and the clock stands at noon, so 11:00 to 13:00 surrounds the present.
      // Only quietEnabled decides whether it counts.
      s->quietStart = "11:00";
      s->quietEnd = "13:00";
      s->pausedUntil = c.paused ? std::optional<int64_t>(clock.now_seconds() + 600) : std::nullopt;
    }
    {
      auto q = st->cards.lock();
      // Cards held in an earlier case would otherwise stay queued and spoil the sizes checked at
      // the end of this one.
      q->waiting.clear();
      q->visible.clear();
    }
    mount();
    const int64_t rid = add_reminder("Q" + std::to_string(n++), c.rings_in_quiet);
    NotifyItem card = queued_card(rid, kNoon);
    enqueue_cards(*app, {card, plain_card("preview-" + std::to_string(n))});
    // The preview card queued after the reminder card is never held back.
    auto q = st->cards.lock();
    // This stops the test before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(q->visible.empty());
    EXPECT_EQ(q->visible.back().kind, "preview");
    // The preview card is visible in every case, so a size of 2 means that the reminder card came
    // through, and 1 means that it was held.
    const bool shown = q->visible.size() == 2;
    EXPECT_EQ(shown, c.reminder_shown);
    EXPECT_EQ(q->waiting.size(), c.reminder_shown ? 0u : 1u);
  }
}

TEST_F(CardsTest, HeldCardIsReleasedWhenQuietHoursEnd) {
  {
    auto s = st->settings.lock();
    s->quietEnabled = true;
    s->quietStart = "11:00";
    s->quietEnd = "12:30";
  }
  mount();
  NotifyItem card = queued_card(add_reminder("Later"), kNoon);
  enqueue_cards(*app, {card});
  EXPECT_EQ(waiting_count(), 1u);
  // Thirty minutes bring the clock to 12:30 exactly, so the card's release also shows that the end
  // time itself no longer belongs to the quiet hours.
  clock.advance(30 * 60 * 1000);
  // A held card stays in waiting and is not lost. Pumping checks the hold again and moves it once
  // nothing holds it.
  pump_cards(*app);
  EXPECT_EQ(visible_count(), 1u);
  EXPECT_EQ(history_row(*card.historyId).status, "shown");
}

TEST_F(CardsTest, ForgetRemovesWaitingAndVisibleCardsAndHidesAnEmptyPopup) {
  const int64_t a = add_reminder("A");
  const int64_t b = add_reminder("B");
  NotifyItem a1 = queued_card(a, kNoon - 120);
  NotifyItem b1 = queued_card(b, kNoon - 60);
  NotifyItem a2 = queued_card(a, kNoon);
  mount();
  // The window is shown by hand, so the hiding can be tested without waiting for the pop-up's own
  // delay.
  ASSERT_TRUE(shell.show_window("notify").ok());

  forget_reminder_cards(*app, a);  // nothing queued yet: nothing happens
  EXPECT_TRUE(shell.events_named("notify://changed").empty());

  enqueue_cards(*app, {a1, b1});
  // With the flag off, the second card of A stays waiting while the first is visible, so one call
  // has to clear both lists.
  st->cards.lock()->ready = false;
  enqueue_cards(*app, {a2});
  shell.clear_records();
  forget_reminder_cards(*app, a);
  {
    auto q = st->cards.lock();
    ASSERT_EQ(q->visible.size(), 1u);
    EXPECT_EQ(q->visible[0].key, b1.key);
    EXPECT_TRUE(q->waiting.empty());
  }
  // The card of B is still visible, so the window must not be hidden yet.
  EXPECT_TRUE(shell.window("notify")->visible);
  EXPECT_EQ(shell.events_named("notify://changed").size(), 1u);

  // The window is hidden with no clock advance, unlike after the last answer, where it stays for
  // another 200 ms.
  forget_reminder_cards(*app, b);
  EXPECT_EQ(visible_count(), 0u);
  EXPECT_FALSE(shell.window("notify")->visible);
}

TEST_F(CardsTest, NotifyStateJsonHasItsKeysInOrderAndRefreshesNextAt) {
  const int64_t rid = add_reminder("Water");
  NotifyItem card = queued_card(rid, kNoon);
  const int64_t next = kNoon + 3600;
  {
    auto db = st->db.lock();
    // The fire time is stored after the card was made, so the nextAt expected in the JSON must
    // come from the store when the state is built.
    ASSERT_TRUE(set_fire_times(db->get(), rid, kNoon, next).ok());
  }
  {
    auto s = st->settings.lock();
    s->theme = "dark";
    // A whole number has to keep its decimal part in the JSON, as 1.0 and not 1.
    s->soundVolume = 1.0;
    // Neither value appears in the expected JSON, which has the eight choices from 5 to 120
    // instead.
    s->snoozeOptions = {3, 7};
    s->notificationPosition = "bottom-left";
  }
  // With no visible cards, items is an empty list and item is null, but both keys are still
  // written.
  EXPECT_EQ(write_notify_state_json(build_notify_state(*app)),
            R"({"items":[],"item":null,"waiting":0,"theme":"dark","soundEnabled":true,"soundVolume":1.0,)"
            R"("snoozeOptions":[5,10,15,20,30,45,60,120],"gentleSnooze":true,"position":"bottom-left"})");

  NotifyItem info = plain_card("close-hint", "info");
  info.primary = CardButton{"Got it", "done"};
  info.canSnooze = false;
  info.canDismiss = false;
  info.scheduledAt = kNoon;
  mount();
  enqueue_cards(*app, {card, info});
  const std::string h = std::to_string(*card.historyId);
  // The texts are compared whole, so the order of the keys matters as well as their values. nextAt
  // comes last and is there because the reminder has a stored fire time.
  const std::string reminder_json =
      R"({"key":"h)" + h + R"(","kind":"reminder","historyId":)" + h + R"(,"reminderId":)" + std::to_string(rid) +
      R"(,"title":"Water","body":"","icon":"bell","categoryName":null,"gradientId":"lilac","scheduledAt":)" +
      std::to_string(kNoon) +
      R"(,"snoozeMinutes":10,"snoozeCount":0,"late":false,"primary":{"label":"Done","action":"done"},)"
      R"("canSnooze":true,"canDismiss":true,"nextAt":)" +
      std::to_string(next) + "}";
  // Missing ids and a missing category are written as null, but a missing nextAt is left out
  // altogether.
  const std::string info_json =
      R"({"key":"close-hint","kind":"info","historyId":null,"reminderId":null,"title":"t","body":"",)"
      R"("icon":"bell","categoryName":null,"gradientId":"lilac","scheduledAt":)" +
      std::to_string(kNoon) +
      R"(,"snoozeMinutes":0,"snoozeCount":0,"late":false,"primary":{"label":"Got it","action":"done"},)"
      R"("canSnooze":false,"canDismiss":false})";
  const std::string json = write_notify_state_json(build_notify_state(*app));
  // The item field repeats the last visible card, here the info card, and not the first one in the
  // list.
  EXPECT_EQ(json, R"({"items":[)" + reminder_json + "," + info_json + R"(],"item":)" + info_json +
                      R"(,"waiting":0,"theme":"dark","soundEnabled":true,"soundVolume":1.0,)"
                      R"("snoozeOptions":[5,10,15,20,30,45,60,120],"gentleSnooze":true,"position":"bottom-left"})");

  // A reminder that is gone leaves its card without nextAt.
  {
    auto db = st->db.lock();
    ASSERT_TRUE(exec_batch(db->get(), "DELETE FROM reminders").ok());
  }
  NotifyState state = build_notify_state(*app);
  EXPECT_EQ(state.items[0].nextAt, std::nullopt);
}

}  // namespace
}  // namespace ilvane
