// Commands that act on cards already on the pop-up: answering all of them, and
// deleting or switching off a reminder whose card is showing.

#include <map>

#include "fixture.h"

namespace ilvane::testing {
namespace {

// Puts reminder cards on screen, runs a command that touches them, then checks the visible cards
// and, in two of the tests, the history rows. Each test saves its reminders first and then takes
// the step that moves the clock, runs a pass and mounts the pop-up, because that step leaves the
// clock past the 12:01 occurrence. The visible cards come from one query and the history from
// another, so a card's removal and its recorded outcome are checked separately.
class OnScreenTest : public DriverTest {
 protected:
  // Saves a one-time reminder for 12:01 with this snooze length, lets it come due
  // and mounts the pop-up; returns the reminder's id.
  int64_t due_reminder(const std::string& title, int64_t snooze) {
    nlohmann::json in = {{"title", title},
                         {"recurrenceType", "once"},
                         {"scheduledDate", "2026-11-20"},
                         {"scheduledTimes", {"12:01"}},
                         {"snoozeDuration", snooze}};
    return ok("save_reminder", {{"input", in}}).at("id");
  }
  void come_due() {
    // One second past 12:01; the pass records the occurrence and mounting lets its card show.
    EXPECT_TRUE(drv->clock(kNoon + 61).ok());
    EXPECT_TRUE(drv->pass().ok());
    EXPECT_TRUE(drv->cmd("notify_mounted").ok());
  }
  nlohmann::json visible() { return ok("notify_current").at("items"); }
  nlohmann::json history_of(int64_t scheduled_at) {
    for (const auto& h : ok("recent_history"))
      if (h.at("scheduledAt") == scheduled_at) return h;
    // Converts to a JSON null, so callers test is_null() before reading fields.
    return nullptr;
  }
};

TEST_F(OnScreenTest, SnoozeAllSnoozesEachReminderForItsOwnLengthAndDropsPreviews) {
  const int64_t a = due_reminder("A", 15);
  const int64_t b = due_reminder("B", 45);
  come_due();
  ASSERT_TRUE(ok("preview_notification", {{"gradientId", "mint"}}).is_null());
  ASSERT_EQ(visible().size(), 3u);

  auto r = drv->cmd("notify_all", {{"action", "snooze"}});
  ASSERT_TRUE(r.ok()) << r.reply.dump();
  EXPECT_TRUE(visible().empty());
  std::map<int64_t, int64_t> until;
  for (const auto& h : ok("recent_history")) {
    EXPECT_EQ(h.at("status"), "snoozed");
    until[h.at("reminderId").get<int64_t>()] = h.at("snoozedUntil").get<int64_t>();
  }
  // The snooze counts from the moment of the command, 12:01:01, not from the scheduled 12:01: A
  // ends 15 * 60 = 900 s later.
  EXPECT_EQ(until[a], kNoon + 61 + 15 * 60);
  EXPECT_EQ(until[b], kNoon + 61 + 45 * 60);
}

TEST_F(OnScreenTest, DeletingAReminderOnScreenDismissesItAndKeepsItsHistory) {
  const int64_t id = due_reminder("Gone", 10);
  come_due();
  ASSERT_EQ(visible().size(), 1u);

  ASSERT_TRUE(ok("delete_reminder", {{"id", id}}).is_null());
  EXPECT_TRUE(visible().empty());
  auto h = history_of(kNoon + 60);
  ASSERT_FALSE(h.is_null());
  EXPECT_EQ(h.at("status"), "dismissed");
  // The row outlives its reminder: the link becomes null while the title stays readable.
  EXPECT_TRUE(h.at("reminderId").is_null());
  EXPECT_EQ(h.at("title"), "Gone");
}

TEST_F(OnScreenTest, SwitchingOffRemovesItsCardsAndSwitchingOnAddsNone) {
  const int64_t id = due_reminder("Off", 10);
  come_due();
  ASSERT_EQ(visible().size(), 1u);
  ASSERT_EQ(ok("set_reminder_enabled", {{"id", id}, {"enabled", false}}).at("enabled"), false);
  EXPECT_TRUE(visible().empty());
  ASSERT_EQ(ok("set_reminder_enabled", {{"id", id}, {"enabled", true}}).at("enabled"), true);
  EXPECT_TRUE(visible().empty());
}

}  // namespace
}  // namespace ilvane::testing
