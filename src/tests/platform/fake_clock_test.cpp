/*
 * Checks the clock that other tests steer by hand, which keeps a wall time and a monotonic time
 * and runs scheduled tasks. Tasks are due on the monotonic time, so they run when advance or a
 * forward set_wall moves it, and jump leaves them waiting. The last test drives both times to the
 * ends of the 64-bit millisecond range.
 */
#include "platform/fake/fake_clock.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace ilvane {
namespace {

using std::chrono::milliseconds;

// Tasks are added out of due order on purpose. Two with the same due time run in the order they
// were added, and each reads its own due time from the clock, even while advance is on its way to
// a later point.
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

  // One millisecond short of the first due time. The next advance lands exactly on it, which is
  // enough for the task to run.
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
    // Counted from the due time of the outer task, so it is due at 200. Counted from the end of
    // the first advance it would be due at 250 and miss the second one, which ends at 200.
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
  // Whole seconds drop the fraction: 10'000.5 reads as 10'000.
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

// Each setting fits in 64-bit milliseconds, but its distance from the time before it
// may not: the clocks must land where they were told (or stop at the end of the range)
// and the monotonic clock must never run backward.
TEST(FakeClock, SettingsFarFromTheCurrentTimeNeitherWrapNorRunTimeBackward) {
  struct Step {
    enum { Clock, Jump } op;
    double seconds;
  };
  // The first setting lies 9,223,373,804,112,900,000 milliseconds below the starting time, more
  // than the 64-bit maximum of 9,223,372,036,854,775,807, so a plain subtraction would overflow.
  const std::vector<std::vector<Step>> cases = {
      {{Step::Clock, -9223372036854000.0}},
      {{Step::Jump, -9223372036854000.0}, {Step::Clock, 1767258900.0}},
      {{Step::Clock, 9223372036854000.0}},
      {{Step::Clock, 9223372036854000.0}, {Step::Jump, -9223372036854.0}, {Step::Clock, 9223372036854.0}},
      {{Step::Clock, 9223372036854000.0}, {Step::Clock, 9223372036854.0}, {Step::Clock, 9223372036854775.0}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    FakeClock clock(1767258900.0);
    int runs = 0;
    clock.run_after(milliseconds(1), [&] { ++runs; });
    for (const Step& step : cases[i]) {
      const int64_t wall_before = clock.wall_millis();
      const int64_t mono_before = clock.monotonic_millis();
      // The same conversion to milliseconds for each step, so the wall clock is held to the exact
      // value and not to a rounded one.
      const auto target = static_cast<int64_t>(step.seconds * 1000.0);
      if (step.op == Step::Clock) {
        clock.set_wall(step.seconds);
      } else {
        clock.jump(step.seconds);
      }
      EXPECT_EQ(clock.wall_millis(), target);
      EXPECT_GE(clock.monotonic_millis(), mono_before);
      if (step.op == Step::Clock && target > wall_before) {
        EXPECT_GT(clock.monotonic_millis(), mono_before) << "time passed forward";
        // Every forward step in the table covers far more than the task's one millisecond. The
        // count stays at 1 over later steps because a task runs once.
        EXPECT_EQ(runs, 1);
      } else {
        EXPECT_EQ(clock.monotonic_millis(), mono_before);
      }
    }
    // Tasks scheduled at the end of the range still come due without wrapping.
    bool late = false;
    clock.run_after(milliseconds(1000), [&] { late = true; });
    // The clock has already moved forward in several cases, so adding this span would pass the
    // maximum. It has to stop there and still run the task.
    clock.advance(std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(late);
    EXPECT_EQ(clock.monotonic_millis(), std::numeric_limits<int64_t>::max());
  }
}

}  // namespace
}  // namespace ilvane
