#pragma once
// The start-up steps that need no display, shared by the desktop program and the
// headless driver: data folder, crash notes and start marker, fault hook, database,
// first-run seeding, settings and the shared state. The desktop program then creates
// its windows and tray and starts its threads; the driver runs only the scheduler's
// recovery of left-over rows.
//
// And the matching exit clean-up, run once when the program ends cleanly.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/app_config.h"
#include "platform/shell.h"
#include "state/app_state.h"
#include "util/result.h"

namespace ilvane {

inline constexpr std::string_view kDatabaseFile = "ilvane.db";
inline constexpr std::string_view kMinimizedArg = "--minimized";

// The per-user data folder: $XDG_DATA_HOME when set and absolute, else
// $HOME/.local/share, joined with the application identifier. Fails when neither
// gives a folder.
Result<std::filesystem::path> resolve_data_dir();

struct StartupOptions {
  std::filesystem::path data_dir;  // created with its parents when missing
  std::string version;             // program version text, for the marker and notes
  std::vector<std::string> args;   // the process's arguments, program path included
  int64_t now = 0;                 // Unix seconds, for first-run seeding
  // The driver and tests may leave the process-wide fault hook alone.
  bool install_fault_hook = true;
};

struct Started {
  std::unique_ptr<AppState> state;
  bool minimized = false;  // startMinimized, else "--minimized" among the arguments
};

// Creates the data folder, sets crash_dir, turns a left-over marker into an
// unclean-exit note, writes the new marker, installs the fault hook, opens and migrates
// the database, seeds it on first run, loads the settings and builds AppState.
// Errors are the step's text: the system's message for the folder, "database: {}",
// "seed: {}" or "settings: {}".
Result<Started> start_app_state(const StartupOptions& options);

// "Failed to setup app: " followed by the step's error text.
std::string setup_failure_text(std::string_view step_error);

// The clean exit: clears the do-not-disturb flag and switches the system's
// do-not-disturb back off when we switched it on, deletes "running.marker" when
// crash_dir is set, and checkpoints the database under its lock when st is given.
// Every failure is ignored.
void exit_cleanup(AppState* st);

// Registers the run-loop handlers with the shell: an exit request without an exit code
// (the shell's own, when its last window closes) is refused so the program stays in
// the tray; an exit with a code goes ahead and runs exit_cleanup(st) once.
void install_exit_handlers(Shell& shell, AppState* st);

}  // namespace ilvane
