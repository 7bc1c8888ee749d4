#pragma once
// Writing a whole file so that readers see either the old content or the new one:
// the bytes go to a private temporary file in the same folder, which is then renamed
// over the final name. A symbolic link at the final name is replaced, never followed.

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "util/result.h"

namespace ilvane {

// The folder must exist. A failure carries the file system's message; the final name
// is then left as it was.
Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600);

}  // namespace ilvane
