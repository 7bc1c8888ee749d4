/*
 * Turns an answer to a visible card into its effects. The card is first taken out of the shared
 * queue, then its history row is updated, then "off" or "focus:" does its extra work, and at the
 * end the pop-up, the pages and the queue are brought up to date. The card and database locks are
 * each held in a short scope and not together.
 */
#include "card_actions/card_actions.h"

#include <algorithm>

#include "db/delivery_store.h"
#include "db/reminder_store.h"
#include "focus/focus.h"
#include "notify/cards.h"
#include "notify/popup.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "state/app_state.h"

namespace ilvane {

namespace {

// A card answers its row only while the row is still the card's (see CardRow).
Result<bool> answer_row(sqlite3* db, const NotifyItem& card, std::string_view action, int64_t minutes, int64_t now) {
  const CardRow row{*card.historyId, card.reminderId, card.scheduledAt};
  if (action == "snooze") return snooze_card_row(db, row, now + minutes * 60, now);
  // Actions other than "snooze" and "done", including "off" and "focus:", store Dismissed.
  return close_card_row(db, row, action == "done" ? HistoryStatus::Done : HistoryStatus::Dismissed, now);
}

std::string_view usage_event_for(std::string_view action) {
  if (action == "done") return "card_done";
  if (action == "snooze") return "card_snoozed";
  return "card_dismissed";
}

}  // namespace

Status apply_card_action(const App& app, std::string_view key, std::string_view action,
                         std::optional<int64_t> minutes) {
  std::optional<NotifyItem> card;
  bool emptied = false;
  {
    // Finding and removing the card under one lock lets just one of two answers with the same key
    // proceed.
    auto q = app.st.cards.lock();
    auto it = std::find_if(q->visible.begin(), q->visible.end(), [&](const NotifyItem& c) { return c.key == key; });
    if (it == q->visible.end()) return {};
    card = std::move(*it);
    q->visible.erase(it);
    emptied = q->visible.empty();
  }

  const int64_t now = app.clock.now_seconds();
  // Stays true for a card without a history row, so "off" still works for it.
  bool row_was_card_s = true;
  if (card->historyId) {
    // An answer of 500 minutes becomes 240 and 0 becomes 1; the card's own length is clamped too.
    const int64_t m = std::clamp<int64_t>(minutes.value_or(card->snoozeMinutes), 1, 240);
    Result<bool> answered = [&] {
      auto db = app.st.db.lock();
      return answer_row(db->get(), *card, action, m, now);
    }();
    if (!answered) return std::move(answered).take_error();
    row_was_card_s = *answered;
    if (row_was_card_s) track_usage(app.st, usage_event_for(action));
  }

  if (action == "off" && card->reminderId) {
    // A stale card (its row now belongs to another occurrence) must not switch off
    // whatever reminder reuses its id.
    if (row_was_card_s) {
      {
        auto db = app.st.db.lock();
        if (auto r = db_set_reminder_enabled(db->get(), *card->reminderId, false, now); !r) return r;
      }
      auto q = app.st.cards.lock();
      // Both sides are optionals, but card->reminderId is set here, so cards without a reminder do
      // not match.
      auto of_reminder = [&](const NotifyItem& c) { return c.reminderId == card->reminderId; };
      q->waiting.erase(std::remove_if(q->waiting.begin(), q->waiting.end(), of_reminder), q->waiting.end());
      q->visible.erase(std::remove_if(q->visible.begin(), q->visible.end(), of_reminder), q->visible.end());
      emptied = q->visible.empty();
    }
  } else if (action.starts_with("focus:")) {
    // Drops the six characters of "focus:" and passes on the rest.
    start_focus_phase(app, action.substr(6), std::nullopt);
  }

  if (emptied) notify_hide_thread(app);
  emit_notify_changed(app);
  announce_data_change(app);
  pump_cards(app);
  return {};
}

void auto_close_thread(const App& app, std::string key, std::chrono::milliseconds delay) {
  // The callback outlives this call, so it holds its own copies of app and key.
  app.clock.run_after(delay, [app, key = std::move(key)] {
    log_if_failed("card action", apply_card_action(app, key, "done", std::nullopt));
  });
}

}  // namespace ilvane
