#pragma once
// Semantic versions (2.0.0): reading and precedence. A release is offered only when its
// version is greater than the running one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ilvane::update {

struct Version {
  uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> prerelease;  // identifiers after '-'; build metadata is dropped
};

// Strict: three numbers without leading zeros, then optional "-pre.release" and
// "+build" parts of [0-9A-Za-z-] identifiers. Anything else is no version.
std::optional<Version> parse_version(std::string_view text);

// Precedence: negative, zero or positive. Build metadata never counts; a pre-release
// comes before its release; numeric identifiers compare as numbers and before
// alphanumeric ones; a longer list of equal identifiers comes after.
int compare_versions(const Version& a, const Version& b);

// Whether `candidate` is greater than `current`; false when either is no version.
bool is_newer(std::string_view candidate, std::string_view current);

}  // namespace ilvane::update
