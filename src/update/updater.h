#pragma once
// The updater: fetches the release manifest, and downloads, verifies and puts the new
// program and its view host in place of the running pair. It never starts anything;
// the install step restarts the program once the files are in place.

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
  std::filesystem::path view_host;   // the host it runs; the new one is staged beside it
  uint64_t max_package_bytes = 0;    // a larger package (or file in it) is refused
  std::shared_ptr<HttpClient> http;
};

// A package is refused past this many times the running program's and host's sizes.
inline constexpr uint64_t kPackageSizeFactor = 4;
inline constexpr uint64_t kMaxManifestBytes = 1 << 20;

// The release offered by the first endpoint that answers, or none when it is not
// newer. Every endpoint's failure (or the limit passing) fails the check.
Result<std::optional<Release>> check_release(const UpdaterConfig& config, std::chrono::milliseconds limit);

struct InstallFailure {
  enum class Kind {
    Download,      // the request failed, the server refused, the package is too large or cannot be unpacked
    TimedOut,      // the limit passed while downloading
    Verification,  // signature, key, trusted comment or version did not match
    FileSystem,    // the new files could not be written or put in place
  };
  Kind kind = Kind::Download;
  std::string text;  // the updater's own wording, for the command's reply
};

// Called for every piece received, with the package's length when the server announced it.
using ChunkFn = std::function<void(uint64_t piece, std::optional<uint64_t> total)>;

// Downloads the package within `limit`, calls `finished` once it is complete, checks
// its signature (whose trusted comment must name the release's version) and unpacks
// it; stages the new host beside the running one (view_host_files.h) and then writes
// the new program beside the executable with the executable's mode and renames it over
// it. On any failure the program and its host are left as they were, and nothing staged
// stays behind.
std::optional<InstallFailure> download_and_replace(const UpdaterConfig& config, const Release& release,
                                                   const ChunkFn& chunk, const std::function<void()>& finished,
                                                   std::chrono::milliseconds limit);

// Whether the trusted comment has the field "version:<version>".
bool comment_names_version(std::string_view comment, std::string_view version);

}  // namespace ilvane::update
