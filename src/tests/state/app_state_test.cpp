/*
 * Checks the state that the application's threads share: its values at the start, the wake-up path
 * to the scheduler, and the settings under their lock. The harness builds a new state on a new
 * database for each fixture test. Settings are read through snapshots, which later writes must not
 * change. The threaded tests hold the code to its locking rules: a failure frees the lock, and a
 * writer lets go of the settings before it takes the database. The last test uses no fixture,
 * because the crash folder belongs to the process.
 */
#include "state/app_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "app_harness.h"

namespace ilvane {
namespace {

struct StateFixture : testing::AppHarness {
  StateFixture() : AppHarness({.settings = testing::StartSettings::Loaded}) {}
};

TEST_F(StateFixture, StartsWithEmptyQueueRestingTimerAndNoSender) {
  EXPECT_EQ(st->data_dir, dir.path());
  {
    auto q = st->cards.lock();
    EXPECT_TRUE(q->waiting.empty());
    EXPECT_TRUE(q->visible.empty());
    EXPECT_EQ(q->height, 0.0);
    EXPECT_FALSE(q->ready);
  }
  EXPECT_EQ(*st->focus.lock(), initial_focus_state());
  EXPECT_EQ(*st->wake_sender.lock(), nullptr);
  EXPECT_EQ(settings_snapshot(*st), default_settings());
}

TEST_F(StateFixture, WakeWithoutSchedulerDoesNothingThenReachesSender) {
  wake_scheduler(*st);  // nobody listens yet: no effect, no failure
  auto channel = make_wake_channel();
  ASSERT_TRUE(channel.ok()) << channel.error();
  *st->wake_sender.lock() = std::move(channel->sender);
  // The wake sent before there was a sender is not kept for later, so this wait runs its full 100
  // ms.
  EXPECT_EQ(channel->receiver.wait(100), WaitOutcome::Deadline);
  wake_scheduler(*st);
  // Two wakes with no wait between them merge into one: the first wait returns at once and the
  // second runs out.
  wake_scheduler(*st);
  EXPECT_EQ(channel->receiver.wait(100), WaitOutcome::Woken);
  EXPECT_EQ(channel->receiver.wait(100), WaitOutcome::Deadline);
}

TEST_F(StateFixture, SnapshotIsIndependentOfLaterWrites) {
  Settings before = settings_snapshot(*st);
  {
    auto s = st->settings.lock();
    s->theme = "dark";
    s->snoozeOptions.push_back(90);
  }
  EXPECT_EQ(before.theme, "system");
  EXPECT_EQ(before.snoozeOptions, default_settings().snoozeOptions);
  Settings after = settings_snapshot(*st);
  EXPECT_EQ(after.theme, "dark");
  EXPECT_EQ(after.snoozeOptions.back(), 90);
}

TEST_F(StateFixture, SettingsStayUsableAfterAFailureWhileLocked) {
  // The exception unwinds through the guard, which must free the lock, or the snapshot below would
  // wait forever. It is caught inside the thread, since one that escapes a thread ends the
  // process. The change made before the throw stays.
  std::thread failing([&] {
    try {
      auto s = st->settings.lock();
      s->theme = "light";
      throw std::runtime_error("boom");
    } catch (const std::exception&) {
    }
  });
  failing.join();
  EXPECT_EQ(settings_snapshot(*st).theme, "light");
}

TEST_F(StateFixture, ConcurrentSettingsWritesAreNotLostDuringDatabaseWork) {
  // A pass holds db then takes a settings copy; a tray-style writer changes settings in
  // place then saves under db. Both orders must finish and the write must survive.
  std::atomic<bool> stop{false};
  std::thread pass([&] {
    while (!stop) {
      auto db = st->db.lock();
      Settings copy = settings_snapshot(*st);
      (void)copy;
    }
  });
  for (int i = 0; i < 200; ++i) {
    Settings copy;
    {
      // The settings lock ends with this block, before db is taken. Holding it while waiting for
      // db would deadlock with the pass, which holds db and waits for the settings.
      auto s = st->settings.lock();
      s->pausedUntil = 1000 + i;
      copy = clone_settings(*s);
    }
    auto db = st->db.lock();
    ASSERT_TRUE(save_settings(db->get(), copy).ok());
  }
  stop = true;
  pass.join();
  auto db = st->db.lock();
  auto stored = load_settings(db->get());
  ASSERT_TRUE(stored.ok());
  // The last round has i = 199, so 1000 + 199 = 1199 must be both stored and in memory.
  EXPECT_EQ(stored->pausedUntil, 1199);
  EXPECT_EQ(settings_snapshot(*st).pausedUntil, 1199);
}

// Holds only while nothing earlier in this process has set the folder. The second call is refused
// and the first path stays.
TEST(ProcessCells, CrashDirIsSetOnce) {
  EXPECT_TRUE(crash_dir().empty());
  EXPECT_TRUE(set_crash_dir("/tmp/first"));
  EXPECT_FALSE(set_crash_dir("/tmp/second"));
  EXPECT_EQ(crash_dir(), std::filesystem::path("/tmp/first"));
}

}  // namespace
}  // namespace ilvane
