#pragma once
// The release package: a tar archive (compressed or not) holding the program `ilvane`
// and its view host `ilvane-view`, so one signature covers the pair and a release
// never brings one without the other.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.h"

namespace ilvane::update {

struct PackageFiles {
  std::string program;
  std::string view_host;
};

// The two executables of the package. Entries named otherwise are refused, as is a
// package missing either file or with a file larger than `max_file_bytes` unpacked.
Result<PackageFiles> unpack_package(std::string_view package, uint64_t max_file_bytes);

}  // namespace ilvane::update
