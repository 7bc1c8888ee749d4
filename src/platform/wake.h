#pragma once
// The scheduler's wake-up channel: an eventfd that any thread can signal, and a
// CLOCK_BOOTTIME timerfd for the deadline, waited on together in one poll. The boot-time
// clock keeps counting through suspend, so a deadline that passed while the machine
// slept fires at resume.

#include <cstdint>
#include <memory>
#include <optional>

#include "util/result.h"

namespace ilvane {

struct WakeCore;

// The sending end (one per channel, kept in AppState). When it is destroyed the
// receiver learns that nobody can wake it any more and its thread ends.
class WakeSender {
 public:
  explicit WakeSender(std::shared_ptr<WakeCore> core) : core_(std::move(core)) {}
  WakeSender(const WakeSender&) = delete;
  WakeSender& operator=(const WakeSender&) = delete;
  ~WakeSender();

  // Never blocks; a signal to a receiver that has ended is ignored.
  void send() const;

 private:
  std::shared_ptr<WakeCore> core_;
};

enum class WaitOutcome { Deadline, Woken, Closed };

// The receiving end, owned by the scheduler thread.
class WakeReceiver {
 public:
  explicit WakeReceiver(std::shared_ptr<WakeCore> core) : core_(std::move(core)) {}

  // Waits until timeout_ms have passed on the boot-time clock (no deadline when
  // absent), a wake-up arrives, or every sender is gone. Wake-ups that piled up are
  // all taken at once, so a burst costs one return.
  WaitOutcome wait(std::optional<int64_t> timeout_ms);

 private:
  std::shared_ptr<WakeCore> core_;
};

struct WakeChannel {
  std::unique_ptr<WakeSender> sender;
  WakeReceiver receiver;
};

Result<WakeChannel> make_wake_channel();

}  // namespace ilvane
