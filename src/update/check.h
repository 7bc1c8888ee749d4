#pragma once
// Whether updates are on, the background checks and the requested ones.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/http.h"
#include "state/app_state.h"
#include "update/status.h"
#include "util/result.h"

namespace ilvane::update {

inline constexpr std::string_view kCheckFailed =
    "Couldn't check for updates. Check your internet connection and try again.";
// Shown in place of the "off" hint when this user cannot replace the executable: it
// was installed for the whole system, and the system's package manager updates it.
inline constexpr std::string_view kUpdatedBySystem =
    "This copy of Ilvane is updated by your system's package manager, along with your other software.";

// What init_updates works from.
struct UpdateSetup {
  std::string updater_json;  // the configuration's "updater" entry
  std::string current_version;
  std::filesystem::path executable;  // the running program's file
  std::shared_ptr<HttpClient> http;
  UpdateTimes times;
  bool start_thread = true;  // the headless driver runs no background check
};

// The program's own: the build's updater settings and version, this executable, the
// HTTPS client.
UpdateSetup default_setup();

// The updater's settings when updates can be on: the entry is an object whose
// "pubkey" is a minisign key without the placeholder "REPLACE", whose "endpoints" is a
// non-empty list of texts, and whose text holds no "OWNER/REPO"; and the executable,
// its view host and their folders can be written by this user (not so for a system
// package).
Result<UpdaterConfig> updater_config(const UpdateSetup& setup);

// Registers the update state ("idle", or "off" when updater_config fails, with
// kUpdatedBySystem as its error when the executable exists but this user cannot replace
// it; an already registered one stays) and, unless off, starts update_check_thread. Called once by
// start-up, before any command can run.
void init_updates(const App& app, UpdateSetup setup);

// Waits the first-check delay, then checks in the background forever, the next check
// the check interval after the previous one ended. Never returns.
void update_check_thread(const App& app);

// One check; `announce` when the person asked for it (it then shows "checking" and a
// failure's sentence). See the status rules in check.cpp.
void check_for_updates(const App& app, bool announce);

// The update_check command's body: a requested check, then the status as JSON.
std::string check_updates_task(const App& app);

}  // namespace ilvane::update
