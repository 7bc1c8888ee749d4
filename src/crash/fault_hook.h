#pragma once
// The process-wide fault hook and the start marker.
//
// Once installed, a fault on any thread (an exception nobody caught, a fatal signal
// such as a segmentation fault or an abort, or raise_fault) writes a fault note to the
// crash notes of `crash_dir()` when that is set, and then lets the earlier handler do
// what it did before (print the failure, end the process). The hook takes no AppState
// lock, so it can run while the failing thread holds one.

#include <filesystem>
#include <source_location>
#include <string>
#include <string_view>

namespace ilvane {

// Installs the hook (terminate handler and fatal-signal handlers) with the version text
// used in its notes. Installing again only replaces the version.
void install_panic_hook(std::string version);
bool panic_hook_installed();

// Writes the fault note (when the hook is installed and crash_dir() is set), prints
// "Ilvane hit an error: {message} at {file}:{line}" on the standard error stream and
// ends the process abnormally. The start-up failure ("Failed to setup app: ...") is
// raised through this.
[[noreturn]] void raise_fault(std::string_view message, std::source_location where = std::source_location::current());

// The note a fault would write now, without writing it (used by raise_fault and the
// handlers; exposed for tests). place is "{file}:{line}" or empty.
std::string current_fault_note(std::string_view message, std::string_view place);

// The start marker. Reads the old marker (trimmed text, or empty when missing,
// unreadable or not UTF-8); writes a new one, ignoring failure; deletes it at a clean
// exit, ignoring failure.
std::string read_marker(const std::filesystem::path& dir, bool* present = nullptr);
void write_marker(const std::filesystem::path& dir, std::string_view version);
void delete_marker(const std::filesystem::path& dir);

}  // namespace ilvane
