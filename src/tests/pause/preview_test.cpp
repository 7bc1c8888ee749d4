// The preview card: its fallbacks and its trip into the card queue.

#include <gtest/gtest.h>

#include "fixture.h"
#include "pause/pause.h"

namespace ilvane {
namespace {

struct PreviewCase {
  const char* name;
  // The texts stand in the order title, body, icon, category, so the "  Body " in the second case
  // below is a category name.
  PreviewText text;
  const char* gradient;
  const char* title;
  const char* body;
  const char* icon;
  std::optional<std::string> category;
  // The gradient expected on the card, which differs from the one passed in when that one is
  // refused.
  const char* gradient_out;
};

class PreviewCard : public ::testing::TestWithParam<PreviewCase> {};

const char* kWater = "Time for a water break! \xF0\x9F\x92\xA7";
const char* kHydrate = "You've been working for a while. Take a moment to hydrate.";

TEST_P(PreviewCard, Fallbacks) {
  const auto& c = GetParam();
  Settings s;
  // Differs from the 10 minutes seen in the queue test below, so the card must have taken its
  // snooze from these settings.
  s.defaultSnooze = 15;
  // The time is in milliseconds. The key keeps all of them, while scheduledAt is cut to whole
  // seconds: 1'772'577'000'123 becomes 1'772'577'000.
  NotifyItem item = build_preview_card(s, 1'772'577'000'123, c.gradient, c.text);
  SCOPED_TRACE(c.name);
  EXPECT_EQ(item.key, "preview-1772577000123");
  EXPECT_EQ(item.kind, "preview");
  EXPECT_EQ(item.title, c.title);
  EXPECT_EQ(item.body, c.body);
  EXPECT_EQ(item.icon, c.icon);
  EXPECT_EQ(item.categoryName, c.category);
  EXPECT_EQ(item.gradientId, c.gradient_out);
  EXPECT_EQ(item.primary, (CardButton{"Done", "done"}));
  EXPECT_EQ(item.scheduledAt, 1'772'577'000);
  EXPECT_EQ(item.snoozeMinutes, 15);
  EXPECT_EQ(item.snoozeCount, 0);
  EXPECT_FALSE(item.late);
  EXPECT_TRUE(item.canSnooze);
  EXPECT_TRUE(item.canDismiss);
  // A preview belongs to no reminder or history row and has no next time.
  EXPECT_FALSE(item.historyId || item.reminderId || item.nextAt);
  EXPECT_FALSE(item.ringsInQuiet);
}

// Repeats a whole string, so that characters of several bytes can be multiplied, which the
// std::string(n, char) constructor cannot do.
std::string repeat(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A missing text and a blank one differ: a missing body or category gets its default, while a
// blank one stays empty. A title falls back either way. Icons may hold digits ("arm-2") but no
// capitals or punctuation. Gradients with a digit, empty or too long turn into "lilac".
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewCard,
    ::testing::Values(
        PreviewCase{"nothing given", {}, "ocean", kWater, kHydrate, "droplet", "Preview", "ocean"},
        PreviewCase{"all given, trimmed",
                    {" Stretch ", "\tStand up\n", "arm-2", "  Body "},
                    "sunset-glow",
                    "Stretch",
                    "Stand up",
                    "arm-2",
                    "Body",
                    "sunset-glow"},
        PreviewCase{"blank title and body", {"   ", "  ", std::nullopt, " "}, "a", kWater, "", "droplet", "", "a"},
        PreviewCase{"bad icons and gradients",
                    {std::nullopt, std::nullopt, "Droplet", std::nullopt},
                    "lilac2",
                    kWater,
                    kHydrate,
                    "droplet",
                    "Preview",
                    "lilac"},
        PreviewCase{"icon with punctuation",
                    {std::nullopt, std::nullopt, "cup!", std::nullopt},
                    "",
                    kWater,
                    kHydrate,
                    "droplet",
                    "Preview",
                    "lilac"},
        PreviewCase{"empty icon, gradient too long",
                    {std::nullopt, std::nullopt, "", std::nullopt},
                    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                    kWater,
                    kHydrate,
                    "droplet",
                    "Preview",
                    "lilac"}));

TEST(PreviewCardCuts, CharactersNotBytes) {
  Settings s;
  PreviewText t;
  // The space is trimmed before the cut. In the other order 120 characters would shrink to 119.
  // Each character here takes two bytes, so a limit counted in bytes would leave 60.
  t.title = " " + repeat("\xC3\xA9", 130);
  t.body = repeat("b", 600);
  t.category = repeat("\xE2\x82\xAC", 45);
  t.icon = std::string(40, 'x');
  NotifyItem item = build_preview_card(s, 0, std::string(40, 'g'), t);
  EXPECT_EQ(item.title, repeat("\xC3\xA9", 120));
  EXPECT_EQ(item.body, std::string(500, 'b'));
  EXPECT_EQ(item.categoryName, repeat("\xE2\x82\xAC", 40));
  EXPECT_EQ(item.icon, std::string(40, 'x'));
  EXPECT_EQ(item.gradientId, std::string(40, 'g'));
  // One character over the limit replaces the icon as a whole, whereas title, body and category
  // are shortened to 120, 500 and 40 characters.
  t.icon = std::string(41, 'x');
  EXPECT_EQ(build_preview_card(s, 0, "", t).icon, "droplet");
}

using PreviewQueue = PauseFixture;

// The test clock stands still between the two calls, so both build the same key from the same
// millisecond and the second card is dropped.
TEST_F(PreviewQueue, QueuedOnceForTheSameMillisecond) {
  queue_preview_card(*app, "ocean", PreviewText{"Hello", std::nullopt, std::nullopt, std::nullopt});
  queue_preview_card(*app, "ocean");  // the same key: skipped
  // Held to the end of the test, because item below refers into the queue this lock guards.
  auto cards = st->cards.lock();
  // The queue may already have moved the card from waiting to visible, so both are counted and
  // either may hold it.
  size_t total = cards->waiting.size() + cards->visible.size();
  ASSERT_EQ(total, 1u);
  const NotifyItem& item = cards->waiting.empty() ? cards->visible.front() : cards->waiting.front();
  EXPECT_EQ(item.key, "preview-" + std::to_string(clock.wall_millis()));
  EXPECT_EQ(item.title, "Hello");
  EXPECT_EQ(item.snoozeMinutes, 10);
}

}  // namespace
}  // namespace ilvane
