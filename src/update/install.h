#pragma once
// The update_install command's body: download the waiting release with progress,
// verify it, put it in place of the running executable and restart the program.

#include <string_view>

#include "state/app_state.h"
#include "util/result.h"

namespace ilvane::update {

inline constexpr std::string_view kFocusRunning = "A focus session is running. Update when it ends.";
inline constexpr std::string_view kNothingPending = "No update is ready. Check for updates first.";
inline constexpr std::string_view kNotVerified = "This update couldn't be verified, so Ilvane didn't install it.";
inline constexpr std::string_view kDidNotFinish =
    "The update didn't finish. Your current version still works. Check your internet connection and try again.";

// Success: the new version is in place and started, and the program is exiting with
// code 0 through the shell (its exit clean-up runs); no reply is sent then. Failure:
// the updater's own wording, for the reply; the status carries the sentence, the
// "update_failed" usage event is sent and the release waits again.
Status install_update(const App& app);

}  // namespace ilvane::update
