#pragma once
// The updater: fetches the release manifest, and downloads, verifies and puts the new
// executable in place of the running one. It never starts anything; the install step
// restarts the program once the file is in place.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http.h"
#include "update/manifest.h"
#include "update/minisign.h"
#include "util/result.h"

namespace ilvane::update {

struct UpdaterConfig {
  std::vector<std::string> endpoints;  // release manifest addresses, tried in order
  PublicKey key;
  std::string current_version;
  std::filesystem::path executable;  // the running program's file, replaced on install
  uint64_t max_package_bytes = 0;    // a larger package is refused while it downloads
  std::shared_ptr<HttpClient> http;
};

// A package is refused past this many times the running executable's size.
inline constexpr uint64_t kPackageSizeFactor = 4;
inline constexpr uint64_t kMaxManifestBytes = 1 << 20;

// The release offered by the first endpoint that answers, or none when it is not
// newer. Every endpoint's failure (or the limit passing) fails the check.
Result<std::optional<Release>> check_release(const UpdaterConfig& config, std::chrono::milliseconds limit);

struct InstallFailure {
  enum class Kind {
    Download,      // the request failed, the server refused, or the package is too large
    TimedOut,      // the limit passed while downloading
    Verification,  // signature, key, trusted comment or version did not match
    FileSystem,    // the new executable could not be written or put in place
  };
  Kind kind = Kind::Download;
  std::string text;  // the updater's own wording, for the command's reply
};

// Called for every piece received, with the package's length when the server announced it.
using ChunkFn = std::function<void(uint64_t piece, std::optional<uint64_t> total)>;

// Downloads the package within `limit`, calls `finished` once it is complete, checks
// its signature (whose trusted comment must name the release's version) and writes it
// beside the executable with the executable's mode, then renames it over it. On any
// failure the executable is left as it was.
std::optional<InstallFailure> download_and_replace(const UpdaterConfig& config, const Release& release,
                                                   const ChunkFn& chunk, const std::function<void()>& finished,
                                                   std::chrono::milliseconds limit);

// Whether the trusted comment has the field "version:<version>".
bool comment_names_version(std::string_view comment, std::string_view version);

}  // namespace ilvane::update
