#pragma once
// Whole-file writes that a reader never sees half done and a crash never leaves torn.

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "util/result.h"

namespace ilvane {

// Writes `bytes` to a new file beside `path` (created exclusively with `mode`), syncs it
// and renames it over `path`. A symbolic link at `path` is replaced, not followed. On
// any failure the temporary file is removed and the error is the system's message.
Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600);

}  // namespace ilvane
