// Reminder and category commands through the driver.

#include "fixture.h"

namespace ilvane::testing {
namespace {

nlohmann::json once_input(const std::string& title, std::vector<std::string> times, bool enabled = true,
                          const std::string& kind = "once") {
  nlohmann::json in = {{"title", title},
                       {"recurrenceType", kind},
                       {"scheduledDate", "2026-11-20"},
                       {"scheduledTimes", times},
                       {"enabled", enabled}};
  return {{"input", in}};
}

constexpr const char* kPassed = "That time has already passed. Pick a time in the future.";

TEST_F(DriverTest, PastCheckUsesTheLatestTimeWithThirtySecondsGrace) {
  // Reminders due at 12:00 local; the clock stands 31 s and 29 s after it.
  ASSERT_TRUE(drv->clock(kNoon + 31).ok());
  auto refused = drv->cmd("save_reminder", once_input("Tea", {"12:00"}));
  EXPECT_EQ(refused.error(), kPassed);
  EXPECT_TRUE(refused.events.empty());

  // An empty title with a past time hears about the time first.
  EXPECT_EQ(fails("save_reminder", once_input("", {"12:00"})), kPassed);
  // The latest parseable time decides; unreadable entries are ignored by the check.
  EXPECT_EQ(fails("save_reminder", once_input("Tea", {"13:00x", "11:00", "12:00"})), kPassed);
  // Switched off, or another kind: no past check.
  EXPECT_TRUE(drv->cmd("save_reminder", once_input("Off", {"12:00"}, false)).ok());
  EXPECT_TRUE(drv->cmd("save_reminder", once_input("Daily", {"12:00"}, true, "daily")).ok());

  ASSERT_TRUE(drv->clock(kNoon + 29).ok());
  auto saved = drv->cmd("save_reminder", once_input("Tea", {"07:00", "12:00"}));
  ASSERT_TRUE(saved.ok()) << saved.reply.dump();
}

TEST_F(DriverTest, SaveReminderRepliesTheStoredRecordWithItsNextFireTime) {
  auto r = drv->cmd("save_reminder", once_input("Tea", {"07:00", "23:00"}));
  ASSERT_TRUE(r.ok()) << r.reply.dump();
  EXPECT_EQ(r.event_names(), std::vector<std::string>{"kivra://data-changed"});
  const auto& v = r.value();
  EXPECT_GT(v.at("id").get<int64_t>(), 0);
  EXPECT_EQ(v.at("title"), "Tea");
  EXPECT_EQ(v.at("enabled"), true);
  // Nothing has fired yet, so the next fire time is its first time, though past (the
  // scheduler will find it due at once).
  EXPECT_EQ(v.at("nextFireAt"), kNoon - 5 * 3600);
  EXPECT_EQ(v.at("createdAt"), kNoon);
  // The reply is the stored record: it lists the same.
  auto list = ok("list_reminders");
  bool found = false;
  for (const auto& rem : list)
    if (rem.at("id") == v.at("id")) found = (rem == v);
  EXPECT_TRUE(found);

  // A store sentence comes back as it is, with no event.
  auto bad = drv->cmd("save_reminder", once_input("", {"23:00"}));
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "Give the reminder a title.");
  EXPECT_TRUE(bad.events.empty());
}

TEST_F(DriverTest, SwitchingOnFillsTheNextFireTimeAndUnknownIdsAreReported) {
  // The seeded samples are all off; one of them is switched on.
  auto list = ok("list_reminders");
  ASSERT_FALSE(list.empty());
  const int64_t id = list.back().at("id");
  EXPECT_TRUE(list.back().at("nextFireAt").is_null());

  auto on = drv->cmd("set_reminder_enabled", {{"id", id}, {"enabled", true}});
  ASSERT_TRUE(on.ok()) << on.reply.dump();
  EXPECT_EQ(on.event_names(), std::vector<std::string>{"kivra://data-changed"});
  EXPECT_EQ(on.value().at("enabled"), true);
  EXPECT_FALSE(on.value().at("nextFireAt").is_null());
  EXPECT_GT(on.value().at("nextFireAt").get<int64_t>(), kNoon);

  auto off = ok("set_reminder_enabled", {{"id", id}, {"enabled", false}});
  EXPECT_EQ(off.at("enabled"), false);
  EXPECT_TRUE(off.at("nextFireAt").is_null());

  auto unknown = drv->cmd("set_reminder_enabled", {{"id", 9999}, {"enabled", true}});
  EXPECT_EQ(unknown.error(), "Reminder not found.");
  EXPECT_TRUE(unknown.events.empty());
}

TEST_F(DriverTest, DeletingRemindersAndCategories) {
  const auto list = ok("list_reminders");
  const int64_t id = list.at(0).at("id");
  auto del = drv->cmd("delete_reminder", {{"id", id}});
  ASSERT_TRUE(del.ok());
  EXPECT_TRUE(del.value().is_null());
  EXPECT_EQ(del.event_names(), std::vector<std::string>{"kivra://data-changed"});
  EXPECT_EQ(ok("list_reminders").size(), list.size() - 1);
  // An unknown id runs the same steps and succeeds.
  EXPECT_TRUE(ok("delete_reminder", {{"id", 424242}}).is_null());

  // A new category comes last; deleting it gives the list back without it.
  auto cats = ok("save_category", {{"input", {{"name", "Reading"}, {"icon", "book"}, {"gradientId", "sky"}}}});
  ASSERT_EQ(cats.size(), 8u);
  EXPECT_EQ(cats.back().at("name"), "Reading");
  const int64_t reading = cats.back().at("id");
  EXPECT_EQ(ok("delete_category", {{"id", reading}}).size(), 7u);
  EXPECT_EQ(ok("delete_category", {{"id", 777}}).size(), 7u);

  auto builtin = drv->cmd("delete_category", {{"id", cats.front().at("id")}});
  EXPECT_EQ(builtin.error(), "Built-in categories can be renamed but not deleted.");
  EXPECT_TRUE(builtin.events.empty());
  EXPECT_EQ(fails("save_category", {{"input", {{"name", ""}, {"icon", "book"}, {"gradientId", "sky"}}}}),
            "Category names need 1 to 40 characters.");
}

}  // namespace
}  // namespace ilvane::testing
