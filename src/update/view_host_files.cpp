/*
 * Works out which view host file belongs to a program and tidies up after an update. The functions
 * share one naming rule, the plain name for the settled host and a version suffix for a staged
 * one, so the updater and the lookup agree on the path.
 */
#include "update/view_host_files.h"

#include <cstdio>

#include "update/semver.h"

namespace ilvane::update {

namespace fs = std::filesystem;

fs::path view_host_folder(const fs::path& program) {
  std::error_code ec;
  const fs::path beside = program.parent_path();
  // An error while looking counts as not found. For /usr/bin/ilvane with no host beside it, the
  // folder is /usr/libexec/ilvane.
  if (fs::exists(beside / kViewHostName, ec)) return beside;
  return beside.parent_path() / "libexec" / "ilvane";
}

fs::path staged_view_host(const fs::path& folder, std::string_view version) {
  return folder / (std::string(kViewHostName) + "-" + std::string(version));
}

fs::path find_view_host(const fs::path& program, std::string_view version) {
  const fs::path folder = view_host_folder(program);
  std::error_code ec;
  if (fs::path staged = staged_view_host(folder, version); fs::is_regular_file(staged, ec)) return staged;
  return folder / kViewHostName;
}

void settle_view_host(const fs::path& program, std::string_view version) {
  const fs::path folder = view_host_folder(program);
  const fs::path mine = staged_view_host(folder, version);
  std::error_code ec;
  // A failed rename must return here: the loop below would otherwise delete this version's own
  // staged host, whose name also fits the pattern.
  if (fs::is_regular_file(mine, ec) && std::rename(mine.c_str(), (folder / kViewHostName).c_str()) != 0) return;
  const std::string prefix = std::string(kViewHostName) + "-";
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Only the names an update stages: anything else in the folder is not ours to remove.
    if (name.starts_with(prefix) && parse_version(std::string_view(name).substr(prefix.size())))
      fs::remove(entry.path(), ec);
  }
}

}  // namespace ilvane::update
