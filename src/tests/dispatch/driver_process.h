#pragma once
// Runs ilvane-dispatch as a child process on a data folder and talks to it in JSON
// lines: each request gives back the events it caused and its one reply.

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ilvane::testing {

struct Response {
  std::vector<nlohmann::json> events;
  nlohmann::json reply;

  bool ok() const { return reply.value("ok", false); }
  const nlohmann::json& value() const { return reply.at("value"); }
  std::string error() const { return reply.value("error", std::string()); }
  // The names of the events, in order.
  std::vector<std::string> event_names() const;
};

class DriverProcess {
 public:
  // Starts the driver on `data_dir` with the wall clock at `now` (Unix seconds) and
  // the time zone `tz`.
  DriverProcess(const std::filesystem::path& data_dir, double now, const std::string& tz = "Europe/Berlin");
  ~DriverProcess();
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  // Sends one line and reads up to its reply. The raw lines read are kept in last_lines().
  Response send(std::string_view line);
  // {"cmd":name,"args":args} (args left out when null).
  Response cmd(std::string_view name, const nlohmann::json& args = nullptr);
  Response clock(double seconds);
  Response jump(double seconds);
  Response pass();

  // Closes the driver's input and waits for it; returns its exit status (-1 when it
  // did not end normally, e.g. a sanitizer stopped it) and whatever it printed after
  // the last reply. Later calls return the same status.
  int finish(std::vector<std::string>* trailing = nullptr);

  const std::vector<std::string>& last_lines() const { return last_lines_; }

 private:
  std::optional<std::string> read_line();

  pid_t pid_ = -1;
  int exit_status_ = -1;
  FILE* in_ = nullptr;   // the driver's stdin
  FILE* out_ = nullptr;  // the driver's stdout
  std::vector<std::string> last_lines_;
};

}  // namespace ilvane::testing
