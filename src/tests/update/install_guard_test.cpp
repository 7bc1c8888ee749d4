/*
 * Covers when update_install is refused and what a failed install leaves behind. The fixture first
 * runs a check against a manifest offering 1.2.0, so both tests start with a release pending. One
 * test then blocks the install with a focus session; the other holds a download open with promises
 * while a second install is asked for. A refusal shows in the command's answer alone, while a
 * failed download also sends events.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "focus/focus.h"
#include "update/install.h"
#include "update_fixture.h"

namespace ilvane::update {
namespace {

using testing::kPackageUrl;

class InstallGuards : public testing::UpdateTest {
 protected:
  void SetUp() override {
    start_updates();
    serve_manifest("1.2.0", R"("Notes")");
    check_for_updates(app(), false);
    // Drops what the check itself sent, so the tests see the events of their own steps.
    shell.clear_records();
  }
  bool pending() { return updates().pending.lock()->release.has_value(); }
  UpdateStatus status() { return update_status_snapshot(app()); }
};

TEST_F(InstallGuards, ARunningFocusSessionOrNoUpdateRefusesWithoutAnEvent) {
  start_focus_phase(app(), "focus", 25);
  shell.clear_records();
  const UpdateStatus before = status();
  auto answer = call_async("update_install");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, kFocusRunning);
  EXPECT_TRUE(update_events().empty());
  EXPECT_EQ(status(), before);
  EXPECT_TRUE(pending());
  EXPECT_EQ(http->requests().size(), 1u);  // only the check's

  // A paused session does not block: the install runs (and fails here on the network).
  pause_focus(app());
  answer = call_async("update_install");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, "`Could not resolve host`");
  EXPECT_EQ(event_states(), (std::vector<std::string>{"downloading", "error"}));

  reset_focus(app());
  // A second registration is dropped while one exists, so the old one has to go before
  // start_updates can give a fresh state without a release.
  st->services.updates.reset();
  start_updates();  // nothing found yet
  shell.clear_records();
  answer = call_async("update_install");
  EXPECT_EQ(answer.value, kNothingPending);
  EXPECT_TRUE(update_events().empty());
  // clear_records does not empty this list, so it spans the whole test: the session's start and
  // the one install that got as far as the download.
  EXPECT_EQ(tracked_events(), (std::vector<std::string>{"focus_started", "update_failed"}));  // one failure only
}

TEST_F(InstallGuards, ASecondInstallWhileOneRunsFindsNothingReady) {
  std::promise<void> release;
  auto go = release.get_future().share();
  std::promise<void> downloading;
  // The handler holds its own copy of go and blocks the request until release is set. A second
  // request would call set_value again, which throws.
  http->set_route(kPackageUrl, {.failure = HttpFailure{HttpFailure::Kind::Network, "reset", 0}, .on_request = [&, go] {
                                  downloading.set_value();
                                  go.wait();
                                }});
  auto first = shell.invoke("main", "update_install");
  // Once the request has begun, it is certain that the second install overlaps the first.
  downloading.get_future().wait();
  auto second = call_async("update_install");
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.value, kNothingPending);
  EXPECT_FALSE(first->answered);
  release.set_value();
  ASSERT_TRUE(FakeShell::wait_for_answer(first, std::chrono::seconds(10)));
  EXPECT_EQ(first->value, "`reset`");
  // After the failure the release waits again, ready for another try.
  EXPECT_TRUE(pending());
  EXPECT_EQ(status().state, "error");
  EXPECT_EQ(status().error, kDidNotFinish);
  EXPECT_EQ(status().version, "1.2.0");
  EXPECT_EQ(status().notes, "Notes");
  EXPECT_EQ(status().progress, std::nullopt);
}

}  // namespace
}  // namespace ilvane::update
