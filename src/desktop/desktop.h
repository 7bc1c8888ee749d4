#pragma once
// The desktop program's start-up and its handlers, on any Shell: registered in a fixed
// order before the event loop runs, then setup_app once the loop is ready (the main
// window exists hidden by then).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "focus/dnd.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "state/app_state.h"
#include "usage/usage.h"

namespace ilvane {

class Desktop {
 public:
  Desktop(Shell& shell, Clock& clock) : shell_(shell), clock_(clock) {}
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // The second launch's hand-over, the window events, the commands, and the exit
  // rules: an exit request without a code is refused (the program stays in the tray);
  // an exit with a code runs the exit clean-up once.
  void register_handlers();

  struct Options {
    std::filesystem::path data_dir;  // empty: the per-user data folder
    std::vector<std::string> args;   // the process's arguments, program path included
    bool start_usage = true;
    // Where usage events are posted; empty: the HTTPS client. The usage tick and the
    // event hooks are registered either way, so data commands treat the usage state alike.
    usage::Poster usage_poster;
    bool install_fault_hook = true;  // tests leave the process-wide hook alone
    // The headless driver leaves the scheduler and usage threads out; the scheduler's
    // recovery of left-over rows still runs.
    bool start_threads = true;
    std::shared_ptr<DndSwitch> dnd_switch;  // none: do-not-disturb is unsupported
  };
  // The display-free start-up, then the pop-up and timer windows, the tray, the
  // scheduler, the usage thread, and the main window unless the start is minimized.
  // The error is the failing step's text (without the "Failed to setup app: " prefix).
  Status setup_app(const Options& options);

  // Set once setup_app has built the shared state.
  const App* app() const { return app_ ? &*app_ : nullptr; }

 private:
  Shell& shell_;
  Clock& clock_;
  std::unique_ptr<AppState> state_;
  std::optional<App> app_;
};

}  // namespace ilvane
