#pragma once
// The shared update state: the status the pages show and the release waiting to be
// installed, each under its own lock (never held together, never held while the
// updater works), and the helpers that copy, write and broadcast the status.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/event_names.h"
#include "state/app_state.h"
#include "update/manifest.h"
#include "update/updater.h"

namespace ilvane::update {

// The states, as the pages see them.
inline constexpr std::string_view kOff = "off";
inline constexpr std::string_view kIdle = "idle";
inline constexpr std::string_view kChecking = "checking";
inline constexpr std::string_view kNone = "none";
inline constexpr std::string_view kAvailable = "available";
inline constexpr std::string_view kDownloading = "downloading";
inline constexpr std::string_view kInstalling = "installing";
inline constexpr std::string_view kError = "error";

inline constexpr size_t kMaxNotes = 400;  // Unicode scalar values

struct UpdateStatus {
  std::string state;
  std::string current;
  std::optional<std::string> version;
  std::optional<std::string> notes;
  std::optional<double> progress;  // fraction downloaded, 0 to 1
  std::optional<std::string> error;
  bool operator==(const UpdateStatus&) const = default;
};

// {"state","current","version","notes","progress","error"}, absent values as null.
std::string update_status_json(const UpdateStatus& status);

// Release notes as shown: white space trimmed at both ends, then cut to 400 scalar
// values; none when nothing remains.
std::optional<std::string> shown_notes(const std::optional<std::string>& notes);

// The release waiting for an install. While an install runs, `installing` names its
// version and the slot only ever takes a newer release, which cannot be installed
// until that install has ended.
struct PendingSlot {
  std::optional<Release> release;
  std::optional<std::string> installing;
};

struct UpdateTimes {
  std::chrono::milliseconds check_limit = std::chrono::seconds(20);
  std::chrono::milliseconds install_limit = std::chrono::seconds(900);
  std::chrono::milliseconds first_check = std::chrono::seconds(20);
  std::chrono::milliseconds check_interval = std::chrono::hours(6);
};

struct Updates {
  Updates(UpdateStatus initial, UpdaterConfig updater, UpdateTimes limits)
      : config(std::move(updater)), times(limits), status(std::move(initial)) {}
  const UpdaterConfig config;
  const UpdateTimes times;
  Locked<PendingSlot> pending;
  Locked<UpdateStatus> status;
};

// A copy of the status, taken under its lock. Before the update state is registered
// it is "off" with the running version.
UpdateStatus update_status_snapshot(const App& app);
// `kivra://update` with the status to every window; a failure is ignored.
void emit_update_status(const App& app, const UpdateStatus& status);

}  // namespace ilvane::update
