#pragma once
// The application on a fresh database for the scheduler and focus tests, with the
// usage events it tracks kept in order.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_harness.h"
#include "db/database.h"
#include "db/history_store.h"
#include "db/reminder_store.h"
#include "db/settings.h"

namespace ilvane::testing {

class AppFixture : public AppHarness {
 protected:
  explicit AppFixture(const HarnessOptions& options = {}) : AppHarness(options) {
    st->services.track_usage = [this](std::string_view name, std::string_view detail) {
      usage.push_back(std::string(name) + (detail.empty() ? "" : ":" + std::string(detail)));
    };
  }

  // The pop-up page has mounted, so pumped cards become visible.
  void popup_ready() { st->cards.lock()->ready = true; }

  static ReminderInput daily(std::string time, bool ring_in_quiet = false) {
    return testing::daily({std::move(time)}).ringing_in_quiet(ring_in_quiet);
  }
  static ReminderInput once(std::string date, std::vector<std::string> times) {
    return testing::once(std::move(date), std::move(times)).titled("Pay the bill");
  }

  std::optional<int64_t> next_fire_at(int64_t id) {
    auto db = st->db.lock();
    auto r = get_reminder(db->get(), id);
    return r.ok() && *r ? (*r)->nextFireAt : std::nullopt;
  }

  std::vector<NotifyItem> all_cards() {
    auto q = st->cards.lock();
    std::vector<NotifyItem> cards(q->visible.begin(), q->visible.end());
    cards.insert(cards.end(), q->waiting.begin(), q->waiting.end());
    return cards;
  }

  size_t events_named(std::string_view name) { return shell.events_named(name).size(); }

  std::vector<std::string> usage;
};

}  // namespace ilvane::testing
