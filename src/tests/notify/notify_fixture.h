#pragma once
// A whole application on a real database with the fake shell and clock: the pop-up
// window exists (hidden), and helpers make reminders and history rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/category_store.h"
#include "db/history_store.h"
#include "db/reminder_store.h"
#include "notify/cards.h"
#include "notify/popup.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "state/app_state.h"
#include "test_support.h"

namespace ilvane::testing {

// 2026-06-10 12:00:00 UTC, a Wednesday.
inline constexpr int64_t kNoon = 1781092800;

class NotifyFixture : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedTz tz{"UTC"};
  FakeShell shell;
  FakeClock clock{static_cast<double>(kNoon)};
  std::unique_ptr<AppState> st;
  std::unique_ptr<App> app;

  void SetUp() override {
    auto db = open_database(dir.file("ilvane.db"));
    ASSERT_TRUE(db.ok()) << db.error();
    st = std::make_unique<AppState>(dir.path(), std::move(*db), default_settings());
    app = std::make_unique<App>(App{*st, shell, clock});
    WindowDesc notify;
    notify.label = "notify";
    notify.visible = false;
    ASSERT_TRUE(shell.create_window(notify).ok());
    shell.clear_records();
  }

  int64_t add_reminder(const std::string& title, bool ring_in_quiet = false,
                       std::optional<int64_t> category = std::nullopt) {
    ReminderInput in;
    in.title = title;
    in.recurrenceType = "daily";
    in.scheduledTimes = {"09:00"};
    in.recurrenceDays = {0, 1, 2, 3, 4, 5, 6};
    in.ringInQuiet = ring_in_quiet;
    in.categoryId = category;
    auto db = st->db.lock();
    auto id = db_save_reminder(db->get(), in, kNoon - 86400);
    EXPECT_TRUE(id.ok()) << id.error();
    return id.ok() ? *id : 0;
  }

  Reminder reminder(int64_t id) {
    auto db = st->db.lock();
    auto got = get_reminder(db->get(), id);
    EXPECT_TRUE(got.ok() && *got);
    return got.ok() && *got ? **got : Reminder{};
  }

  // A queued history row and its reminder card.
  NotifyItem queued_card(int64_t reminder_id, int64_t scheduled_at) {
    Reminder r = reminder(reminder_id);
    auto db = st->db.lock();
    auto id = insert_history(db->get(), r, scheduled_at, HistoryStatus::Queued);
    EXPECT_TRUE(id.ok() && *id);
    HistoryEntry row;
    row.id = **id;
    row.reminderId = reminder_id;
    row.title = r.title;
    row.scheduledAt = scheduled_at;
    row.status = "queued";
    auto pending = build_card(db->get(), row, r, 10, clock.now_seconds());
    EXPECT_TRUE(pending.ok());
    return make_reminder_cards({*pending}).front();
  }

  HistoryEntry history_row(int64_t id) {
    auto db = st->db.lock();
    auto got = history_between(db->get(), INT64_MIN, INT64_MAX);
    EXPECT_TRUE(got.ok());
    for (auto& h : *got)
      if (h.id == id) return h;
    ADD_FAILURE() << "no history row " << id;
    return {};
  }

  void mount() {
    st->cards.lock()->ready = true;
    pump_cards(*app);
  }

  size_t visible_count() { return st->cards.lock()->visible.size(); }
  size_t waiting_count() { return st->cards.lock()->waiting.size(); }

  static NotifyItem plain_card(std::string key, std::string kind = "preview") {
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
