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
#include "test_sql.h"

namespace ilvane::testing {

class BackupTest : public CommandTest {
 protected:
  std::string tables() {
    auto db = st->db.lock();
    return dump_tables(db->get());
  }

  // Every table, the settings in memory and both card lists.
  std::string full_dump() {
    std::string out = tables();
    out += write_settings_json(settings_snapshot(*st));
    auto q = st->cards.lock();
    for (const auto& c : q->waiting) out += "\nwaiting " + write_notify_item_json(c);
    for (const auto& c : q->visible) out += "\nvisible " + write_notify_item_json(c);
    return out;
  }

  int64_t scalar(const std::string& sql) {
    auto db = st->db.lock();
    return testing::query_int64(db->get(), sql).value_or(-1);
  }

  std::string text(const std::string& sql) {
    auto db = st->db.lock();
    return testing::query_text(db->get(), sql).value_or("");
  }

  // A queued history row of the reminder at `due` and its card, put on the pop-up when
  // `visible` (the page has mounted) or left waiting.
  NotifyItem card_for(int64_t reminder_id, int64_t due, bool visible) {
    NotifyItem card = queued_card(reminder_id, due, kNoon);
    st->cards.lock()->ready = visible;
    enqueue_cards(app(), {card});
    return card;
  }
};

}  // namespace ilvane::testing
