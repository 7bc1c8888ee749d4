/*
 * Starts the replacement program and, on the other side, waits for the old one to end. The two
 * halves share only the command line: one writes its process id after kAfterUpdateArg, the other
 * parses it back.
 */
#include "update/handover.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <thread>

extern char** environ;

namespace ilvane::update {

Status start_new_version(const std::filesystem::path& executable) {
  const std::string path = executable.string();
  const std::string after = std::string(kAfterUpdateArg) + std::to_string(::getpid());
  char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(after.c_str()), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&files);
  // Closes descriptors from 3 up, so the new program inherits only standard input, output and
  // error.
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, path.c_str(), &files, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (failed) return err(std::strerror(failed));
  return {};
}

bool wait_for_replaced_process(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
  pid_t pid = 0;
  for (const auto& a : args) {
    if (!a.starts_with(kAfterUpdateArg)) continue;
    const char* first = a.data() + kAfterUpdateArg.size();
    auto [end, ec] = std::from_chars(first, a.data() + a.size(), pid);
    // The whole rest must be a number: "12x" parses as 12 but stops early, so it is dropped.
    if (ec != std::errc() || end != a.data() + a.size()) pid = 0;
  }
  // Zero and negative ids mean process groups to kill, and waiting for oneself could only run into
  // the limit.
  if (pid <= 0 || pid == ::getpid()) return false;

  // A pidfd becomes readable when the process ends, whoever its parent is.
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do r = ::poll(&p, 1, static_cast<int>(limit.count()));
    while (r < 0 && errno == EINTR);
    ::close(fd);
    return r > 0;
  }
  if (errno == ESRCH) return true;  // already gone
  // Kernels without pidfds: look every 50 ms.
  const auto until = std::chrono::steady_clock::now() + limit;
  // Signal 0 delivers nothing and only asks whether the process can be signalled.
  while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return ::kill(pid, 0) != 0;
}

}  // namespace ilvane::update
