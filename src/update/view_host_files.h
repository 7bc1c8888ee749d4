#pragma once
// Where the program's view host lives, and how an update swaps the program and its host
// as one pair. Renaming the program over itself is the update's one commit: the new
// host is put beside the old one first under a name that carries the new version, and
// each program runs the host staged for its own version when there is one. So a
// program, whenever an update stops, finds the host it was built with. The new version
// then gives its host the plain name once the old program has ended.

#include <filesystem>
#include <string_view>

namespace ilvane::update {

inline constexpr std::string_view kProgramName = "ilvane";
inline constexpr std::string_view kViewHostName = "ilvane-view";

// The host's folder: beside the program in a build folder, <prefix>/libexec/ilvane once
// installed.
std::filesystem::path view_host_folder(const std::filesystem::path& program);

// "ilvane-view-<version>" in `folder`: a host staged by an update to that version.
std::filesystem::path staged_view_host(const std::filesystem::path& folder, std::string_view version);

// The host this program runs: the one staged for its own version if there is one,
// else the plain one.
std::filesystem::path find_view_host(const std::filesystem::path& program, std::string_view version);

// After the hand-over: the host staged for this version takes the plain name, and
// hosts staged for other versions (left by an update that stopped) are removed.
// Failures are left for the next update; find_view_host still finds the right host.
void settle_view_host(const std::filesystem::path& program, std::string_view version);

}  // namespace ilvane::update
