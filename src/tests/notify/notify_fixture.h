/*
 * Starts each notification test at noon on a Wednesday in UTC with the pop-up window made but
 * hidden. A test makes reminders, queues cards for them and calls mount() to let the cards become
 * visible. Until then they stay waiting, whichever of the two comes first. The helpers then read
 * the queue and the history rows back.
 */
#pragma once
// The application in UTC with the pop-up window made (hidden), and helpers that make
// reminders and read history rows.

#include <string>

#include "app_harness.h"
#include "db/category_store.h"
#include "db/history_store.h"
#include "db/reminder_store.h"
#include "notify/cards.h"
#include "notify/popup.h"

namespace ilvane::testing {

inline constexpr int64_t kNoon = kWednesdayNoonUtc;

class NotifyFixture : public AppHarness {
 protected:
  NotifyFixture() : AppHarness({.zone = "UTC", .now = kNoon, .windows = {hidden_window("notify")}}) {}

  // A daily reminder made the day before.
  int64_t add_reminder(const std::string& title, bool ring_in_quiet = false,
                       std::optional<int64_t> category = std::nullopt) {
    return AppHarness::add_reminder(daily({"09:00"})
                                        .titled(title)
                                        .on_days({0, 1, 2, 3, 4, 5, 6})
                                        .ringing_in_quiet(ring_in_quiet)
                                        .in_category(category),
                                    kNoon - 86400);
  }

  HistoryEntry history_row(int64_t id) {
    for (auto& h : history())
      if (h.id == id) return h;
    // The failure is not fatal: the test goes on with an empty entry, so later checks on it may
    // fail too.
    ADD_FAILURE() << "no history row " << id;
    return {};
  }

  void mount() {
    // The lock ends with this statement, before pump_cards needs the queue.
    st->cards.lock()->ready = true;
    pump_cards(*app);
  }

  size_t visible_count() { return st->cards.lock()->visible.size(); }
  size_t waiting_count() { return st->cards.lock()->waiting.size(); }

  static NotifyItem plain_card(std::string key, std::string kind = "preview") {
    // historyId and reminderId stay unset, so answering such a card writes no row.
    NotifyItem c;
    c.key = std::move(key);
    c.kind = std::move(kind);
    c.title = "t";
    c.icon = "bell";
    c.gradientId = "lilac";
    c.primary = CardButton{"Done", "done"};
    c.canSnooze = true;
    c.canDismiss = true;
    return c;
  }
};

}  // namespace ilvane::testing
