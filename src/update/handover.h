#pragma once
// The hand-over from an updated program to its new version: the old process starts
// the new executable with "--after-update=PID" and exits; the new one waits for that
// process to end before it takes the single-instance name.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace ilvane::update {

inline constexpr std::string_view kAfterUpdateArg = "--after-update=";
inline constexpr std::chrono::seconds kHandOverLimit{30};

// Starts the new executable with "--after-update=<this process>", in a session of its
// own and with none of this process's files open; does not wait for it.
Status start_new_version(const std::filesystem::path& executable);

// When the arguments hold "--after-update=PID", waits until that process has ended
// (or the limit passed) and says whether it ended. Returns false at once otherwise.
bool wait_for_replaced_process(const std::vector<std::string>& args, std::chrono::milliseconds limit = kHandOverLimit);

}  // namespace ilvane::update
