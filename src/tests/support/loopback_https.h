/*
 * Runs a small HTTPS server as a child process, so that tests can use real TLS without leaving the
 * machine. The constructor makes a certificate, starts the Python script with its output on a
 * pipe, and reads the port from the first line it prints. It does not throw when one of these
 * steps fails; ready() then stays false, so a test must ask it before using base(). The destructor
 * ends the child and waits for it.
 */
#pragma once
// A loopback HTTPS server of the test's own (https_server.py beside this file), with a
// certificate made by openssl for this test only. Files it serves live in root().

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "util/json_read.h"

extern char** environ;

namespace ilvane::testing {

class LoopbackHttps {
 public:
  explicit LoopbackHttps(const std::filesystem::path& dir) : root_(dir / "www") {
    std::filesystem::create_directories(root_);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string make_cert =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    // Leaves ca_file_ empty, which keeps ready() false.
    if (std::system(make_cert.c_str()) != 0) return;
    ca_file_ = cert;
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = (std::filesystem::path(__FILE__).parent_path() / "https_server.py").string();
    const std::string root = root_.string();
    const char* argv[] = {"python3", script.c_str(), cert.c_str(), key.c_str(), root.c_str(), nullptr};
    // posix_spawnp returns an error number and may leave the pid undefined, so it is set back to
    // -1 and the destructor leaves it alone.
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its writing end. Otherwise a child that ends without printing would
    // never bring end-of-file, and fgets would wait forever.
    close(out[1]);
    char line[32] = {};
    FILE* f = fdopen(out[0], "r");
    if (f && fgets(line, sizeof line, f)) port_ = std::atoi(line);
    if (f) fclose(f);
  }
  ~LoopbackHttps() {
    // kill with -1 would signal every process the user may signal, so only a real child is ended.
    // waitpid then collects it, so no zombie stays.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  LoopbackHttps(const LoopbackHttps&) = delete;
  LoopbackHttps& operator=(const LoopbackHttps&) = delete;

  bool ready() const { return port_ > 0 && !ca_file_.empty(); }
  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
  const std::string& ca_file() const { return ca_file_; }
  const std::filesystem::path& root() const { return root_; }

  // The posts received so far, waiting up to `limit` for at least `count` of them.
  std::vector<nlohmann::json> posts(size_t count, std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      // The file is read from the start each time, so nothing is counted twice. A line that does
      // not parse yet is skipped and can be picked up in a later round. After the limit the result
      // may hold fewer than `count`.
      std::vector<nlohmann::json> got;
      std::ifstream in(root_ / "posts.jsonl");
      for (std::string line; std::getline(in, line);)
        if (auto v = json::parse(line)) got.push_back(*v);
      if (got.size() >= count || std::chrono::steady_clock::now() > until) return got;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

 private:
  std::filesystem::path root_;
  std::string ca_file_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace ilvane::testing
