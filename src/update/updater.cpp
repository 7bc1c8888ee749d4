/*
 * Finds a newer release through the configured endpoints, and replaces the program's files with a
 * downloaded package. An install runs in a fixed order: download into memory, verify the
 * signature, match the signed version, unpack, stage the view host, then replace the program.
 * Nothing on disk changes until the earlier steps have passed, and each failure is returned with a
 * kind and text. Neither function keeps state between calls; what they need comes from the
 * configuration and the release.
 */
#include "update/updater.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "update/package.h"
#include "update/view_host_files.h"
#include "util/atomic_file.h"

namespace ilvane::update {
namespace {

using Clock = std::chrono::steady_clock;

// A network failure is worded with its own text between backquotes.
std::string network_text(const HttpFailure& f, bool too_large, uint64_t max_bytes) {
  // The size limit ends the transfer from the body callback, so the client's own failure would not
  // name the cause; this test must come first.
  if (too_large) return "`the package is larger than " + std::to_string(max_bytes) + " bytes`";
  switch (f.kind) {
    case HttpFailure::Kind::TimedOut:
      return "`timed out`";
    case HttpFailure::Kind::ErrorStatus:
      return "`the server answered with status " + std::to_string(f.status) + "`";
    default:
      return "`" + f.message + "`";
  }
}

}  // namespace

// Compares whole fields separated by a space or tab. A search for the text alone would let
// "version:1.2.0" match "version:1.2.0-rc.1".
bool comment_names_version(std::string_view comment, std::string_view version) {
  const std::string wanted = "version:" + std::string(version);
  size_t at = 0;
  while (at < comment.size()) {
    const size_t end = comment.find_first_of(" \t", at);
    if (comment.substr(at, end - at) == wanted) return true;
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return false;
}

Result<std::optional<Release>> check_release(const UpdaterConfig& config, std::chrono::milliseconds limit) {
  // One deadline covers all endpoints: with a limit of 20 seconds, a first endpoint that fails
  // after 15 leaves 5 for the next.
  const auto deadline = Clock::now() + limit;
  std::string last_error = "no release endpoint";
  for (const auto& endpoint : config.endpoints) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return err("timed out");
    std::string manifest;
    auto failure = config.http->send(HttpRequest{endpoint, std::nullopt, "", left},
                                     [&](std::string_view piece, std::optional<uint64_t>) {
                                       manifest += piece;
                                       // Returning false stops the transfer. The check follows the
                                       // append, so the text may pass the limit by one piece
                                       // before it is dropped.
                                       return manifest.size() <= kMaxManifestBytes;
                                     });
    if (failure) {
      last_error = failure->message;
      continue;
    }
    // The first manifest received settles the check; if it cannot be used, later endpoints are not
    // tried.
    return choose_release(manifest, config.current_version);
  }
  return err(last_error);
}

std::optional<InstallFailure> download_and_replace(const UpdaterConfig& config, const Release& release,
                                                   const ChunkFn& chunk, const std::function<void()>& finished,
                                                   std::chrono::milliseconds limit) {
  using Kind = InstallFailure::Kind;
  std::string package;
  bool too_large = false;
  auto failure = config.http->send(
      HttpRequest{release.url, std::nullopt, "", limit}, [&](std::string_view piece, std::optional<uint64_t> total) {
        // An announced length refuses an oversized package at its first piece. The running sum
        // covers servers that announce none or send more than they said.
        if ((total && *total > config.max_package_bytes) || package.size() + piece.size() > config.max_package_bytes) {
          too_large = true;
          return false;
        }
        package += piece;
        chunk(piece.size(), total);
        return true;
      });
  if (failure) {
    // A package stopped for its size counts as a download failure, whatever kind the client
    // reports.
    const Kind kind = failure->kind == HttpFailure::Kind::TimedOut && !too_large ? Kind::TimedOut : Kind::Download;
    return InstallFailure{kind, network_text(*failure, too_large, config.max_package_bytes)};
  }
  finished();

  // Verification comes before unpacking, so the archive reader is given signed bytes only.
  auto comment = verify_signature(config.key, release.signature, package);
  if (!comment) return InstallFailure{Kind::Verification, comment.error()};
  // A signed package of an older release must not pass for this one.
  if (!comment_names_version(*comment, release.version))
    return InstallFailure{
        Kind::Verification,
        "signature verification failed: the trusted comment does not name version " + release.version};

  auto files = unpack_package(package, config.max_package_bytes);
  if (!files) return InstallFailure{Kind::Download, files.error()};

  // The old modes are read before anything is replaced, because the new files take them over. The
  // mask 07777 keeps the permission bits and drops the file type.
  struct stat old_program {};
  struct stat old_host {};
  if (::stat(config.executable.c_str(), &old_program) != 0 || ::stat(config.view_host.c_str(), &old_host) != 0)
    return InstallFailure{Kind::FileSystem, "the program's files cannot be read: " + std::string(std::strerror(errno))};
  // The host must be staged before the program is replaced. If the process stops in between, the
  // old program ignores a host named for another version; in the reverse order, the new program
  // could start without its own host.
  const auto staged = staged_view_host(config.view_host.parent_path(), release.version);
  if (auto written = write_file_atomically(staged, files->view_host, old_host.st_mode & 07777); !written)
    return InstallFailure{Kind::FileSystem, "the new view host could not be written: " + written.error()};
  if (auto written = write_file_atomically(config.executable, files->program, old_program.st_mode & 07777); !written) {
    // The error code is ignored so that the reply reports the failed write, not a failed clean-up.
    std::error_code ec;
    std::filesystem::remove(staged, ec);
    return InstallFailure{Kind::FileSystem, "the new version could not be written: " + written.error()};
  }
  return std::nullopt;
}

}  // namespace ilvane::update
