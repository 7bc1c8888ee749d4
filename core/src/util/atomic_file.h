#pragma once
// Whole-file writes that a reader never sees half done and a crash never leaves torn.

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "util/result.h"

namespace ilvane {

// Writes `bytes` to a new file in `path`'s folder (unnamed where the filesystem allows,
// so a killed process leaves nothing behind; else created exclusively beside it), with
// `mode`, syncs it and puts it in place at `path` at once. A symbolic link at `path` is
// replaced, not followed. On any failure nothing of ours is left and the error is the
// system's message.
Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600);

}  // namespace ilvane
