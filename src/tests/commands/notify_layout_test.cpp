// The pop-up's reported height: clamping, and whether the window is hidden, shown or
// only resized.

#include <algorithm>

#include "command_fixture.h"

namespace ilvane::testing {
namespace {

// The height is kept as text because it is pasted into the JSON arguments; stored and shown are
// the state expected after the call.
struct LayoutCase {
  const char* name;
  const char* height;  // JSON number text
  bool card_visible;
  double stored;
  bool shown;
};

// CommandTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class NotifyLayout : public CommandTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(NotifyLayout, StoresTheClampedHeightAndShowsOrHidesThePopup) {
  const auto& c = GetParam();
  if (c.card_visible) {
    NotifyItem card;
    card.key = "preview-1";
    card.kind = "preview";
    // The temporary from lock() ends with this statement, so it is gone before the command runs.
    st->cards.lock()->visible.push_back(card);
  }
  ASSERT_TRUE(shell.show_window("notify"));  // hiding must really hide it
  auto a = call("notify_layout", std::string(R"({"height":)") + c.height + "}");
  ASSERT_TRUE(a.ok) << a.value;
  EXPECT_EQ(a.value, "null");
  EXPECT_EQ(st->cards.lock()->height, c.stored);
  EXPECT_EQ(shell.window("notify")->visible, c.shown);
}

// Showing needs both a card and a height above 1: 1 hides the window, 1.5 shows it, and 240
// without a card is stored but stays hidden. Heights are clamped to 0 through 10000, so -40 is
// stored as 0 and 20000 as 10000.
INSTANTIATE_TEST_SUITE_P(
    Heights, NotifyLayout,
    ::testing::Values(LayoutCase{"zero", "0", true, 0, false}, LayoutCase{"one", "1", true, 1, false},
                      LayoutCase{"just_above_one", "1.5", true, 1.5, true},
                      LayoutCase{"normal", "240", true, 240, true}, LayoutCase{"huge", "20000", true, 10000, true},
                      LayoutCase{"negative", "-40", true, 0, false}, LayoutCase{"no_card", "240", false, 240, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The window starts hidden, so the first call shows it and the second finds it visible; both set
// its size.
TEST_F(CommandTest, AVisiblePopupIsOnlyResized) {
  NotifyItem card;
  card.key = "preview-1";
  st->cards.lock()->visible.push_back(card);
  ASSERT_TRUE(call("notify_layout", R"({"height":200})").ok);
  ASSERT_TRUE(call("notify_layout", R"({"height":300})").ok);
  const auto calls = shell.calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "show_window notify"), 1);
  // Matched by prefix, as the recorded call continues after the window's name.
  const auto sizes = std::count_if(calls.begin(), calls.end(),
                                   [](const std::string& s) { return s.rfind("set_window_size notify", 0) == 0; });
  EXPECT_EQ(sizes, 2);
}

// A number in quotes is not converted.
TEST_F(CommandTest, NotifyLayoutNeedsANumber) {
  auto a = call("notify_layout", R"({"height":"200"})");
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.value, "invalid args `height` for command `notify_layout`: invalid type: string \"200\", expected f64");
}

}  // namespace
}  // namespace ilvane::testing
