/*
 * Drives usage_tick, track_usage and note_first_reminder on a harness app with a settable clock,
 * and collects the posts in memory. The tests follow usage.json through its life: created by the
 * first tick with consent, updated as the day or version changes, and removed when a call finds no
 * consent. Events are compared as "name:detail" in posting order, so both count and sequence
 * matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_harness.h"
#include "test_sql.h"
#include "usage/usage.h"
#include "util/json_read.h"

namespace ilvane::usage {
namespace {

using testing::exec_sql;

constexpr double kNow = testing::kDecemberNoonBerlin;

struct Posted {
  std::string url;
  nlohmann::json body;
};

class UsageTick : public testing::AppHarness {
 protected:
  UsageTick() : AppHarness({.zone = "Europe/Berlin", .now = kNow}) {
    svc.endpoint = Endpoint{"https://127.0.0.1:9"};
    // Stands in for the network: the parsed body lands in `posted`, which the tests read straight
    // after the call.
    svc.poster = [this](std::string url, std::string body) { posted.push_back({std::move(url), *json::parse(body)}); };
  }

  // The harness has a member of the same name, which this method hides, so it must be qualified.
  App app() { return *AppHarness::app; }
  void consent(const char* choice) { st->settings.lock()->usageChoice = choice; }
  std::vector<std::string> events() const {
    std::vector<std::string> names;
    for (const auto& p : posted)
      names.push_back(p.body["event"].get<std::string>() + ":" + p.body["detail"].get<std::string>());
    return names;
  }
  std::filesystem::path file() const { return dir.path() / "usage.json"; }
  void write_file(const std::string& text) { testing::write_file(file(), text); }
  void created_at(int64_t when) {
    auto db = st->db.lock();
    ASSERT_TRUE(
        exec_sql(*db, "INSERT INTO categories (name, icon, gradient_id, created_at) VALUES ('A','a','b',?1)", {when})
            .ok());
  }

  Service svc;
  std::vector<Posted> posted;
};

TEST_F(UsageTick, WithoutConsentNothingIsSentAndTheStateGoes) {
  // No answer counts the same as a refusal. The state file is written again for each choice, so
  // its removal is proved for both.
  for (const char* choice : {"unset", "off"}) {
    write_file(R"({"id":"a","day":"","version":"1","first_reminder":false})");
    consent(choice);
    usage_tick(app(), svc);
    track_usage(app(), svc, "card_done", "");
    note_first_reminder(app(), svc);
    EXPECT_FALSE(std::filesystem::exists(file())) << choice;
  }
  EXPECT_TRUE(posted.empty());
}

TEST_F(UsageTick, FirstTickJoinsThenIsActiveOncePerDay) {
  consent("on");
  usage_tick(app(), svc);
  ASSERT_EQ(events(), (std::vector<std::string>{"joined:new", "app_active:"}));
  EXPECT_EQ(posted[0].url, "https://127.0.0.1:9/v1/event");
  const std::string id = posted[0].body["id"];
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(posted[1].body["id"], id);

  const std::string text = testing::read_file(file());
  EXPECT_EQ(text,
            R"({"id":")" + id + R"(","day":"2026-12-16","version":")" ILVANE_VERSION R"(","first_reminder":false})");
  // Only the owner may read or write the file (mode 0600), as it holds the identifier.
  EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  clock.set_wall(kNow + 3600 * 10);  // 22:00, same local day
  usage_tick(app(), svc);
  EXPECT_EQ(posted.size(), 2u);
  // Berlin is one hour ahead of UTC in December, so twelve hours after noon is still about 23:00
  // on the 16th in UTC. A third post therefore proves that days are counted in the local zone.
  clock.set_wall(kNow + 3600 * 12);  // past midnight in Berlin
  usage_tick(app(), svc);
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_EQ(events().back(), "app_active:");
  EXPECT_EQ(posted.back().body["id"], id);
}

TEST_F(UsageTick, JoinedSaysExistingForADayOldDatabase) {
  consent("on");
  // One day is 86400 seconds; a category that old marks the database as in use before usage events
  // began.
  created_at(static_cast<int64_t>(kNow) - 86400);
  usage_tick(app(), svc);
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(events()[0], "joined:existing");
}

TEST_F(UsageTick, NewerVersionIsReportedOnceAndUnreadableStateIsReplaced) {
  consent("on");
  // The stored day is already today, so app_active is not due and the older version alone causes a
  // post. The silent second tick shows that the new version was stored.
  write_file(R"({"id":"feed","day":"2026-12-16","version":"0.9.0","first_reminder":true})");
  usage_tick(app(), svc);
  EXPECT_EQ(events(), (std::vector<std::string>{"update_installed:"}));
  usage_tick(app(), svc);
  EXPECT_EQ(posted.size(), 1u);

  // Cut-off text counts as no state, so the next tick joins again under a fresh identifier.
  write_file(R"({"id":"feed","day":"2026-12-16",)");
  posted.clear();
  track_usage(app(), svc, "card_done", "");  // never creates a state
  EXPECT_TRUE(posted.empty());
  usage_tick(app(), svc);
  ASSERT_EQ(events(), (std::vector<std::string>{"joined:new", "app_active:"}));
  EXPECT_NE(posted[0].body["id"], "feed");
}

TEST_F(UsageTick, TrackingAndTheFirstReminderUseTheStoredIdentifier) {
  consent("on");
  usage_tick(app(), svc);
  const std::string id = posted[0].body["id"];
  posted.clear();
  track_usage(app(), svc, "reminder_created", "daily");
  // Called twice on purpose: the stored flag lets only the first call post.
  note_first_reminder(app(), svc);
  note_first_reminder(app(), svc);
  EXPECT_EQ(events(), (std::vector<std::string>{"reminder_created:daily", "first_reminder:"}));
  for (const auto& p : posted) EXPECT_EQ(p.body["id"], id);
  EXPECT_TRUE(load_usage_state(*st)->first_reminder);
}

}  // namespace
}  // namespace ilvane::usage
