#include "platform/wake.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace ilvane {

struct WakeCore {
  int event_fd = -1;
  int timer_fd = -1;
  std::atomic<bool> closed{false};

  WakeCore() = default;
  WakeCore(const WakeCore&) = delete;
  WakeCore& operator=(const WakeCore&) = delete;
  ~WakeCore() {
    if (event_fd >= 0) ::close(event_fd);
    if (timer_fd >= 0) ::close(timer_fd);
  }

  void signal() const {
    uint64_t one = 1;
    // EAGAIN means the counter is saturated: the receiver will wake anyway.
    ssize_t n = ::write(event_fd, &one, sizeof one);
    (void)n;
  }
};

Result<WakeChannel> make_wake_channel() {
  auto core = std::make_shared<WakeCore>();
  core->event_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (core->event_fd < 0) return err(std::string("eventfd: ") + std::strerror(errno));
  core->timer_fd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (core->timer_fd < 0) return err(std::string("timerfd: ") + std::strerror(errno));
  WakeChannel ch{std::make_unique<WakeSender>(core), WakeReceiver(core)};
  return ch;
}

WakeSender::~WakeSender() {
  core_->closed.store(true);
  core_->signal();
}

void WakeSender::send() const { core_->signal(); }

WaitOutcome WakeReceiver::wait(std::optional<int64_t> timeout_ms) {
  if (core_->closed.load()) return WaitOutcome::Closed;

  itimerspec timer{};
  if (timeout_ms) {
    int64_t ms = *timeout_ms < 0 ? 0 : *timeout_ms;
    timer.it_value.tv_sec = static_cast<time_t>(ms / 1000);
    timer.it_value.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    // An all-zero value would disarm the timer instead of firing at once.
    if (timer.it_value.tv_sec == 0 && timer.it_value.tv_nsec == 0) timer.it_value.tv_nsec = 1;
  }
  // Re-arming resets the expiry count, so an expiry left from an earlier wait cannot
  // end this one early.
  uint64_t count = 0;
  ::timerfd_settime(core_->timer_fd, 0, &timer, nullptr);

  pollfd fds[2] = {{core_->event_fd, POLLIN, 0}, {core_->timer_fd, POLLIN, 0}};
  for (;;) {
    int rc = ::poll(fds, 2, -1);
    if (rc < 0) {
      if (errno == EINTR) continue;
      // Polling itself failed: behave as a deadline so the caller's loop goes on.
      return WaitOutcome::Deadline;
    }
    break;
  }

  bool woken = false;
  if (fds[0].revents & POLLIN) {
    // One read empties the counter: every wake-up sent so far is taken at once.
    woken = ::read(core_->event_fd, &count, sizeof count) > 0;
  }
  if (core_->closed.load()) return WaitOutcome::Closed;
  if (woken) return WaitOutcome::Woken;
  while (::read(core_->timer_fd, &count, sizeof count) > 0) {
  }
  return WaitOutcome::Deadline;
}

}  // namespace ilvane
