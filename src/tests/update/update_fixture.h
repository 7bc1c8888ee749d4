/*
 * Gives update tests a complete, working setup that they can spoil one part at a time. The
 * constructor writes the two program files and hooks usage tracking, but registers nothing; a test
 * calls start_updates, or init_updates with a changed setup(), before it uses updates(). Routes
 * set on the shared fake client decide what a check finds. Results are then read back from command
 * answers, shell events and tracked names.
 */
#pragma once
// The shared state with the update state registered on a signing key made for the
// test, a stand-in program and view host in their own folder, and an in-memory HTTPS
// client that serves the release manifest.

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "../commands/command_fixture.h"
#include "platform/fake/fake_http.h"
#include "signing.h"
#include "update/check.h"
#include "update/status.h"

namespace ilvane::update::testing {

inline const std::string kManifestUrl = "https://releases.test/latest.json";
inline const std::string kPackageUrl = "https://releases.test/ilvane-1.2.0";

// version and notes_json are inserted as they stand, so notes need their own JSON quotes; url and
// signature go through the JSON library and are escaped. The last two braces close platforms and
// the whole object.
inline std::string manifest_json(const std::string& version, const std::string& notes_json,
                                 const std::string& url = kPackageUrl, const std::string& signature = "sig") {
  nlohmann::json platform = {{"url", url}, {"signature", signature}};
  return R"({"version":")" + version + R"(","notes":)" + notes_json + R"(,"platforms":{"linux-x86_64":)" +
         platform.dump() + "}}";
}

class UpdateTest : public ilvane::testing::CommandTest {
 protected:
  UpdateTest() {
    EXPECT_TRUE(signer.ok());
    std::filesystem::create_directories(dir.path() / "bin");
    // The sizes matter: the package limit is computed from this file and the view host.
    ilvane::testing::write_file(exe, std::string(300'000, '#'));
    ::chmod(exe.c_str(), 0755);
    ilvane::testing::write_file(host, std::string(kHostSize, '#'));
    ::chmod(host.c_str(), 0755);
    st->services.track_usage = [this](std::string_view name, std::string_view) {
      // The lock is needed because asynchronous commands may track usage while the test thread
      // reads the list. The second argument is not recorded.
      std::lock_guard lock(mu);
      tracked.emplace_back(name);
    };
  }

  UpdateSetup setup() {
    UpdateSetup s;
    s.updater_json = nlohmann::json{{"endpoints", {kManifestUrl}}, {"pubkey", signer.pubkey_setting()}}.dump();
    s.current_version = "1.1.0";
    s.executable = exe;
    s.http = http;
    // The tests trigger checks themselves, which keeps the list of requests predictable.
    s.start_thread = false;
    return s;
  }
  void start_updates() { init_updates(app(), setup()); }
  // Valid only after a registration, since the pointer is dereferenced unchecked.
  Updates& updates() { return *st->services.updates; }

  void serve_manifest(const std::string& version, const std::string& notes_json = "null") {
    http->set_route(kManifestUrl, {.body = manifest_json(version, notes_json)});
  }
  // Fails the manifest address alone; a route for the package stays as it was.
  void cut_network() { http->set_route(kManifestUrl, {.failure = HttpFailure{HttpFailure::Kind::Network, "down", 0}}); }

  // Runs an asynchronous command and waits for its answer.
  FakeShell::Answer call_async(const std::string& name) {
    auto answer = shell.invoke("main", name);
    // A timeout is recorded as a failure, but the answer is still returned as it then stands.
    EXPECT_TRUE(FakeShell::wait_for_answer(answer, std::chrono::seconds(30))) << name;
    return *answer;
  }

  // The payloads of the `kivra://update` events so far, and their states.
  std::vector<nlohmann::json> update_events() const {
    std::vector<nlohmann::json> out;
    for (const auto& e : shell.events_named(kUpdateEvent)) {
      EXPECT_EQ(e.target, "");
      out.push_back(*json::parse(e.payload));
    }
    return out;
  }
  std::vector<std::string> event_states() const {
    std::vector<std::string> out;
    for (const auto& e : update_events()) out.push_back(e.at("state"));
    return out;
  }
  std::vector<std::string> tracked_events() {
    std::lock_guard lock(mu);
    return tracked;
  }

  // Uses dir from the base class, which is built before any member here. exe and host are likewise
  // ready before the constructor body writes to them.
  testing::Signer signer{dir.path() / "keys"};
  static constexpr size_t kHostSize = 50'000;
  std::filesystem::path exe = dir.path() / "bin" / "ilvane";
  std::filesystem::path host = dir.path() / "bin" / "ilvane-view";
  std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
  std::mutex mu;
  std::vector<std::string> tracked;
};

}  // namespace ilvane::update::testing
