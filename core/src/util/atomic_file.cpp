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

// Opens a temporary file no other writer can share: the name carries the process and a
// serial, and O_EXCL turns a leftover of the same name into a retry.
int open_temporary(const std::filesystem::path& path, mode_t mode, std::string& tmp) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  std::string tmp;
  const int fd = open_temporary(path, mode, tmp);
  if (fd < 0) return system_error(errno);

  // The umask may have taken bits away from `mode`; the file gets exactly what was asked.
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  int code = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  // rename() replaces a symbolic link at the target itself rather than the file it names.
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return system_error(code);
  }
  return {};
}

}  // namespace ilvane
