#include "util/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace ilvane {

namespace {

Error os_error(int code) { return err(std::strerror(code)); }

}  // namespace

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  std::string tmp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return os_error(errno);
  auto fail = [&](int code) -> Status {
    ::close(fd);
    ::unlink(tmp.c_str());
    return os_error(code);
  };
  if (::fchmod(fd, mode) != 0) return fail(errno);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(tmp.c_str());
    return os_error(code);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(tmp.c_str());
    return os_error(code);
  }
  return {};
}

}  // namespace ilvane
