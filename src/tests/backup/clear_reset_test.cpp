// clear_history and reset_all through the dispatcher: what stays, what goes, the cards
// already on screen, usage counts and focus sessions, and a reset that fails part-way.

#include <filesystem>

#include "backup_fixture.h"
#include "usage/usage.h"

namespace ilvane::testing {
namespace {

// Both helpers go through the dispatcher, so a reminder and a press on a card take the same path
// here as when the page sends them.
class ClearReset : public BackupTest {
 protected:
  // Checks with EXPECT because ASSERT needs a void function; a failed save is recorded and gives
  // 0.
  int64_t enabled_reminder() {
    auto a =
        call("save_reminder", R"({"input":{"title":"Stretch","recurrenceType":"daily","scheduledTimes":["11:00"]}})");
    EXPECT_TRUE(a.ok) << a.value;
    return a.ok ? nlohmann::json::parse(a.value).at("id").get<int64_t>() : 0;
  }
  FakeShell::Answer done(const NotifyItem& card) {
    return call("notify_action", nlohmann::json{{"key", card.key}, {"action", "done"}}.dump());
  }
};

TEST_F(ClearReset, ClearingKeepsTheRowOfACardOnScreenAndDoneStillRecordsIt) {
  const int64_t id = enabled_reminder();
  const NotifyItem card = card_for(id, kNoon - 3600, true);
  // The two things clearing must remove: a finished row with no card, and a focus session.
  exec(
      "INSERT INTO reminder_history (reminder_id, title, scheduled_at, status) VALUES (1, 'old', 100, 'done');"
      "INSERT INTO focus_sessions (kind, started_at, ended_at, planned_minutes, completed) VALUES ('focus',1,2,25,1);");
  // The card went out while the pop-up was ready, so its row has moved on from queued. This is the
  // row that has to survive.
  ASSERT_EQ(text("SELECT status FROM reminder_history WHERE id = " + std::to_string(*card.historyId)), "shown");

  shell.clear_records();
  auto a = call("clear_history");
  ASSERT_TRUE(a.ok) << a.value;
  EXPECT_EQ(a.value, "null");
  // Two rows went in and one stays. The press below shows which: it finds the row by the card's
  // history id and turns it to done.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminder_history"), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM focus_sessions"), 0);
  EXPECT_EQ(event_names(), (std::vector<std::string>{"kivra://data-changed"}));

  ASSERT_TRUE(done(card).ok);
  EXPECT_EQ(text("SELECT status FROM reminder_history WHERE id = " + std::to_string(*card.historyId)), "done");

  // Nothing left to clear: still announced.
  exec("DELETE FROM reminder_history");
  shell.clear_records();
  ASSERT_TRUE(call("clear_history").ok);
  EXPECT_EQ(event_names(), (std::vector<std::string>{"kivra://data-changed"}));
}

TEST_F(ClearReset, ResetGivesAFreshInstallationAndKeepsTheCardsOnScreenHarmless) {
  const int64_t id = enabled_reminder();
  const NotifyItem on_screen = card_for(id, kNoon - 3600, true);
  st->cards.lock()->ready = false;
  // One card is now visible and one waiting, since the reset treats the two lists differently.
  card_for(id, kNoon - 1800, false);
  // Settings are moved off their defaults first, otherwise the comparison with a fresh Settings
  // would prove little.
  ASSERT_TRUE(call("update_settings", R"({"settings":{"theme":"dark","launchAtStartup":true,"onboarded":true}})").ok);
  shell.clear_records();

  auto a = call("reset_all");
  ASSERT_TRUE(a.ok) << a.value;
  Settings expected;
  expected.onboarded = false;
  EXPECT_EQ(nlohmann::json::parse(a.value), nlohmann::json::parse(write_settings_json(expected)));
  EXPECT_EQ(settings_snapshot(*st), expected);
  EXPECT_EQ(nlohmann::json::parse(call("list_categories").value).size(), 7u);
  // The reminder saved above would make nine.
  EXPECT_EQ(nlohmann::json::parse(call("list_reminders").value).size(), 8u);
  EXPECT_EQ(event_names(), (std::vector<std::string>{"kivra://settings-changed", "kivra://data-changed"}));
  // Launch at login follows the setting back to off.
  EXPECT_FALSE(shell.autostart_args());
  {
    auto q = st->cards.lock();
    EXPECT_TRUE(q->waiting.empty());
    ASSERT_EQ(q->visible.size(), 1u);
  }

  // The old card's history id now belongs to a row of another reminder and moment.
  ASSERT_TRUE(call("set_reminder_enabled", R"({"id":1,"enabled":true})").ok);
  // The id is forced to the card's own, but the reminder is 1 and the moment is kNoon - 60, not
  // kNoon - 3600. A press matched on the history id alone would mark this row done.
  exec("INSERT INTO reminder_history (id, reminder_id, title, scheduled_at, status) VALUES (" +
       std::to_string(*on_screen.historyId) + ", 1, 'Water', " + std::to_string(kNoon - 60) + ", 'shown')");
  const std::string before = tables();
  // The press is accepted, yet no table may differ afterwards.
  ASSERT_TRUE(done(on_screen).ok);
  EXPECT_EQ(tables(), before);
  EXPECT_EQ(text("SELECT status FROM reminder_history"), "shown");
}

TEST_F(ClearReset, ResetEndsUsageCountsAndLeavesAFocusSessionRunning) {
  usage::Service svc;
  svc.endpoint = usage::Endpoint{"https://127.0.0.1:9"};
  int posts = 0;
  // The poster only counts, so no post made through it leaves the process.
  svc.poster = [&](std::string, std::string) { ++posts; };
  // The lambda holds svc by reference, so svc must live through every command that runs the tick.
  st->services.usage_tick = [&] { usage::usage_tick(app(), svc); };
  ASSERT_TRUE(call("update_settings", R"({"settings":{"usageChoice":"on"}})").ok);
  const auto state_file = dir.path() / "usage.json";
  // Without this check, the file's absence after the reset would pass even if it had never been
  // written.
  ASSERT_TRUE(std::filesystem::exists(state_file));
  ASSERT_TRUE(call("focus_start", R"({"phase":"focus"})").ok);

  ASSERT_TRUE(call("reset_all").ok);
  EXPECT_FALSE(std::filesystem::exists(state_file));
  EXPECT_EQ(settings_snapshot(*st).usageChoice, "unset");
  auto focus = nlohmann::json::parse(call("focus_get").value);
  EXPECT_EQ(focus["phase"], "focus");
  EXPECT_EQ(focus["running"], true);
}

// The trigger stops only inserts into reminders, so whatever the reset does before seeding has to
// be undone too.
TEST_F(ClearReset, AResetThatFailsPartWayChangesNothing) {
  enabled_reminder();
  card_for(9, kNoon - 60, false);
  ASSERT_TRUE(call("update_settings", R"({"settings":{"theme":"dark"}})").ok);
  // Seeding cannot write its sample reminders.
  exec(
      "CREATE TRIGGER no_samples BEFORE INSERT ON reminders BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly "
      "database'); END;");
  const std::string before = full_dump();
  shell.clear_records();

  auto a = call("reset_all");
  ASSERT_FALSE(a.ok);
  EXPECT_EQ(a.value, "attempt to write a readonly database");
  // The dump also holds the settings in memory and the waiting card, so a reset that rolled back
  // only the database would fail here.
  EXPECT_EQ(full_dump(), before);
  EXPECT_TRUE(shell.events().empty());
}

}  // namespace
}  // namespace ilvane::testing
