/*
 * Turns history rows into pop-up cards, moves them through the shared queue in app.st.cards, and
 * writes the visible ones as JSON for the page. Cards join the waiting list in enqueue_cards, and
 * pump_cards promotes them to the visible list in queue order, passing over reminders that are
 * held back. The queue lock and the database lock are taken here in separate scopes, one after the
 * other, and both are released before the shell is called or an event is sent. Held cards are not
 * retried on a timer here, so they stay waiting until something calls pump_cards again.
 */
#include "notify/cards.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "db/category_store.h"
#include "db/delivery_store.h"
#include "db/reminder_store.h"
#include "engine/quiet_hold.h"
#include "notify/popup.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "state/app_state.h"
#include "util/json_write.h"

namespace ilvane {

namespace {

// The comparison is strict: 300 seconds past the scheduled time is still on time, 301 is late.
constexpr int64_t kLateAfterSeconds = 300;

// Zero and negative lengths become 1 minute, and 600 becomes 240.
int64_t clamp_snooze(int64_t minutes) { return std::clamp<int64_t>(minutes, 1, 240); }

}  // namespace

std::string card_gradient(const Reminder& r, const std::optional<Category>& category) {
  if (r.gradientId) return *r.gradientId;
  if (category) return category->gradientId;
  return "lilac";
}

Result<PendingCard> build_card(sqlite3* db, const HistoryEntry& row, const Reminder& r, int64_t default_snooze,
                               int64_t now) {
  std::optional<Category> category;
  if (r.categoryId) {
    auto got = get_category(db, *r.categoryId);
    if (!got) return std::move(got).take_error();
    category = std::move(*got);  // a category that is gone counts as none
  }
  return card_of(row, r, category, default_snooze, now);
}

// Reads no store and cannot fail, so build_card does the category lookup first and leaves the rest
// to this.
PendingCard card_of(const HistoryEntry& row, const Reminder& r, const std::optional<Category>& category,
                    int64_t default_snooze, int64_t now) {
  PendingCard card;
  card.historyId = row.id;
  card.reminderId = r.id;
  card.title = r.title;
  card.body = r.description;
  // The test is for presence, not content: an icon that is set but empty still wins over the
  // category's icon and the bell.
  card.icon = r.icon ? *r.icon : category ? category->icon : std::string("bell");
  if (category) card.categoryName = category->name;
  card.gradientId = card_gradient(r, category);
  card.scheduledAt = row.scheduledAt;
  // The clamp covers the reminder's own length and the default alike, so a default of 600 also
  // ends up as 240.
  card.snoozeMinutes = clamp_snooze(r.snoozeDuration.value_or(default_snooze));
  card.snoozeCount = row.snoozeCount;
  // A card back from a snooze is never late, however old its occurrence is. An
  // imported row with an extreme instant must not overflow the difference.
  int64_t age = 0;
  // When the subtraction overflows, age holds a wrapped number that says nothing, so the two
  // instants are compared directly instead. Normally now = 1000 with scheduledAt = 699 gives age
  // 301 and counts as older, while 700 gives 300 and does not.
  const bool older =
      __builtin_sub_overflow(now, row.scheduledAt, &age) ? now > row.scheduledAt : age > kLateAfterSeconds;
  card.late = older && row.snoozeCount == 0;
  card.ringsInQuiet = r.ringInQuiet;
  return card;
}

std::vector<NotifyItem> make_reminder_cards(const std::vector<PendingCard>& pending) {
  std::vector<NotifyItem> items;
  items.reserve(pending.size());
  for (const auto& p : pending) {
    NotifyItem item;
    // Row 42 becomes "h42". The key depends on the history row alone, so building the same row
    // twice gives equal keys and enqueue_cards drops the second card.
    item.key = "h" + std::to_string(p.historyId);
    item.kind = "reminder";
    item.historyId = p.historyId;
    item.reminderId = p.reminderId;
    item.title = p.title;
    item.body = p.body;
    item.icon = p.icon;
    item.categoryName = p.categoryName;
    item.gradientId = p.gradientId;
    item.scheduledAt = p.scheduledAt;
    item.snoozeMinutes = p.snoozeMinutes;
    item.snoozeCount = p.snoozeCount;
    item.late = p.late;
    item.primary = CardButton{"Done", "done"};
    item.canSnooze = true;
    item.canDismiss = true;
    item.ringsInQuiet = p.ringsInQuiet;
    items.push_back(std::move(item));
  }
  return items;
}

void enqueue_cards(const App& app, std::vector<NotifyItem> cards) {
  if (cards.empty()) return;
  {
    auto q = app.st.cards.lock();
    // Keys of both lists go in first, then each accepted card adds its own, so repeats inside the
    // batch are dropped too. With h1 waiting, a batch of h1, h2, h2 adds a single h2.
    std::unordered_set<std::string> keys;
    for (const auto& c : q->visible) keys.insert(c.key);
    for (const auto& c : q->waiting) keys.insert(c.key);
    for (auto& c : cards) {
      if (!keys.insert(c.key).second) continue;  // already waiting or visible
      q->waiting.push_back(std::move(c));
    }
  }
  // Called after the scope above has released the queue lock, because pump_cards takes that lock
  // itself.
  pump_cards(app);
}

void pump_cards(const App& app) {
  const Settings s = settings_snapshot(app.st);
  const int64_t now_ms = app.clock.wall_millis();
  const Instant now = Instant::from_millis(now_ms);
  const bool held = quiet_or_paused(s, now).held;
  // Kept apart from held because a card that rings in quiet hours ignores those hours but still
  // waits for a pause. A pause whose end equals now is already over.
  const bool paused = s.pausedUntil && *s.pausedUntil > now.seconds;

  std::vector<NotifyItem> shown;
  bool unready_waiting = false;
  {
    auto q = app.st.cards.lock();
    // Cards wait until the pop-up page can draw them; the page is asked for now.
    unready_waiting = !q->ready && !q->waiting.empty();
  }
  if (unready_waiting) app.shell.expect_window(kNotifyWindow, now_ms);
  {
    auto q = app.st.cards.lock();
    // Readiness is read again because the lock was released for the shell call and the page may
    // have changed state in between.
    if (!q->ready) return;
    size_t i = 0;
    while (q->visible.size() < kMaxVisibleCards && i < q->waiting.size()) {
      const NotifyItem& c = q->waiting[i];
      // Only cards of kind "reminder" can be held; others, such as previews, go up even during a
      // pause.
      const bool hold_back = c.kind == "reminder" && (c.ringsInQuiet ? paused : held);
      if (hold_back) {
        ++i;
        continue;
      }
      q->visible.push_back(std::move(q->waiting[i]));
      // The index stays put after an erase, since the next card has slid into this slot. With
      // waiting = held, A, B, the scan passes the held card, takes A at index 1, then finds B at
      // index 1. The reference c must not be used after this point.
      q->waiting.erase(q->waiting.begin() + static_cast<std::ptrdiff_t>(i));
      shown.push_back(q->visible.back());
    }
  }
  if (shown.empty()) return;

  {
    // The cards are already visible by now, and a failed write does not take them back. Cards
    // without a history row have nothing to mark.
    auto db = app.st.db.lock();
    for (const auto& c : shown) {
      if (!c.historyId) continue;
      // A row that cannot be marked stays as it was.
      log_if_failed("card shown", mark_history_shown(db->get(), *c.historyId, now.seconds));
    }
  }

  app.shell.expect_window(kNotifyWindow, now_ms);
  emit_notify_changed(app);
  emit_data_changed(app);
  notify_show_thread(app);
}

void forget_reminder_cards(const App& app, int64_t reminder_id) {
  bool removed_visible = false;
  bool now_empty = false;
  {
    auto q = app.st.cards.lock();
    // A card with no reminderId never compares equal to an id, so previews stay.
    auto of_reminder = [&](const NotifyItem& c) { return c.reminderId == reminder_id; };
    q->waiting.erase(std::remove_if(q->waiting.begin(), q->waiting.end(), of_reminder), q->waiting.end());
    const size_t before = q->visible.size();
    q->visible.erase(std::remove_if(q->visible.begin(), q->visible.end(), of_reminder), q->visible.end());
    removed_visible = q->visible.size() != before;
    now_empty = q->visible.empty();
  }
  // If only waiting cards went, no visible slot was freed, so there is nothing to pump.
  if (!removed_visible) return;
  // Hidden before the pump: if a waiting card then moves up, pump_cards starts the delayed show
  // and the window comes back.
  if (now_empty) hide_notify_window(app);
  emit_notify_changed(app);
  pump_cards(app);
}

NotifyState build_notify_state(const App& app) {
  const Settings s = settings_snapshot(app.st);
  NotifyState state;
  {
    auto q = app.st.cards.lock();
    // Copied so that the database reads below run without the queue lock.
    state.items = q->visible;
    state.waiting = q->waiting.size();
  }
  {
    auto db = app.st.db.lock();
    for (auto& c : state.items) {
      if (!c.reminderId) continue;
      auto got = get_reminder(db->get(), *c.reminderId);
      // A failed read and a deleted reminder both leave nextAt unset, and write_item then omits
      // the field.
      c.nextAt = (got && *got) ? (*got)->nextFireAt : std::nullopt;
    }
  }
  // pump_cards appends, so the last visible card is the newest. It is cloned after the loop so
  // that it carries nextAt as well.
  if (!state.items.empty()) state.item = clone_card(state.items.back());
  state.theme = s.theme;
  state.soundEnabled = s.soundEnabled;
  state.soundVolume = s.soundVolume;
  state.gentleSnooze = s.gentleSnooze;
  state.position = s.notificationPosition;
  return state;
}

namespace {

void write_item(json::Writer& w, const NotifyItem& c) {
  w.begin_object()
      .field("key", c.key)
      .field("kind", c.kind)
      .field("historyId", c.historyId)
      .field("reminderId", c.reminderId)
      .field("title", c.title)
      .field("body", c.body)
      .field("icon", c.icon)
      .field("categoryName", c.categoryName)
      .field("gradientId", c.gradientId)
      .field("scheduledAt", c.scheduledAt)
      .field("snoozeMinutes", c.snoozeMinutes)
      .field("snoozeCount", c.snoozeCount)
      .field("late", c.late);
  // The primary key is written even without a button, as null, whereas nextAt is left out when
  // unset.
  w.key("primary");
  if (c.primary) {
    w.begin_object().field("label", c.primary->label).field("action", c.primary->action).end_object();
  } else {
    w.null();
  }
  w.field("canSnooze", c.canSnooze).field("canDismiss", c.canDismiss);
  if (c.nextAt) w.field("nextAt", *c.nextAt);
  w.end_object();
}

}  // namespace

std::string write_notify_item_json(const NotifyItem& item) {
  json::Writer w;
  write_item(w, item);
  return w.take();
}

std::string write_notify_state_json(const NotifyState& state) {
  json::Writer w;
  w.begin_object().key("items").begin_array();
  for (const auto& c : state.items) write_item(w, c);
  w.end_array().key("item");
  if (state.item)
    write_item(w, *state.item);
  else
    w.null();
  w.field("waiting", static_cast<int64_t>(state.waiting))
      .field("theme", state.theme)
      .field("soundEnabled", state.soundEnabled)
      .key("soundVolume")
      .real(state.soundVolume)
      .key("snoozeOptions")
      .begin_array();
  for (int64_t m : kPopupSnoozeOptions) w.value(m);
  w.end_array().field("gentleSnooze", state.gentleSnooze).field("position", state.position).end_object();
  return w.take();
}

}  // namespace ilvane
