/*
 * Unpacks a tar archive held in memory into two strings, one per expected executable. Each entry
 * must match one of the two names, be a regular file and appear once; its data is then read in
 * pieces under a size limit. Files are returned once the archive has ended properly and both were
 * seen, so a caller never gets half a pair.
 */
#include "update/package.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "update/view_host_files.h"

namespace ilvane::update {

Result<PackageFiles> unpack_package(std::string_view package, uint64_t max_file_bytes) {
  // The pointer frees the reader on every early return below.
  std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), archive_read_free);
  archive_read_support_filter_all(a.get());
  archive_read_support_format_tar(a.get());
  if (archive_read_open_memory(a.get(), package.data(), package.size()) != ARCHIVE_OK)
    return err("the package is not an archive: " + std::string(archive_error_string(a.get())));

  PackageFiles files;
  bool have_program = false, have_host = false;
  archive_entry* entry = nullptr;
  int r;
  while ((r = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
    const char* name = archive_entry_pathname(entry);
    // An entry without a name becomes an empty one and is refused below. Names must match exactly,
    // so "./ilvane" is refused too.
    const std::string_view n = name ? name : "";
    std::string* out = nullptr;
    bool* seen = nullptr;
    if (n == kProgramName) out = &files.program, seen = &have_program;
    if (n == kViewHostName) out = &files.view_host, seen = &have_host;
    if (!out) return err("the package holds an unexpected entry: " + std::string(n));
    // Without the `seen` check, a second entry of the same name would be appended to the first
    // one's bytes.
    if (archive_entry_filetype(entry) != AE_IFREG || *seen)
      return err("the package's " + std::string(n) + " is not one regular file");
    *seen = true;
    char buf[64 * 1024];
    la_ssize_t got;
    while ((got = archive_read_data(a.get(), buf, sizeof buf)) > 0) {
      // Checked on unpacked bytes before they are appended, so a small compressed package cannot
      // grow in memory past the limit.
      if (out->size() + static_cast<uint64_t>(got) > max_file_bytes)
        return err("the package's " + std::string(n) + " is larger than " + std::to_string(max_file_bytes) + " bytes");
      out->append(buf, static_cast<size_t>(got));
    }
    if (got < 0) return err("the package cannot be unpacked: " + std::string(archive_error_string(a.get())));
  }
  // The loop also ends on a warning or a damaged header; only a proper end of the archive counts
  // as success.
  if (r != ARCHIVE_EOF) return err("the package cannot be unpacked: " + std::string(archive_error_string(a.get())));
  if (!have_program || !have_host) return err("the package lacks ilvane or ilvane-view");
  return files;
}

}  // namespace ilvane::update
