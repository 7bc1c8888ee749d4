#pragma once
// The command fixture with helpers for the whole-data commands: a full dump of what a
// failed command must leave alone, cards on the pop-up, and history rows.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "../commands/command_fixture.h"
#include "db/history_store.h"
#include "db/reminder_store.h"
#include "notify/cards.h"
#include "table_dump.h"

namespace ilvane::testing {

class BackupTest : public CommandTest {
 protected:
  // Every table, the settings in memory and both card lists.
  std::string full_dump() {
    std::string out;
    {
      auto db = st->db.lock();
      out = dump_tables(db->get());
    }
    out += write_settings_json(settings_snapshot(*st));
    auto q = st->cards.lock();
    for (const auto& c : q->waiting) out += "\nwaiting " + write_notify_item_json(c);
    for (const auto& c : q->visible) out += "\nvisible " + write_notify_item_json(c);
    return out;
  }

  void exec(const std::string& sql) {
    auto db = st->db.lock();
    auto done = exec_batch(db->get(), sql);
    ASSERT_TRUE(done.ok()) << done.error();
  }

  int64_t scalar(const std::string& sql) {
    auto db = st->db.lock();
    auto q = Stmt::prepare(db->get(), sql);
    EXPECT_TRUE(q.ok()) << q.error();
    if (!q) return -1;
    auto row = q->step();
    return row.ok() && *row ? q->int64(0) : -1;
  }

  std::string text(const std::string& sql) {
    auto db = st->db.lock();
    auto q = Stmt::prepare(db->get(), sql);
    EXPECT_TRUE(q.ok()) << q.error();
    if (!q) return "";
    auto row = q->step();
    return row.ok() && *row && !q->is_null(0) ? q->text(0) : "";
  }

  // A queued history row of the reminder at `due` and its card, put on the pop-up when
  // `visible` (the page has mounted) or left waiting.
  NotifyItem card_for(int64_t reminder_id, int64_t due, bool visible) {
    NotifyItem card;
    {
      auto db = st->db.lock();
      auto r = get_reminder(db->get(), reminder_id);
      EXPECT_TRUE(r.ok() && *r);
      auto id = insert_history(db->get(), **r, due, HistoryStatus::Queued);
      EXPECT_TRUE(id.ok() && *id);
      HistoryEntry row;
      row.id = **id;
      row.reminderId = reminder_id;
      row.title = (*r)->title;
      row.scheduledAt = due;
      row.status = "queued";
      auto pending = build_card(db->get(), row, **r, 10, kNoon);
      EXPECT_TRUE(pending.ok());
      card = make_reminder_cards({*pending}).front();
    }
    st->cards.lock()->ready = visible;
    enqueue_cards(app(), {card});
    return card;
  }

  std::vector<std::string> event_names() {
    std::vector<std::string> out;
    for (const auto& e : shell.events()) out.push_back(e.name);
    return out;
  }
};

}  // namespace ilvane::testing
