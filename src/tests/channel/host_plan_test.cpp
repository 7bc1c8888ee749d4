// When the view host runs: the rules on numbers, and the restart budget.

#include <gtest/gtest.h>

#include <string>

#include "platform/channel/host_plan.h"

namespace ilvane::channel {
namespace {

constexpr HostTimes kTimes{30'000, 5'000, 60'000};

struct PlanCase {
  const char* name;
  HostState state;
  HostPlan plan;
};

class Plan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Plan, Decides) { EXPECT_EQ(plan_host(kTimes, GetParam().state), GetParam().plan); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Plan,
    ::testing::Values(
        // Between cards with nothing due: no host, and no timer either.
        PlanCase{"idle_tray", {false, false, false, 0, std::nullopt}, {false, std::nullopt}},
        PlanCase{"a_window_shows", {false, true, false, 0, std::nullopt}, {true, std::nullopt}},
        PlanCase{"visible_beats_linger", {true, true, false, 999'999, std::nullopt}, {true, std::nullopt}},
        PlanCase{"automation_keeps_it", {true, false, true, 999'999, std::nullopt}, {true, std::nullopt}},
        // A card due in an hour: look again at the lead.
        PlanCase{"due_later", {false, false, false, 0, 3'600'000}, {false, 3'595'000}},
        PlanCase{"due_within_lead", {false, false, false, 0, 5'000}, {true, 35'000}},
        PlanCase{"due_now", {false, false, false, 0, 0}, {true, 30'000}},
        // A moment that passed long ago (a card held by quiet hours) keeps nothing.
        PlanCase{"due_passed_long_ago", {false, false, false, 0, -30'000}, {false, std::nullopt}},
        PlanCase{"lingering", {true, false, false, 10'000, std::nullopt}, {true, 20'000}},
        PlanCase{"linger_over", {true, false, false, 30'000, std::nullopt}, {false, std::nullopt}},
        PlanCase{"linger_over_due_later", {true, false, false, 30'000, 60'000}, {false, 55'000}},
        // Lingering and a card soon: the earlier of the two moments.
        PlanCase{"lingering_due_soon", {true, false, false, 29'000, 3'000}, {true, 1'000}},
        // A card's page still loading on a slow machine outlasts the linger time; one
        // that never calls does not keep the host for ever.
        PlanCase{"loading_past_linger", {true, false, false, 31'000, std::nullopt, 31'000}, {true, 29'000}},
        PlanCase{"loading_given_up", {true, false, false, 60'000, std::nullopt, 60'000}, {false, std::nullopt}},
        PlanCase{"loading_and_lingering", {true, false, false, 1'000, std::nullopt, 50'000}, {true, 10'000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestartBudget, AllowsSoManyPerPeriod) {
  RestartBudget budget(3, 60'000);
  EXPECT_TRUE(budget.take(0));
  EXPECT_TRUE(budget.take(1'000));
  EXPECT_TRUE(budget.take(2'000));
  EXPECT_FALSE(budget.take(59'999));
  EXPECT_TRUE(budget.take(60'000));  // the first has left the period
  EXPECT_FALSE(budget.take(60'500));
}

}  // namespace
}  // namespace ilvane::channel
