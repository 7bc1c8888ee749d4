// The do-not-disturb switch on a fake desktop: the person's value is put back, requests
// keep their order, and other desktops fail with the sentence.

#include <gtest/gtest.h>

#include <vector>

#include "focus/dnd.h"
#include "platform/fake/fake_banners.h"

namespace ilvane {
namespace {

struct Fixture {
  std::shared_ptr<FakeBanners::State> banners = std::make_shared<FakeBanners::State>();
  DndSwitch sw{std::make_unique<FakeBanners>(banners)};
};

TEST(DndSwitch, OnThenOffPutsBackThePersonsValue) {
  for (bool person_value : {true, false}) {
    Fixture f;
    f.banners->shown = person_value;
    ASSERT_TRUE(f.sw.set_system_dnd(true).ok());
    EXPECT_FALSE(f.banners->shown);
    EXPECT_TRUE(f.sw.holding());
    // A second "on" while we hold it must not take our own value for the person's.
    ASSERT_TRUE(f.sw.set_system_dnd(true).ok());
    ASSERT_TRUE(f.sw.set_system_dnd(false).ok());
    EXPECT_EQ(f.banners->shown, person_value) << person_value;
    EXPECT_FALSE(f.sw.holding());
  }
}

TEST(DndSwitch, OffWithoutOurOnTouchesNothing) {
  Fixture f;
  f.banners->shown = false;  // the person silenced banners themselves
  ASSERT_TRUE(f.sw.set_system_dnd(false).ok());
  EXPECT_FALSE(f.banners->shown);
  EXPECT_EQ(f.banners->writes, 0);
}

TEST(DndSwitch, OtherDesktopsRefuseBothWays) {
  Fixture f;
  f.banners->supported = false;
  EXPECT_FALSE(f.sw.supported());
  for (bool on : {true, false}) {
    auto r = f.sw.set_system_dnd(on);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), kDndUnsupported);
  }
  EXPECT_EQ(f.banners->writes, 0);

  DndSwitch none(nullptr);
  EXPECT_FALSE(none.supported());
  EXPECT_EQ(none.set_system_dnd(true).error(), kDndUnsupported);
}

TEST(DndSwitch, FailuresKeepWhatIsNeededToRestore) {
  Fixture f;
  f.banners->fail_read = "no settings daemon";
  EXPECT_EQ(f.sw.set_system_dnd(true).error(), "no settings daemon");
  EXPECT_FALSE(f.sw.holding());
  EXPECT_TRUE(f.banners->shown);

  f.banners->fail_read.reset();
  ASSERT_TRUE(f.sw.set_system_dnd(true).ok());
  f.banners->fail_write = "read-only key";
  EXPECT_EQ(f.sw.set_system_dnd(false).error(), "read-only key");
  EXPECT_TRUE(f.sw.holding());  // still ours to put back
  f.banners->fail_write.reset();
  ASSERT_TRUE(f.sw.set_system_dnd(false).ok());
  EXPECT_TRUE(f.banners->shown);
}

TEST(DndSwitch, QueuedRequestsRunInOrder) {
  Fixture f;
  std::mutex mu;
  std::vector<int> done;
  for (int i = 0; i < 200; ++i) {
    f.sw.request(i % 2 == 0, [&, i](const Status& r) {
      EXPECT_TRUE(r.ok());
      std::lock_guard lock(mu);
      done.push_back(i);
    });
  }
  f.sw.flush();
  ASSERT_EQ(done.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(done[i], i);
  EXPECT_TRUE(f.banners->shown);  // the last request was "off"
  EXPECT_FALSE(f.sw.holding());

  // A direct request waits for the queue before it.
  f.sw.request(true);
  ASSERT_TRUE(f.sw.set_system_dnd(false).ok());
  EXPECT_TRUE(f.banners->shown);
}

TEST(DndSwitch, DestroyingFinishesQueuedRequests) {
  auto banners = std::make_shared<FakeBanners::State>();
  {
    DndSwitch sw(std::make_unique<FakeBanners>(banners));
    sw.request(true);
  }
  EXPECT_FALSE(banners->shown);
}

}  // namespace
}  // namespace ilvane
