#pragma once
// Desktop entry files (launch at login): the Exec line is quoted by the desktop entry
// rules, so a path with spaces, quotes, dollar signs or percent signs starts the same
// program and nothing else.

#include <string>
#include <string_view>
#include <vector>

namespace ilvane {

// One Exec= value: every argument in double quotes, with ", `, $ and \ escaped for the
// quoting rules, then \ doubled for the string rules, and % written as %%.
std::string desktop_exec_value(const std::vector<std::string>& argv);

// The program's path from the /proc/self/exe link. A package upgrade replaces the file
// under a running program, and the kernel then appends " (deleted)": the path itself
// is where the new version is.
std::string program_path_from_link(std::string link);

// The whole autostart entry for this program.
std::string autostart_entry(std::string_view name, std::string_view comment, const std::vector<std::string>& argv);

}  // namespace ilvane
