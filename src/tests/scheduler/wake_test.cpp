/*
 * Checks how a wait on a wake channel ends: at its deadline, by a wake-up, or because the sender
 * is gone, and that the outcome says which. Each test makes its own channel, uses the sender from
 * its own thread or a second one, and times the wait on the steady clock. Upper time bounds are
 * loose so that a slow machine still passes.
 */
#include "platform/wake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace ilvane {
namespace {

using Ms = std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// The cast drops fractions of a millisecond, hence lower bounds such as 59 for a wait of 60.
int64_t elapsed_ms(SteadyClock::time_point since) {
  return std::chrono::duration_cast<Ms>(SteadyClock::now() - since).count();
}

TEST(WakeChannel, DeadlineElapsesWithoutWakeUps) {
  auto ch = make_wake_channel();
  ASSERT_TRUE(ch.ok()) << ch.error();
  auto t0 = SteadyClock::now();
  EXPECT_EQ(ch->receiver.wait(60), WaitOutcome::Deadline);
  int64_t took = elapsed_ms(t0);
  EXPECT_GE(took, 59);
  EXPECT_LT(took, 1000);

  // A zero wait must fire at once rather than disarm the timer and block.
  t0 = SteadyClock::now();
  EXPECT_EQ(ch->receiver.wait(0), WaitOutcome::Deadline);
  EXPECT_LT(elapsed_ms(t0), 1000);
}

TEST(WakeChannel, BurstOfWakeUpsCostsOneReturn) {
  auto ch = make_wake_channel();
  ASSERT_TRUE(ch.ok());
  // Sent before anyone waits: the wake-ups must be kept for the next wait, and the three together
  // may end just one.
  ch->sender->send();
  ch->sender->send();
  ch->sender->send();
  auto t0 = SteadyClock::now();
  EXPECT_EQ(ch->receiver.wait(5000), WaitOutcome::Woken);
  EXPECT_LT(elapsed_ms(t0), 1000);
  // The burst was drained: the next wait runs to its deadline.
  EXPECT_EQ(ch->receiver.wait(30), WaitOutcome::Deadline);
}

TEST(WakeChannel, WakeUpFromAnotherThreadEndsTheWait) {
  auto ch = make_wake_channel();
  ASSERT_TRUE(ch.ok());
  std::thread sender([&] {
    std::this_thread::sleep_for(Ms(50));
    ch->sender->send();
  });
  auto t0 = SteadyClock::now();
  EXPECT_EQ(ch->receiver.wait(10000), WaitOutcome::Woken);
  EXPECT_LT(elapsed_ms(t0), 5000);
  sender.join();
}

TEST(WakeChannel, EarlierExpiryDoesNotCutTheNextWaitShort) {
  auto ch = make_wake_channel();
  ASSERT_TRUE(ch.ok());
  // Woken before its 5 ms deadline; the timer then expires unread while nobody waits.
  ch->sender->send();
  EXPECT_EQ(ch->receiver.wait(5), WaitOutcome::Woken);
  std::this_thread::sleep_for(Ms(20));
  auto t0 = SteadyClock::now();
  // Were the old 5 ms expiry still pending, this wait would return at once instead of after 80 ms.
  EXPECT_EQ(ch->receiver.wait(80), WaitOutcome::Deadline);
  EXPECT_GE(elapsed_ms(t0), 79);
}

TEST(WakeChannel, DroppingTheSenderEndsAWaitWithoutDeadline) {
  auto ch = make_wake_channel();
  ASSERT_TRUE(ch.ok());
  std::thread dropper([&] {
    std::this_thread::sleep_for(Ms(30));
    ch->sender.reset();
  });
  EXPECT_EQ(ch->receiver.wait(std::nullopt), WaitOutcome::Closed);
  dropper.join();
  // Closed is a lasting state: a later wait without a deadline must return again, not block.
  EXPECT_EQ(ch->receiver.wait(std::nullopt), WaitOutcome::Closed);
}

}  // namespace
}  // namespace ilvane
