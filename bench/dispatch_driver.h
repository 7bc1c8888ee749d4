#pragma once
// The headless driver as a child process fed JSON lines over a pipe, as page tests use
// it. It is found beside the build tree's tools, or at $ILVANE_DISPATCH.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ilvane::bench {

namespace fs = std::filesystem;

inline fs::path driver_path() {
  if (const char* p = std::getenv("ILVANE_DISPATCH")) return p;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/dispatch/ilvane-dispatch";
}

class Driver {
 public:
  Driver(const fs::path& dir, const char* now) {
    int to_child[2], from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const std::string bin = driver_path().string(), d = dir.string();
    setenv("TZ", "Europe/Berlin", 1);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      execl(bin.c_str(), bin.c_str(), "--data-dir", d.c_str(), "--now", now, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    in_ = fdopen(to_child[1], "w");
    out_ = fdopen(from_child[0], "r");
    signal(SIGPIPE, SIG_IGN);
  }
  ~Driver() {
    fclose(in_);
    char buf[4096];
    while (fgets(buf, sizeof buf, out_)) {
    }
    fclose(out_);
    free(buf_);
    waitpid(pid_, nullptr, 0);
  }

  // Sends a request and reads lines up to its reply, which must be a success; returns
  // the reply's length.
  size_t request(const std::string& req) {
    fputs(req.c_str(), in_);
    fputc('\n', in_);
    fflush(in_);
    std::string_view line;
    for (;;) {
      const ssize_t n = getline(&buf_, &cap_, out_);
      if (n <= 0) throw std::runtime_error("driver ended");
      line = std::string_view(buf_, static_cast<size_t>(n));
      if (line.rfind("{\"event\"", 0) != 0) break;
    }
    if (line.rfind("{\"ok\":true", 0) != 0) throw std::runtime_error("driver refused: " + std::string(line));
    return line.size();
  }

  // CPU time the driver has used so far, in nanoseconds: on a busy machine a steadier
  // figure than the time a reply took to arrive.
  int64_t cpu_ns() const {
    FILE* f = fopen(("/proc/" + std::to_string(pid_) + "/schedstat").c_str(), "r");
    long long ns = 0;
    if (f) {
      if (fscanf(f, "%lld", &ns) != 1) ns = 0;
      fclose(f);
    }
    return ns;
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  char* buf_ = nullptr;
  size_t cap_ = 0;
};

}  // namespace ilvane::bench
