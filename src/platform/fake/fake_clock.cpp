#include "platform/fake/fake_clock.h"

#include <algorithm>
#include <cmath>

#include "util/saturating.h"

namespace ilvane {

int64_t FakeClock::to_ms(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1000.0)); }

double FakeClock::wall_seconds() {
  std::lock_guard lock(mu_);
  return static_cast<double>(wall_ms_) / 1000.0;
}

int64_t FakeClock::wall_millis() {
  std::lock_guard lock(mu_);
  return wall_ms_;
}

int64_t FakeClock::monotonic_millis() {
  std::lock_guard lock(mu_);
  return mono_ms_;
}

void FakeClock::run_after(std::chrono::milliseconds delay, std::function<void()> task) {
  std::lock_guard lock(mu_);
  tasks_.push_back(Task{add_saturating(mono_ms_, std::max<int64_t>(delay.count(), 0)), seq_++, std::move(task)});
}

size_t FakeClock::pending() const {
  std::lock_guard lock(mu_);
  return tasks_.size();
}

void FakeClock::advance(int64_t ms) {
  if (ms <= 0) return;
  // The driver accepts any wall time whose milliseconds fit in 64 bits, so a step can
  // reach past the end of the monotonic range: time then stops at the end.
  const int64_t target = add_saturating(monotonic_millis(), ms);
  // Step from task to task so a task sees the time it was due at, and tasks it
  // schedules within the span also run.
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard lock(mu_);
      auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
      });
      if (next == tasks_.end() || next->due > target) {
        wall_ms_ = add_saturating(wall_ms_, target - mono_ms_);
        mono_ms_ = target;
        return;
      }
      const int64_t step = std::max<int64_t>(next->due - mono_ms_, 0);
      wall_ms_ = add_saturating(wall_ms_, step);
      mono_ms_ += step;
      fn = std::move(next->fn);
      tasks_.erase(next);
    }
    fn();
  }
}

void FakeClock::set_wall(double seconds) {
  const int64_t target = to_ms(seconds);
  int64_t delta;
  {
    std::lock_guard lock(mu_);
    // Both ends fit in 64 bits but their distance may not; a saturated distance still
    // tells forward from backward.
    delta = sub_saturating(target, wall_ms_);
    if (delta <= 0) {
      wall_ms_ = target;
      return;
    }
  }
  advance(delta);
  std::lock_guard lock(mu_);
  wall_ms_ = target;
}

void FakeClock::jump(double seconds) {
  std::lock_guard lock(mu_);
  wall_ms_ = to_ms(seconds);
}

}  // namespace ilvane
