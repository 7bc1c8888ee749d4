#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "test_support.h"
#include "usage/usage.h"
#include "util/json_read.h"

extern char** environ;

namespace ilvane::usage {
namespace {

namespace fs = std::filesystem;

// A loopback HTTPS endpoint with a certificate made for this test only.
class LoopbackSink {
 public:
  explicit LoopbackSink(const fs::path& dir) : log_(dir / "posts.jsonl") {
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string make_cert = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                  "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
                                  " >/dev/null 2>&1";
    if (std::system(make_cert.c_str()) != 0) return;
    ca_file_ = cert;
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = (fs::path(__FILE__).parent_path() / "https_sink.py").string();
    const std::string log = log_.string();
    const char* argv[] = {"python3", script.c_str(), cert.c_str(), key.c_str(), log.c_str(), nullptr};
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char line[32] = {};
    FILE* f = fdopen(out[0], "r");
    if (f && fgets(line, sizeof line, f)) port_ = std::atoi(line);
    if (f) fclose(f);
  }
  ~LoopbackSink() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ready() const { return port_ > 0 && !ca_file_.empty(); }
  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
  const std::string& ca_file() const { return ca_file_; }

  // The posts received so far, waiting up to `limit` for at least `count` of them.
  std::vector<nlohmann::json> posts(size_t count, std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      std::vector<nlohmann::json> got;
      std::ifstream in(log_);
      for (std::string line; std::getline(in, line);)
        if (auto v = json::parse(line)) got.push_back(*v);
      if (got.size() >= count || std::chrono::steady_clock::now() > until) return got;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

 private:
  fs::path log_;
  std::string ca_file_;
  pid_t pid_ = -1;
  int port_ = 0;
};

TEST(UsagePost, PostsTheBodyOverVerifiedHttps) {
  testing::TempDir dir;
  LoopbackSink sink(dir.path());
  ASSERT_TRUE(sink.ready());

  Service trusted{Endpoint{sink.base(), sink.ca_file()}, https_poster(sink.ca_file())};
  send_usage_event(trusted, "abc", "card_done", "");
  auto posts = sink.posts(1, std::chrono::seconds(10));
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]["path"], "/v1/event");
  EXPECT_EQ(posts[0]["type"], "application/json");
  EXPECT_EQ(posts[0]["body"], event_body("abc", "card_done", ""));

  // The same endpoint without its certificate trusted gets nothing: checks stay on.
  Service untrusted{Endpoint{sink.base(), ""}, https_poster("")};
  send_usage_event(untrusted, "abc", "card_snoozed", "");
  send_usage_event(trusted, "abc", "card_dismissed", "");
  posts = sink.posts(3, std::chrono::seconds(3));
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(json::parse(posts[1]["body"].get<std::string>())->at("event"), "card_dismissed");
}

}  // namespace
}  // namespace ilvane::usage
