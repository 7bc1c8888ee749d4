#pragma once
// A clock for tests: time moves only when told, and the run_after tasks that come due
// run on the caller of set_wall/advance, in the order they fall due.

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/clock.h"

namespace ilvane {

class FakeClock : public Clock {
 public:
  explicit FakeClock(double wall_seconds = 1'700'000'000.0) : wall_ms_(to_ms(wall_seconds)) {}

  double wall_seconds() override;
  int64_t wall_millis() override;
  int64_t monotonic_millis() override;
  void run_after(std::chrono::milliseconds delay, std::function<void()> task) override;

  // Moves both clocks forward by ms (not backward) and runs what came due.
  void advance(int64_t ms);
  // Sets the wall clock; the monotonic clock moves by the same amount (time passed).
  // A setting in the past moves only the wall clock. Runs what came due.
  void set_wall(double seconds);
  // A manual clock change: only the wall clock moves, no task comes due.
  void jump(double seconds);

  // Tasks scheduled and not yet run.
  size_t pending() const;

 private:
  struct Task {
    int64_t due;   // monotonic ms
    uint64_t seq;  // keeps equal due times in scheduling order
    std::function<void()> fn;
  };
  static int64_t to_ms(double seconds);

  mutable std::mutex mu_;
  int64_t wall_ms_;
  int64_t mono_ms_ = 1'000'000;
  uint64_t seq_ = 0;
  std::vector<Task> tasks_;
};

}  // namespace ilvane
