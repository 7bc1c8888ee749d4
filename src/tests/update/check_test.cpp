#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "update/install.h"
#include "update_fixture.h"

namespace ilvane::update {
namespace {

using testing::kManifestUrl;
using testing::UpdateTest;

class UpdateCheck : public UpdateTest {
 protected:
  void SetUp() override { start_updates(); }
  UpdateStatus status() { return update_status_snapshot(app()); }
  void set_status(std::string_view state) {
    auto s = updates().status.lock();
    s->state = state;
  }
  std::optional<std::string> pending_version() {
    auto p = updates().pending.lock();
    return p->release ? std::optional<std::string>(p->release->version) : std::nullopt;
  }
};

TEST_F(UpdateCheck, ARequestedCheckFindsAnUpdate) {
  EXPECT_EQ(status().state, "idle");
  serve_manifest("1.2.0", R"("\n  Calmer cards.\n")");
  auto answer = call_async("update_check");
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(
      answer.value,
      R"({"state":"available","current":"1.1.0","version":"1.2.0","notes":"Calmer cards.","progress":null,"error":null})");
  EXPECT_EQ(event_states(), (std::vector<std::string>{"checking", "available"}));
  EXPECT_EQ(update_events().back(), *json::parse(answer.value));
  EXPECT_EQ(pending_version(), "1.2.0");
  // The check is given 20 seconds.
  ASSERT_EQ(http->requests().size(), 1u);
  EXPECT_LE(http->requests()[0].limit, std::chrono::seconds(20));
  EXPECT_GT(http->requests()[0].limit, std::chrono::seconds(19));
}

TEST_F(UpdateCheck, ARequestedCheckWithoutNetworkKeepsWhatAnEarlierOneFound) {
  serve_manifest("1.2.0", R"("Notes")");
  check_for_updates(app(), false);
  shell.clear_records();

  cut_network();
  auto answer = call_async("update_check");
  ASSERT_TRUE(answer.ok);
  const auto events = update_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].at("state"), "checking");
  EXPECT_EQ(events[0].at("version"), "1.2.0");
  EXPECT_EQ(events[1], *json::parse(R"({"state":"error","current":"1.1.0","version":"1.2.0","notes":"Notes",
      "progress":null,"error":"Couldn't check for updates. Check your internet connection and try again."})"));
  EXPECT_EQ(pending_version(), "1.2.0");

  // The next requested check clears the error while it runs.
  serve_manifest("1.1.0");
  (void)call_async("update_check");
  EXPECT_EQ(update_events()[2].at("error"), nullptr);
  EXPECT_EQ(status(), (UpdateStatus{"none", "1.1.0", {}, {}, {}, {}}));
  EXPECT_EQ(pending_version(), "1.2.0");  // no update found: what waits stays
}

TEST_F(UpdateCheck, ABackgroundFailureWritesBackTheStateItStartedFrom) {
  serve_manifest("1.2.0", R"("Notes")");
  check_for_updates(app(), false);
  EXPECT_EQ(event_states(), (std::vector<std::string>{"available"}));  // no "checking" in the background
  shell.clear_records();
  const UpdateStatus before = status();

  cut_network();
  check_for_updates(app(), false);
  EXPECT_EQ(event_states(), (std::vector<std::string>{"available"}));
  EXPECT_EQ(status(), before);

  // From "idle" too, and a manifest that cannot be read counts as a failure.
  set_status("idle");
  http->set_route(kManifestUrl, {.body = "<html>"});
  shell.clear_records();
  check_for_updates(app(), false);
  EXPECT_EQ(event_states(), (std::vector<std::string>{"idle"}));
  EXPECT_EQ(status().error, std::nullopt);
}

TEST_F(UpdateCheck, NoCheckStartsWhileOneRunsOrAnInstallRuns) {
  serve_manifest("1.2.0");
  for (const char* state : {"checking", "downloading", "installing"}) {
    set_status(state);
    shell.clear_records();
    auto answer = call_async("update_check");
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(json::parse(answer.value)->at("state"), state);
    EXPECT_TRUE(update_events().empty()) << state;
  }
  EXPECT_TRUE(http->requests().empty());
}

TEST_F(UpdateCheck, ACheckEndingDuringAnInstallLeavesTheInstallAlone) {
  // The check is held in the middle of its request while an install begins.
  std::promise<void> install_began;
  auto began = install_began.get_future().share();
  std::atomic<bool> in_request{false};
  http->set_route(kManifestUrl, {.body = testing::manifest_json("1.3.0", "null"), .on_request = [&, began] {
                                   in_request = true;
                                   began.wait();
                                 }});
  {
    auto p = updates().pending.lock();
    p->release = Release{"1.2.0", {}, testing::kPackageUrl, "sig"};
  }
  std::thread check([&] { check_for_updates(app(), true); });
  while (!in_request) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The install's download stalls until the check has ended.
  std::promise<void> check_ended;
  auto ended = check_ended.get_future().share();
  http->set_route(testing::kPackageUrl,
                  {.failure = HttpFailure{HttpFailure::Kind::Network, "reset", 0}, .on_request = [&, ended] {
                     install_began.set_value();
                     ended.wait();
                   }});
  std::thread install([&] { EXPECT_FALSE(install_update(app())); });
  check.join();
  EXPECT_EQ(status().state, "downloading");  // not overwritten by the check's "available"
  // The newer release waits, but cannot be installed while this install runs.
  EXPECT_EQ(install_update(app()).error(), kNothingPending);
  check_ended.set_value();
  install.join();

  // The failed install did not put its older release over the newer one.
  EXPECT_EQ(pending_version(), "1.3.0");
  EXPECT_EQ(status().state, "error");
  EXPECT_EQ(status().version, "1.3.0");
}

TEST_F(UpdateCheck, TheBackgroundThreadChecksAfterItsFirstDelay) {
  st->services.updates.reset();
  UpdateSetup s = setup();
  s.start_thread = true;
  s.times.first_check = std::chrono::milliseconds(300);
  serve_manifest("1.2.0");
  const auto started = std::chrono::steady_clock::now();
  init_updates(app(), s);
  while (http->requests().empty() && std::chrono::steady_clock::now() - started < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
  ASSERT_EQ(http->requests().size(), 1u);
  // The thread outlives this test; leave it a state that lives as long as it does.
  // (It sleeps for the six-hour interval now.)
  while (status().state != "available") std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace
}  // namespace ilvane::update
