#include "util/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace ilvane {
namespace {

Error system_error(int code) { return err(std::generic_category().message(code)); }

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A name beside `path` no other writer can share: the process and a serial.
std::string temporary_name(const std::filesystem::path& path) {
  static std::atomic<unsigned> serial{0};
  return path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
}

// Opens a named temporary file, O_EXCL turning a leftover of the same name into a retry.
int open_named_temporary(const std::filesystem::path& path, mode_t mode, std::string& tmp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = temporary_name(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the unnamed file open as `fd` the name `name`; fails with EEXIST when taken.
int link_unnamed(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
}

// Puts the written file open as `fd` in place at `path`. An unnamed file goes straight
// to `path` when nothing is there; otherwise it gets a name beside it first, as a named
// temporary has, and that name is renamed over `path` (rename replaces a symbolic link
// at the target itself rather than the file it names). Returns 0 or the error code, with
// no name of ours left behind.
int put_in_place(int fd, const std::filesystem::path& path, std::string& tmp) {
  if (tmp.empty()) {
    if (link_unnamed(fd, path.string()) == 0) return 0;
    if (errno != EEXIST) return errno;
    int code = EEXIST;
    for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
      tmp = temporary_name(path);
      code = link_unnamed(fd, tmp) == 0 ? 0 : errno;
    }
    if (code != 0) {
      tmp.clear();
      return code;
    }
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) return errno;
  tmp.clear();
  return 0;
}

}  // namespace

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  // The bytes go to a file with no name, so a process killed while writing leaves
  // nothing behind; where the filesystem has no unnamed files, to a named temporary.
  std::string tmp;
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // Naming an unnamed file goes through /proc.
  const bool unnamed = ::access("/proc/self/fd", F_OK) == 0;
  int fd = unnamed ? ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
  if (!unnamed || (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)))
    fd = open_named_temporary(path, mode, tmp);
  if (fd < 0) return system_error(errno);

  // The umask may have taken bits away from `mode`; the file gets exactly what was asked.
  int code = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0 ? 0 : errno;
  if (code == 0) code = put_in_place(fd, path, tmp);
  // The bytes are synced by now: a close has nothing left to report.
  ::close(fd);
  if (!tmp.empty()) ::unlink(tmp.c_str());
  if (code != 0) return system_error(code);
  return {};
}

}  // namespace ilvane
