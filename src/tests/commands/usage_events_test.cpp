// Which usage events saving a reminder sends: "reminder_created" with the kind for
// every new reminder, the first-reminder step only for new ones, nothing for edits or
// refusals.

#include "command_fixture.h"

namespace ilvane::testing {
namespace {

class SaveUsage : public CommandTest {
 protected:
  SaveUsage() {
    st->services.track_usage = [this](std::string_view name, std::string_view detail) {
      events.push_back(std::string(name) + ":" + std::string(detail));
    };
    st->services.note_first_reminder = [this] { ++first_notes; };
  }
  std::vector<std::string> events;
  int first_notes = 0;
};

TEST_F(SaveUsage, NewRemindersAreCountedEditsAndRefusalsAreNot) {
  auto created =
      call("save_reminder", R"({"input":{"title":"Tea","recurrenceType":"daily","scheduledTimes":["15:00"]}})");
  ASSERT_TRUE(created.ok) << created.value;
  ASSERT_TRUE(
      call("save_reminder", R"({"input":{"title":"Walk","recurrenceType":"interval","intervalMinutes":45}})").ok);
  EXPECT_EQ(events, (std::vector<std::string>{"reminder_created:daily", "reminder_created:interval"}));
  EXPECT_EQ(first_notes, 2);  // the usage service itself sends "first_reminder" only once

  const int64_t id = json::parse(created.value)->at("id");
  events.clear();
  auto edited =
      call("save_reminder", R"({"input":{"id":)" + std::to_string(id) +
                                R"(,"title":"Green tea","recurrenceType":"daily","scheduledTimes":["16:00"]}})");
  ASSERT_TRUE(edited.ok) << edited.value;
  auto refused = call("save_reminder", R"({"input":{"title":"","recurrenceType":"daily","scheduledTimes":["16:00"]}})");
  ASSERT_FALSE(refused.ok);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(first_notes, 2);
  // Each successful save announced a change; the refusal did not.
  EXPECT_EQ(shell.events_named("kivra://data-changed").size(), 3u);
}

}  // namespace
}  // namespace ilvane::testing
