#pragma once
// The program's own diagnostic record: "crash-notes.txt" in the data folder, which
// gains a note when a thread fails or when the previous run did not end cleanly
// ("running.marker" was left behind), and is cut from the front to 32768 bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ilvane {

inline constexpr std::string_view kCrashNotesFile = "crash-notes.txt";
inline constexpr std::string_view kMarkerFile = "running.marker";
inline constexpr size_t kCrashNotesLimit = 32768;
inline constexpr size_t kFaultMessageChars = 300;
// The operating system and processor named in every note.
inline constexpr std::string_view kPlatformText = "Linux x86_64";

// The current local time as "%Y-%m-%d %H:%M:%S".
std::string crash_timestamp();
// The same format for a given instant (Unix seconds); empty when it cannot be shown.
std::string crash_timestamp_at(int64_t unix_seconds);

// "Ilvane {version}, started {time}", no line break.
std::string marker_text(std::string_view version, std::string_view time);

// The note written at start when the marker of the previous run was still there.
// The old marker's text is trimmed here. No trailing line break (the append adds it).
std::string unclean_exit_note(std::string_view time, std::string_view old_marker, std::string_view version);
// The note of a failed thread. An empty message becomes "no message" and is cut to its
// first 300 characters; an empty place becomes "unknown place".
std::string fault_note(std::string_view time, std::string_view message, std::string_view place,
                       std::string_view version);

// The notes text after appending one note and applying the size limit (pure; the file
// operation below uses it). `existing` that is not valid UTF-8 counts as empty.
std::string append_note_text(std::string_view existing, std::string_view note);

// Adds the note to "crash-notes.txt" in dir and applies the size limit; the file is
// written to a temporary file beside it and renamed, readable by the user only. Notes
// from threads failing at the same moment are written one after the other. Never
// reports a failure.
void append_crash_note(const std::filesystem::path& dir, std::string_view note);

}  // namespace ilvane
