#pragma once
// Everything the pop-up shows is a card. Cards enter one queue, wait there until the
// pop-up page is ready (and, for reminder cards, until quiet hours or a pause end),
// and at most 12 are visible at once.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "db/records.h"
#include "db/settings.h"
#include "state/card_queue.h"
#include "util/result.h"

struct sqlite3;

namespace ilvane {

struct AppState;
struct App;

inline constexpr size_t kMaxVisibleCards = 12;

// One history row ready to become a reminder card.
struct PendingCard {
  int64_t historyId = 0;
  int64_t reminderId = 0;
  std::string title;
  std::string body;
  std::string icon;
  std::optional<std::string> categoryName;
  std::string gradientId;
  int64_t scheduledAt = 0;
  int64_t snoozeMinutes = 0;
  int64_t snoozeCount = 0;
  bool late = false;
  bool ringsInQuiet = false;

  bool operator==(const PendingCard&) const = default;
};

// What the pop-up page reads.
struct NotifyState {
  std::vector<NotifyItem> items;
  std::optional<NotifyItem> item;
  uint64_t waiting = 0;
  std::string theme;
  bool soundEnabled = false;
  double soundVolume = 0;
  bool gentleSnooze = false;
  std::string position;
};

// The pop-up's snooze lengths, whatever the person's own snooze options are.
inline constexpr int64_t kPopupSnoozeOptions[] = {5, 10, 15, 20, 30, 45, 60, 120};

inline NotifyItem clone_card(const NotifyItem& item) { return item; }

// The reminder's gradient, else its category's, else "lilac".
std::string card_gradient(const Reminder& r, const std::optional<Category>& category);

// The caller holds the database lock. A store error reading the category is returned.
Result<PendingCard> build_card(sqlite3* db, const HistoryEntry& row, const Reminder& r, int64_t default_snooze,
                               int64_t now);
// The same card from the reminder's category as read by the caller (none when the
// reminder has none or it is gone), for a pass that builds many cards.
PendingCard card_of(const HistoryEntry& row, const Reminder& r, const std::optional<Category>& category,
                    int64_t default_snooze, int64_t now);

std::vector<NotifyItem> make_reminder_cards(const std::vector<PendingCard>& pending);

// Appends the cards whose key is not already waiting or visible, then pumps.
void enqueue_cards(const App& app, std::vector<NotifyItem> cards);
// Moves waiting cards onto the pop-up once the page is ready, holding reminder cards
// back during quiet hours and pauses.
void pump_cards(const App& app);
// Drops every waiting and visible card of that reminder.
void forget_reminder_cards(const App& app, int64_t reminder_id);

NotifyState build_notify_state(const App& app);

std::string write_notify_item_json(const NotifyItem& item);
std::string write_notify_state_json(const NotifyState& state);

}  // namespace ilvane
