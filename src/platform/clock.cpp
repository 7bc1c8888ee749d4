/*
 * Reads the system clocks through clock_gettime and gives each delayed task a detached thread.
 */
#include "platform/clock.h"

#include <time.h>

#include <thread>

namespace ilvane {

namespace {
// Drops the part below a millisecond: 2 s and 1999999 ns give 2001.
int64_t to_millis(const timespec& ts) { return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000; }
}  // namespace

double SystemClock::wall_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

int64_t SystemClock::wall_millis() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return to_millis(ts);
}

int64_t SystemClock::monotonic_millis() {
  timespec ts{};
  // On Linux CLOCK_MONOTONIC stands still during suspend; CLOCK_BOOTTIME goes on counting.
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return to_millis(ts);
}

void SystemClock::run_after(std::chrono::milliseconds delay, std::function<void()> task) {
  std::thread([delay, task = std::move(task)] {
    std::this_thread::sleep_for(delay);
    task();
  }).detach();
}

}  // namespace ilvane
