// Whole courses through the driver: a reminder coming due and answered in the pop-up,
// and a focus phase run to its completion card.

#include <algorithm>

#include "fixture.h"

namespace ilvane::testing {
namespace {

// Plays whole courses against a driver process by moving its clock, running passes and reading
// back what the pop-up and the focus timer report. Reminder times and the driver's clock are in
// Unix seconds, while the focus fields are in milliseconds, so this helper converts before the two
// are compared. Within a test the steps build on each other: a card appears only after the clock
// has reached its time, a pass has run and the pop-up has mounted.
int64_t ms(int64_t seconds) { return seconds * 1000; }

TEST_F(DriverTest, AReminderComesDueShowsItsCardAndIsDone) {
  nlohmann::json in = {
      {"title", "Stretch"}, {"recurrenceType", "once"}, {"scheduledDate", "2026-11-20"}, {"scheduledTimes", {"12:01"}}};
  auto saved = ok("save_reminder", {{"input", in}});
  // 12:01 in Berlin is 60 s after the fixture's noon start.
  ASSERT_EQ(saved.at("nextFireAt"), kNoon + 60);
  const int64_t id = saved.at("id");

  // Not due yet: the pass waits, and nothing is recorded.
  auto early = drv->pass();
  ASSERT_TRUE(early.ok());
  const int64_t wait = early.value().at("waitMs");
  // The reminder is 60 s away, yet the wait must not exceed 30 s, so several passes happen before
  // it is due.
  EXPECT_GE(wait, 250);
  EXPECT_LE(wait, 30000);
  EXPECT_TRUE(ok("recent_history").empty());

  ASSERT_TRUE(drv->clock(kNoon + 61).ok());
  ASSERT_TRUE(drv->pass().ok());

  // The pop-up page mounts and finds the card.
  auto state = ok("notify_mounted");
  ASSERT_EQ(state.at("items").size(), 1u) << state.dump();
  const auto& card = state.at("items")[0];
  EXPECT_EQ(card.at("kind"), "reminder");
  EXPECT_EQ(card.at("title"), "Stretch");
  EXPECT_EQ(card.at("reminderId"), id);
  // With one card queued, the single item and the first list entry are the same card.
  EXPECT_EQ(state.at("item"), card);
  EXPECT_EQ(state.at("snoozeOptions"), nlohmann::json({5, 10, 15, 20, 30, 45, 60, 120}));
  // Reading or peeking must leave the state as mounting returned it.
  EXPECT_EQ(ok("notify_current"), state);
  EXPECT_EQ(ok("notify_peek"), state);
  EXPECT_TRUE(ok("notify_layout", {{"height", 132.5}}).is_null());

  auto done = drv->cmd("notify_action", {{"key", card.at("key")}, {"action", "done"}});
  ASSERT_TRUE(done.ok()) << done.reply.dump();
  EXPECT_TRUE(done.value().is_null());
  EXPECT_TRUE(ok("notify_current").at("items").empty());
  auto history = ok("recent_history");
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].at("status"), "done");
  EXPECT_EQ(history[0].at("reminderId"), id);
  EXPECT_EQ(history[0].at("scheduledAt"), kNoon + 60);
  // A key no longer visible changes nothing.
  EXPECT_TRUE(ok("notify_action", {{"key", card.at("key")}, {"action", "dismiss"}}).is_null());
  // The late dismiss must not overwrite the outcome already recorded.
  EXPECT_EQ(ok("recent_history")[0].at("status"), "done");
}

TEST_F(DriverTest, AFocusPhaseRunsThroughPauseAndResumeToItsCompletionCard) {
  auto idle = ok("focus_get");
  EXPECT_EQ(idle.at("phase"), "idle");
  EXPECT_EQ(idle.at("durationMs"), 25 * 60000);

  auto started = drv->cmd("focus_start", {{"phase", "focus"}, {"minutes", 2}});
  ASSERT_TRUE(started.ok()) << started.reply.dump();
  EXPECT_EQ(started.event_names().front(), "kivra://focus-changed");
  const auto& run = started.value();
  EXPECT_EQ(run.at("phase"), "focus");
  EXPECT_EQ(run.at("running"), true);
  EXPECT_EQ(run.at("durationMs"), 120000);
  // endsAt is an absolute time in milliseconds: the start plus 2 * 60000.
  EXPECT_EQ(run.at("endsAt"), ms(kNoon) + 120000);
  EXPECT_EQ(started.events.front().at("payload"), run);

  // Paused 30 s in; pausing again later keeps what the first pause set.
  ASSERT_TRUE(drv->clock(kNoon + 30).ok());
  auto paused = ok("focus_pause");
  EXPECT_EQ(paused.at("running"), false);
  EXPECT_TRUE(paused.at("endsAt").is_null());
  // 120000 ms less the 30000 already run leaves 90000; a paused phase has no end time.
  EXPECT_EQ(paused.at("remainingMs"), 90000);
  ASSERT_TRUE(drv->clock(kNoon + 100).ok());
  EXPECT_EQ(ok("focus_pause").at("remainingMs"), 90000);
  // A paused phase is never completed by a pass.
  ASSERT_TRUE(drv->pass().ok());
  EXPECT_EQ(ok("focus_get").at("phase"), "focus");

  auto resumed = ok("focus_resume");
  EXPECT_EQ(resumed.at("running"), true);
  // The end is worked out afresh from the moment of resuming: 100 s + 90 s puts it 190 s after
  // noon, while startedAt keeps the first start.
  EXPECT_EQ(resumed.at("endsAt"), ms(kNoon + 100) + 90000);
  EXPECT_EQ(resumed.at("startedAt"), ms(kNoon));

  // Exactly the end time, so a phase counts as finished when the clock equals endsAt, not only
  // once it is past.
  ASSERT_TRUE(drv->clock(kNoon + 190).ok());
  auto completed = drv->pass();
  ASSERT_TRUE(completed.ok());
  const auto names = completed.event_names();
  // Searched for anywhere in the list, because completing a phase may cause other events too.
  EXPECT_NE(std::find(names.begin(), names.end(), "kivra://focus-changed"), names.end());
  auto rest = ok("focus_get");
  EXPECT_EQ(rest.at("phase"), "idle");
  EXPECT_EQ(rest.at("completedInCycle"), 1);
  EXPECT_EQ(rest.at("nextPhase"), "short_break");
  EXPECT_EQ(rest.at("durationMs"), 5 * 60000);  // resting shows the break on offer

  auto state = ok("notify_mounted");
  ASSERT_EQ(state.at("items").size(), 1u) << state.dump();
  EXPECT_EQ(state.at("items")[0].at("kind"), "focus");

  // Resuming while resting changes nothing; a reset keeps the cycle count.
  EXPECT_EQ(ok("focus_resume"), rest);
  auto reset = ok("focus_reset");
  EXPECT_EQ(reset.at("completedInCycle"), 1);
  EXPECT_EQ(reset.at("phase"), "idle");
  // The reset withdraws the offered break and goes back to a 25 minute focus phase, though the
  // completed count stays at 1.
  EXPECT_EQ(reset.at("nextPhase"), "focus");
  EXPECT_EQ(reset.at("remainingMs"), 25 * 60000);

  auto stats = ok("get_stats");
  // The last entry of days is the current day; the reset did not take the finished session out of
  // the statistics.
  EXPECT_EQ(stats.at("days").back().at("focusSessions"), 1);
}

TEST_F(DriverTest, PreviewCardsAndTheDoNotDisturbCommands) {
  ASSERT_TRUE(ok("notify_mounted").at("items").empty());
  // An unknown gradient is not an error: the card falls back to lilac, and the title loses its
  // surrounding spaces. Leaving the key out altogether is refused, as checked below.
  EXPECT_TRUE(ok("preview_notification", {{"gradientId", "BAD"}, {"title", "  Hi  "}}).is_null());
  auto state = ok("notify_current");
  ASSERT_EQ(state.at("items").size(), 1u);
  EXPECT_EQ(state.at("items")[0].at("kind"), "preview");
  EXPECT_EQ(state.at("items")[0].at("title"), "Hi");
  EXPECT_EQ(state.at("items")[0].at("gradientId"), "lilac");
  EXPECT_EQ(fails("preview_notification", {{"title", "x"}}),
            "command preview_notification missing required key gradientId");

  // A stored reminder in the Hydration category.
  auto cats = ok("list_categories");
  int64_t hydration = 0;
  // Looks the id up by name so that the test does not depend on the order or numbering of the
  // categories.
  for (const auto& c : cats)
    if (c.at("name") == "Hydration") hydration = c.at("id");
  nlohmann::json in = {{"title", "Water"},
                       {"description", "Drink"},
                       {"categoryId", hydration},
                       {"recurrenceType", "daily"},
                       {"scheduledTimes", {"15:00"}}};
  const int64_t id = ok("save_reminder", {{"input", in}}).at("id");
  ASSERT_TRUE(drv->clock(kNoon + 1).ok());  // a new key for the next preview
  EXPECT_TRUE(ok("preview_reminder", {{"id", id}}).is_null());
  const auto items = ok("notify_current").at("items");
  ASSERT_EQ(items.size(), 2u);
  // The first preview is still showing, so the new card is second. The saved input names only a
  // category, with no gradient or icon of its own, yet the card must carry both.
  EXPECT_EQ(items[1].at("categoryName"), "Hydration · Preview");
  EXPECT_EQ(items[1].at("gradientId"), "sky");
  EXPECT_EQ(items[1].at("icon"), "droplet");
  EXPECT_EQ(items[1].at("body"), "Drink");

  // Once the reminder is deleted, its id must give a readable error rather than an empty card.
  ASSERT_TRUE(drv->cmd("delete_reminder", {{"id", id}}).ok());
  EXPECT_EQ(fails("preview_reminder", {{"id", id}}), "Reminder not found.");

  auto dnd = ok("dnd_status");
  EXPECT_EQ(dnd.at("state"), "supported");
  EXPECT_FALSE(dnd.at("message").get<std::string>().empty());
  EXPECT_TRUE(ok("dnd_open_setup").is_null());
  EXPECT_TRUE(ok("dnd_test").is_null());
}

}  // namespace
}  // namespace ilvane::testing
