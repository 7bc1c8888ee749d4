// The settings and pause commands through the driver: each field's rule as it comes
// back in the reply and as it lands in the stored rows, the events, rescheduling.

#include <sqlite3.h>

#include "db/settings.h"
#include "fixture.h"

namespace ilvane::testing {
namespace {

// The settings as the rows in the data folder hold them, read beside the running driver.
nlohmann::json stored_settings(const std::filesystem::path& dir) {
  // Opened read-only because the driver is still running on the same database; the check must not
  // change what it looks at.
  sqlite3* db = nullptr;
  const std::string path = (dir / "ilvane.db").string();
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, so it is closed here as well; closing
    // a null handle does nothing.
    sqlite3_close(db);
    ADD_FAILURE() << "cannot open " << path;
    return {};
  }
  auto s = load_settings(db);
  sqlite3_close(db);
  EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error());
  // Going through write_settings_json gives the rows the same JSON shape as a command's reply, so
  // both can be compared with one expected value. On failure the result is null, which equals no
  // settings record.
  return s.ok() ? nlohmann::json::parse(write_settings_json(*s)) : nlohmann::json();
}

struct FieldCase {
  const char* name;
  nlohmann::json sent;      // keys changed from the defaults
  nlohmann::json expected;  // keys as they must be stored
};

class SettingsDriverTest : public DriverTest {
 protected:
  nlohmann::json defaults() {
    // Read from the driver once and then kept, so later calls still give the defaults after
    // settings have been changed. The first call in a test must therefore come before its first
    // update.
    if (base_.is_null()) base_ = ok("get_settings");
    return base_;
  }
  nlohmann::json base_;
};

TEST_F(SettingsDriverTest, EveryFieldIsBroughtIntoRangeInTheReplyAndTheRows) {
  // Choices outside their set fall back to a fixed value and numbers are clamped to the nearest
  // bound. Lists are filtered, sorted and made unique: 60, 5, 5, 0, 300, 10 loses 0, 300 and the
  // second 5 and becomes 5, 10, 60. A snooze list left empty takes the default list, while empty
  // working days stay empty. Quiet times are repaired singly (25:00 becomes 22:00 and 06:30
  // stays), but working hours as a pair: a start of "9" also turns the end of 17:30 into 18:00.
  const std::vector<FieldCase> cases = {
      {"theme outside its set", {{"theme", "Dark"}}, {{"theme", "system"}}},
      {"theme in its set", {{"theme", "light"}}, {{"theme", "light"}}},
      {"corner and monitor",
       {{"notificationPosition", "middle"}, {"notificationMonitor", "Cursor"}},
       {{"notificationPosition", "top-right"}, {"notificationMonitor", "primary"}}},
      {"corner and monitor kept",
       {{"notificationPosition", "bottom-left"}, {"notificationMonitor", "cursor"}},
       {{"notificationPosition", "bottom-left"}, {"notificationMonitor", "cursor"}}},
      {"snooze options filtered, sorted, unique",
       {{"snoozeOptions", {60, 5, 5, 0, 300, 10}}},
       {{"snoozeOptions", {5, 10, 60}}}},
      {"snooze options all out of range", {{"snoozeOptions", {0, 500}}}, {{"snoozeOptions", {5, 10, 15, 30, 60}}}},
      {"snooze options empty", {{"snoozeOptions", nlohmann::json::array()}}, {{"snoozeOptions", {5, 10, 15, 30, 60}}}},
      {"working days", {{"workingDays", {6, 1, 9, 1}}}, {{"workingDays", {1, 6}}}},
      {"working days empty stays empty",
       {{"workingDays", nlohmann::json::array()}},
       {{"workingDays", nlohmann::json::array()}}},
      {"quiet end no time of day",
       {{"quietStart", "22:00"}, {"quietEnd", "7:00 pm"}},
       {{"quietStart", "22:00"}, {"quietEnd", "22:00"}}},
      {"quiet start no time of day",
       {{"quietStart", "25:00"}, {"quietEnd", "06:30"}},
       {{"quietStart", "22:00"}, {"quietEnd", "06:30"}}},
      {"working start without minutes resets both",
       {{"workingStart", "9"}, {"workingEnd", "17:30"}},
       {{"workingStart", "09:00"}, {"workingEnd", "18:00"}}},
      {"working hours kept",
       {{"workingStart", "08:15"}, {"workingEnd", "17:30"}},
       {{"workingStart", "08:15"}, {"workingEnd", "17:30"}}},
      {"margins",
       {{"notificationMarginX", -5}, {"notificationMarginY", 1000}},
       {{"notificationMarginX", 0}, {"notificationMarginY", 400}}},
      {"default snooze", {{"defaultSnooze", 0}}, {{"defaultSnooze", 1}}},
      {"volume above", {{"soundVolume", 1.5}}, {{"soundVolume", 1.0}}},
      {"volume below", {{"soundVolume", -0.25}}, {{"soundVolume", 0.0}}},
      {"volume kept", {{"soundVolume", 0.3}}, {{"soundVolume", 0.3}}},
      {"usage choice outside its set", {{"usageChoice", "maybe"}}, {{"usageChoice", "off"}}},
      {"usage choice kept", {{"usageChoice", "on"}}, {{"usageChoice", "on"}}},
      {"focus and break lengths",
       {{"focusMinutes", 0}, {"shortBreakMinutes", 500}, {"longBreakMinutes", 0}, {"longBreakEvery", 1}},
       {{"focusMinutes", 1}, {"shortBreakMinutes", 120}, {"longBreakMinutes", 1}, {"longBreakEvery", 2}}},
      {"focus and break upper bounds",
       {{"focusMinutes", 241}, {"longBreakMinutes", 121}, {"longBreakEvery", 13}},
       {{"focusMinutes", 240}, {"longBreakMinutes", 120}, {"longBreakEvery", 12}}},
      {"timer display outside its set", {{"timerDisplay", "floating"}}, {{"timerDisplay", "widget"}}},
      {"timer display kept", {{"timerDisplay", "menubar"}}, {{"timerDisplay", "menubar"}}},
      {"timer position from the page ignored",
       {{"timerX", 10.5}, {"timerY", 20.0}},
       {{"timerX", nullptr}, {"timerY", nullptr}}},
      {"other fields as received",
       {{"pausedUntil", kNoon + 600}, {"gradientId", "x"}, {"lastLetter", 3}},
       {{"pausedUntil", kNoon + 600}, {"gradientId", "x"}, {"lastLetter", 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a full copy of the defaults, so nothing carries over from the case
    // before. update replaces whole keys, so a list in the case takes the place of the default
    // list and is not merged with it.
    nlohmann::json sent = defaults();
    sent.update(c.sent);
    auto r = drv->cmd("update_settings", {{"settings", sent}});
    ASSERT_TRUE(r.ok()) << r.reply.dump();
    // The expected record is complete too, so a change to a field the case does not mention also
    // fails.
    nlohmann::json expected = defaults();
    expected.update(c.expected);
    EXPECT_EQ(r.value(), expected);
    EXPECT_EQ(stored_settings(dir.path()), expected);
  }
}

TEST_F(SettingsDriverTest, MissingKeysTakeTheirDefaultsAndABadRecordIsRefused) {
  // Two fields are first moved off their defaults; otherwise the reset below could not be told
  // from fields left as they were.
  nlohmann::json changed = defaults();
  changed["theme"] = "dark";
  changed["defaultSnooze"] = 20;
  ASSERT_TRUE(drv->cmd("update_settings", {{"settings", changed}}).ok());
  // A record of one key resets the others to their defaults.
  auto partial = ok("update_settings", {{"settings", {{"focusMinutes", 50}}}});
  EXPECT_EQ(partial.at("theme"), "system");
  EXPECT_EQ(partial.at("defaultSnooze"), 10);
  EXPECT_EQ(partial.at("focusMinutes"), 50);

  EXPECT_EQ(fails("update_settings", nlohmann::json::object()),
            "command update_settings missing required key settings");
  auto wrong = drv->cmd("update_settings", {{"settings", {{"theme", 3}}}});
  // Just the start of the message is compared, since what follows the colon is the detail of the
  // parse error.
  EXPECT_EQ(wrong.error().rfind("invalid args `settings` for command `update_settings`: ", 0), 0u) << wrong.error();
  EXPECT_TRUE(wrong.events.empty());
  // The value from the last accepted record is still there, so the refused one wrote nothing.
  EXPECT_EQ(stored_settings(dir.path()).at("focusMinutes"), 50);
}

TEST_F(SettingsDriverTest, AThemeChangeAnnouncesSettingsThenData) {
  nlohmann::json sent = defaults();
  sent["theme"] = "dark";
  auto r = drv->cmd("update_settings", {{"settings", sent}});
  ASSERT_TRUE(r.ok()) << r.reply.dump();
  // The whole list is compared, so an extra event or the reverse order fails as well.
  EXPECT_EQ(r.event_names(), (std::vector<std::string>{"kivra://settings-changed", "kivra://data-changed"}));
  EXPECT_EQ(r.events.at(0).at("target"), "all");
  EXPECT_EQ(r.events.at(0).at("payload"), r.value());
  EXPECT_EQ(ok("get_settings"), r.value());
}

TEST_F(SettingsDriverTest, ChangingWorkingHoursMovesIntervalReminders) {
  // An interval reminder with no window of its own runs within the working hours.
  nlohmann::json in = {{"title", "Stretch"}, {"recurrenceType", "interval"}, {"intervalMinutes", 60}};
  auto saved = ok("save_reminder", {{"input", in}});
  const auto id = saved.at("id");
  const auto before = saved.at("nextFireAt");
  ASSERT_FALSE(before.is_null());
  // Lists the reminders afresh on each call, so it sees the fire time as it is after the latest
  // update. A reminder that is not listed gives null, which the later null check would catch.
  auto next_of = [&] {
    for (const auto& rem : ok("list_reminders"))
      if (rem.at("id") == id) return rem.at("nextFireAt");
    return nlohmann::json();
  };

  nlohmann::json themed = defaults();
  themed["theme"] = "dark";
  ASSERT_TRUE(drv->cmd("update_settings", {{"settings", themed}}).ok());
  // A change that leaves the working hours alone must not move the fire time, so the move below
  // can be put down to workingEnd.
  EXPECT_EQ(next_of(), before);

  // Friday 12:00: with the working day ending at 12:30 the next hour falls outside it.
  nlohmann::json shorter = themed;
  // Built on the themed settings, so the end of the working day is the one field that differs from
  // what is stored.
  shorter["workingEnd"] = "12:30";
  ASSERT_TRUE(drv->cmd("update_settings", {{"settings", shorter}}).ok());
  const auto after = next_of();
  ASSERT_FALSE(after.is_null());
  EXPECT_NE(after, before);
  EXPECT_GT(after.get<int64_t>(), kNoon + 1800);  // past Friday's 12:30 end
}

TEST_F(SettingsDriverTest, PauseRepliesWithTheSettingsAndAnnouncesThem) {
  // The length is a string even when it is a number of minutes: "45" gives 45 * 60 = 2700 s after
  // the driver's noon.
  auto paused = drv->cmd("pause", {{"length", "45"}});
  ASSERT_TRUE(paused.ok()) << paused.reply.dump();
  EXPECT_EQ(paused.value().at("pausedUntil"), kNoon + 45 * 60);
  // Guards the calls to front() below, which need at least one event. Further events may follow;
  // the test fixes just the first.
  ASSERT_FALSE(paused.events.empty());
  EXPECT_EQ(paused.events.front().at("event"), "kivra://settings-changed");
  EXPECT_EQ(paused.events.front().at("payload"), paused.value());
  EXPECT_EQ(stored_settings(dir.path()).at("pausedUntil"), kNoon + 45 * 60);

  auto unknown = drv->cmd("pause", {{"length", "soon"}});
  EXPECT_EQ(unknown.error(), "Unknown pause length.");
  EXPECT_TRUE(unknown.events.empty());
  EXPECT_EQ(fails("pause"), "command pause missing required key length");
  // Neither the unknown length nor the missing key may disturb the pause already running.
  EXPECT_EQ(ok("get_settings").at("pausedUntil"), kNoon + 45 * 60);

  auto resumed = ok("pause", {{"length", "resume"}});
  // Not paused is stored as null, not as a time that has passed.
  EXPECT_TRUE(resumed.at("pausedUntil").is_null());
}

TEST_F(SettingsDriverTest, TogglePauseTwicePausesForAnHourThenResumes) {
  auto first = drv->cmd("toggle_pause");
  ASSERT_TRUE(first.ok()) << first.reply.dump();
  // The toggle takes no length: from the unpaused state it sets a pause of 3600 s, and from a
  // running pause it clears it.
  EXPECT_EQ(first.value().at("pausedUntil"), kNoon + 3600);
  ASSERT_FALSE(first.events.empty());
  EXPECT_EQ(first.events.front().at("event"), "kivra://settings-changed");

  auto second = drv->cmd("toggle_pause");
  ASSERT_TRUE(second.ok());
  EXPECT_TRUE(second.value().at("pausedUntil").is_null());
  EXPECT_FALSE(second.events.empty());
  // The rows are read as well as the reply, so a resume that was answered but not stored would
  // fail here.
  EXPECT_TRUE(stored_settings(dir.path()).at("pausedUntil").is_null());
}

}  // namespace
}  // namespace ilvane::testing
