#include "platform/fake/fake_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ilvane {
namespace {

using std::chrono::milliseconds;

TEST(FakeClock, TasksRunInDueOrderAndSeeTheirDueTime) {
  FakeClock clock(1000.0);
  std::vector<std::string> ran;
  std::vector<int64_t> seen;
  clock.run_after(milliseconds(1200), [&] {
    ran.push_back("show");
    seen.push_back(clock.monotonic_millis());
  });
  clock.run_after(milliseconds(200), [&] {
    ran.push_back("hide");
    seen.push_back(clock.monotonic_millis());
  });
  clock.run_after(milliseconds(200), [&] { ran.push_back("hide-2"); });
  const int64_t start = clock.monotonic_millis();

  clock.advance(199);
  EXPECT_TRUE(ran.empty());
  clock.advance(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"hide", "hide-2"}));
  clock.advance(5000);
  EXPECT_EQ(ran, (std::vector<std::string>{"hide", "hide-2", "show"}));
  EXPECT_EQ(seen, (std::vector<int64_t>{start + 200, start + 1200}));
  EXPECT_EQ(clock.monotonic_millis(), start + 5200);
  EXPECT_DOUBLE_EQ(clock.wall_seconds(), 1005.2);
  EXPECT_EQ(clock.pending(), 0u);
}

TEST(FakeClock, ATaskScheduledByATaskRunsWhenItsTimeFallsInTheSameSpan) {
  FakeClock clock;
  int runs = 0;
  clock.run_after(milliseconds(100), [&] {
    ++runs;
    clock.run_after(milliseconds(100), [&] { ++runs; });
  });
  clock.advance(150);
  EXPECT_EQ(runs, 1);
  clock.advance(50);
  EXPECT_EQ(runs, 2);
}

TEST(FakeClock, SetWallMovesBothClocksButJumpOnlyTheWallClock) {
  FakeClock clock(100.0);
  int runs = 0;
  clock.run_after(milliseconds(5000), [&] { ++runs; });
  const int64_t mono = clock.monotonic_millis();

  clock.jump(10'000.5);  // a manual clock change: nothing comes due
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(clock.monotonic_millis(), mono);
  EXPECT_EQ(clock.now_seconds(), 10'000);
  EXPECT_EQ(clock.wall_millis(), 10'000'500);

  clock.set_wall(10'005.5);  // five seconds pass
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(clock.monotonic_millis(), mono + 5000);
  EXPECT_DOUBLE_EQ(clock.wall_seconds(), 10'005.5);

  clock.set_wall(50.0);  // back in time: the monotonic clock stays
  EXPECT_EQ(clock.monotonic_millis(), mono + 5000);
  EXPECT_EQ(clock.now_seconds(), 50);
}

}  // namespace
}  // namespace ilvane
