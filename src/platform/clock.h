#pragma once
// Time as the application sees it: the wall clock, a monotonic reading that keeps
// counting through suspend, and short delayed tasks (pop-up show and hide, the close
// hint, the do-not-disturb test). Tests use FakeClock, whose time moves only when told.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>

namespace ilvane {

class Clock {
 public:
  virtual ~Clock() = default;

  // Unix time in seconds with its fraction.
  virtual double wall_seconds() = 0;
  // Unix time in whole milliseconds.
  virtual int64_t wall_millis() = 0;
  // Milliseconds since an arbitrary start; never goes back, and counts time spent
  // suspended, so a laptop's sleep is not mistaken for a clock change.
  virtual int64_t monotonic_millis() = 0;
  // Runs task once, after delay, on the clock's task thread (the GTK main loop in the
  // program; the caller of FakeClock::advance in tests).
  virtual void run_after(std::chrono::milliseconds delay, std::function<void()> task) = 0;

  // Whole Unix seconds, the fraction dropped.
  int64_t now_seconds() { return static_cast<int64_t>(std::floor(wall_seconds())); }
};

// The system clocks; run_after sleeps on a short-lived thread of its own.
class SystemClock : public Clock {
 public:
  double wall_seconds() override;
  int64_t wall_millis() override;
  int64_t monotonic_millis() override;
  void run_after(std::chrono::milliseconds delay, std::function<void()> task) override;
};

}  // namespace ilvane
