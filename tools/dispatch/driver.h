#pragma once
// The headless driver's protocol: one JSON request per input line, answered by one
// reply line after one line per event the request caused.
//
//   {"cmd":NAME,"args":{...}}  runs a command        -> {"ok":true,"value":...} / {"ok":false,"error":"..."}
//   {"clock":SECONDS}          sets the wall clock; the monotonic clock moves with it
//                              and the delayed tasks that came due run
//   {"jump":SECONDS}           a manual clock change: only the wall clock moves
//   {"pass":true}              one scheduler pass  -> {"ok":true,"value":{"waitMs":N}}
//   events                     {"event":NAME,"target":"all" or a window label,"payload":...}

#include <string>
#include <string_view>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "scheduler/scheduler.h"
#include "state/app_state.h"

namespace ilvane::driver {

class Driver {
 public:
  // Takes over a started program (see Desktop::setup_app). Events caused before the
  // first request are not reported.
  Driver(const App& app, FakeShell& shell, FakeClock& clock);

  // Handles one request line; returns the lines to print (events, then the reply).
  // A blank line is no request and gives nothing.
  std::vector<std::string> handle_line(std::string_view line);

 private:
  std::string run_request(std::string_view line);
  std::string run_command(const std::string& name, const std::string& args_json);
  void collect_events(std::vector<std::string>& out);

  App app_;
  FakeShell& shell_;
  FakeClock& clock_;
  PassBases bases_;
};

// The value's text is taken over: a reply can run to megabytes.
std::string ok_reply(std::string value_json);
std::string error_reply(std::string_view message);

}  // namespace ilvane::driver
