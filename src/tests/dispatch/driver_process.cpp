/*
 * Starts the driver as a child process with pipes on its standard input and output, and exchanges
 * one JSON line per request for any number of event lines and one reply. The clock, jump and pass
 * requests and the named commands all go through send, which stops reading at the first line that
 * is not an event. Closing the input tells the driver to end; finish then drains its output,
 * collects the exit status and remembers it, and the destructor relies on the same path.
 */
#include "driver_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "util/json_write.h"

extern char** environ;

namespace ilvane::testing {

std::vector<std::string> Response::event_names() const {
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e.value("event", std::string()));
  return names;
}

DriverProcess::DriverProcess(const std::filesystem::path& data_dir, double now, const std::string& tz) {
  int to_child[2], from_child[2];
  // Close-on-exec keeps the spare pipe ends out of the driver. If it inherited the write end of
  // its own input, it would never see end of file.
  if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  // Everything the child needs is prepared before fork, so the child only calls
  // async-signal-safe functions.
  const std::string now_text = json::real_text(now);
  const std::string dir = data_dir.string();
  std::vector<std::string> env_store;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TZ=", 3) != 0) env_store.emplace_back(*e);
  env_store.push_back("TZ=" + tz);
  std::vector<char*> envp;
  // Pointers are taken only once env_store is complete, since a later push_back could move the
  // strings.
  for (auto& s : env_store) envp.push_back(s.data());
  envp.push_back(nullptr);
  const char* argv[] = {ILVANE_DISPATCH_BIN, "--data-dir", dir.c_str(), "--now", now_text.c_str(), nullptr};

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    execve(ILVANE_DISPATCH_BIN, const_cast<char* const*>(argv), envp.data());
    // Reached only if execve fails; _exit skips the parent's exit handlers and stdio buffers
    // copied by fork.
    _exit(127);
  }
  close(to_child[0]);
  // While the parent held this write end, reading would not reach end of file when the driver
  // dies.
  close(from_child[1]);
  in_ = fdopen(to_child[1], "w");
  out_ = fdopen(from_child[0], "r");
  // A driver that died must fail the test, not kill it with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
}

DriverProcess::~DriverProcess() {
  if (pid_ > 0) finish();
  if (out_) fclose(out_);
}

std::optional<std::string> DriverProcess::read_line() {
  std::string line;
  int ch;
  while ((ch = fgetc(out_)) != EOF) {
    if (ch == '\n') return line;
    line.push_back(static_cast<char>(ch));
  }
  if (line.empty()) return std::nullopt;
  return line;
}

Response DriverProcess::send(std::string_view line) {
  last_lines_.clear();
  Response r;
  if (!in_) throw std::runtime_error("driver input already closed");
  fwrite(line.data(), 1, line.size(), in_);
  fputc('\n', in_);
  // Without the flush the request could stay in the buffer while both sides wait for each other.
  fflush(in_);
  while (auto got = read_line()) {
    last_lines_.push_back(*got);
    auto v = nlohmann::json::parse(*got, nullptr, false);
    if (v.is_discarded()) throw std::runtime_error("driver printed a line that is not JSON: " + *got);
    if (v.is_object() && v.contains("event")) {
      r.events.push_back(std::move(v));
      continue;
    }
    r.reply = std::move(v);
    return r;
  }
  throw std::runtime_error("driver ended before replying to: " + std::string(line));
}

Response DriverProcess::cmd(std::string_view name, const nlohmann::json& args) {
  nlohmann::json req = {{"cmd", name}};
  if (!args.is_null()) req["args"] = args;
  return send(json::dump(req));
}

Response DriverProcess::clock(double seconds) { return send("{\"clock\":" + json::real_text(seconds) + "}"); }
Response DriverProcess::jump(double seconds) { return send("{\"jump\":" + json::real_text(seconds) + "}"); }
Response DriverProcess::pass() { return send(R"({"pass":true})"); }

int DriverProcess::finish(std::vector<std::string>* trailing) {
  if (pid_ <= 0) return exit_status_;
  if (in_) {
    fclose(in_);
    in_ = nullptr;
  }
  // Drained before waitpid, because a driver blocked on a full pipe could not exit.
  while (auto got = read_line())
    if (trailing) trailing->push_back(*got);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return exit_status_;
}

}  // namespace ilvane::testing
