#pragma once
// An AppState on a real database in a temporary folder, with FakeShell and FakeClock.
// Shared by the scheduler and focus tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/database.h"
#include "db/history_store.h"
#include "db/reminder_store.h"
#include "db/settings.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "state/app_state.h"
#include "test_support.h"

namespace ilvane::testing {

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto db = open_database(dir.file("ilvane.db"));
    ASSERT_TRUE(db.ok()) << db.error();
    st = std::make_unique<AppState>(dir.path(), std::move(*db), default_settings());
    app = std::make_unique<App>(App{*st, shell, clock});
    st->services.track_usage = [this](std::string_view name, std::string_view detail) {
      usage.push_back(std::string(name) + (detail.empty() ? "" : ":" + std::string(detail)));
    };
  }

  // Changes the settings in memory (the scheduler reads only its copies).
  template <class F>
  void edit_settings(F&& change) {
    auto s = st->settings.lock();
    change(*s);
  }

  // The pop-up page has mounted, so pumped cards become visible.
  void popup_ready() { st->cards.lock()->ready = true; }

  int64_t add_reminder(ReminderInput in) {
    auto db = st->db.lock();
    auto id = db_save_reminder(db->get(), in, clock.now_seconds());
    EXPECT_TRUE(id.ok()) << id.error();
    return id.ok() ? *id : 0;
  }

  static ReminderInput daily(std::string time, bool ring_in_quiet = false) {
    ReminderInput in;
    in.title = "Stretch";
    in.recurrenceType = "daily";
    in.scheduledTimes = {std::move(time)};
    in.ringInQuiet = ring_in_quiet;
    return in;
  }
  static ReminderInput once(std::string date, std::vector<std::string> times) {
    ReminderInput in;
    in.title = "Pay the bill";
    in.recurrenceType = "once";
    in.scheduledDate = std::move(date);
    in.scheduledTimes = std::move(times);
    return in;
  }

  void exec(const std::string& sql) {
    auto db = st->db.lock();
    auto done = exec_batch(db->get(), sql);
    ASSERT_TRUE(done.ok()) << done.error();
  }

  std::optional<int64_t> next_fire_at(int64_t id) {
    auto db = st->db.lock();
    auto r = get_reminder(db->get(), id);
    return r.ok() && *r ? (*r)->nextFireAt : std::nullopt;
  }

  std::vector<HistoryEntry> history() {
    auto db = st->db.lock();
    auto rows = history_between(db->get(), INT64_MIN, INT64_MAX);
    EXPECT_TRUE(rows.ok()) << rows.error();
    return rows.ok() ? *rows : std::vector<HistoryEntry>{};
  }

  std::vector<std::string> card_keys(bool visible) {
    auto q = st->cards.lock();
    std::vector<std::string> keys;
    if (visible) {
      for (const auto& c : q->visible) keys.push_back(c.key);
    } else {
      for (const auto& c : q->waiting) keys.push_back(c.key);
    }
    return keys;
  }

  std::vector<NotifyItem> all_cards() {
    auto q = st->cards.lock();
    std::vector<NotifyItem> cards(q->visible.begin(), q->visible.end());
    cards.insert(cards.end(), q->waiting.begin(), q->waiting.end());
    return cards;
  }

  size_t events_named(std::string_view name) { return shell.events_named(name).size(); }

  TempDir dir;
  FakeShell shell;
  FakeClock clock{1'795'172'400.0};  // 2026-11-20 11:00 UTC
  std::unique_ptr<AppState> st;
  std::unique_ptr<App> app;
  std::vector<std::string> usage;
};

}  // namespace ilvane::testing
