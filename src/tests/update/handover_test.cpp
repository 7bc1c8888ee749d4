/*
 * Starts real sleep processes in the role of the old program and times how long
 * wait_for_replaced_process holds its caller back for the pid in --after-update.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>

#include "update/handover.h"

extern char** environ;

namespace ilvane::update {
namespace {

using namespace std::chrono;

pid_t start_sleep(const char* seconds) {
  pid_t pid = -1;
  const char* argv[] = {"sleep", seconds, nullptr};
  EXPECT_EQ(posix_spawnp(&pid, "sleep", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  return pid;
}

milliseconds time_waiting(const std::vector<std::string>& args, milliseconds limit = seconds(10)) {
  const auto start = steady_clock::now();
  wait_for_replaced_process(args, limit);
  return duration_cast<milliseconds>(steady_clock::now() - start);
}

TEST(HandOver, TheNewVersionWaitsForTheOldProcessToEnd) {
  const pid_t old = start_sleep("0.5");
  // The child is reaped only further down, so the wait has to end although this test has not yet
  // collected it. The upper bound of 5 s lies below the default limit of 10 s, so a wait that
  // merely ran out of time fails.
  const auto waited = time_waiting({"ilvane", "--after-update=" + std::to_string(old)});
  EXPECT_GE(waited, milliseconds(400));
  EXPECT_LT(waited, seconds(5));
  // Reaping frees the pid, so the same argument now names a process that is gone.
  waitpid(old, nullptr, 0);

  // Gone already, no such argument, or a malformed one: no wait.
  EXPECT_LT(time_waiting({"ilvane", "--after-update=" + std::to_string(old)}), milliseconds(100));
  EXPECT_LT(time_waiting({"ilvane", "--minimized"}), milliseconds(100));
  EXPECT_LT(time_waiting({"ilvane", "--after-update=12x"}), milliseconds(100));

  // One that does not end is waited for only up to the limit.
  const pid_t stuck = start_sleep("30");
  const auto limited = time_waiting({"ilvane", "--after-update=" + std::to_string(stuck)}, milliseconds(300));
  EXPECT_GE(limited, milliseconds(250));
  EXPECT_LT(limited, seconds(5));
  // Without the kill, waitpid would block for the rest of the 30 s sleep.
  kill(stuck, SIGKILL);
  waitpid(stuck, nullptr, 0);
}

}  // namespace
}  // namespace ilvane::update
