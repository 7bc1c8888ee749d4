#include "crash/fault_hook.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "crash/crash_notes.h"
#include "state/app_state.h"
#include "util/utf8.h"

namespace ilvane {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Set once the hook is in place; the version is replaced by a later install and the
// old text is kept alive (a handler on another thread may still be reading it).
std::atomic<const std::string*> g_version{nullptr};
std::terminate_handler g_prev_terminate = nullptr;
struct sigaction g_prev_action[NSIG];

// A thread that has written its note (raise_fault, then abort) does not write a
// second one from the abort signal.
thread_local bool t_noted = false;

std::string version_text() {
  const std::string* v = g_version.load(std::memory_order_acquire);
  return v ? *v : std::string();
}

void note_fault(std::string_view message, std::string_view place) {
  if (t_noted) return;
  t_noted = true;
  if (!panic_hook_installed()) return;
  auto dir = crash_dir();
  if (dir.empty()) return;
  append_crash_note(dir, current_fault_note(message, place));
}

const char* signal_message(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "Segmentation fault (SIGSEGV)";
    case SIGBUS:
      return "Bus error (SIGBUS)";
    case SIGFPE:
      return "Arithmetic fault (SIGFPE)";
    case SIGILL:
      return "Illegal instruction (SIGILL)";
    case SIGABRT:
      return "Aborted (SIGABRT)";
    default:
      return "";
  }
}

void on_fatal_signal(int sig, siginfo_t*, void*) {
  // Best effort: the process is going down anyway, and the note is what is left of it.
  int saved_errno = errno;
  try {
    note_fault(signal_message(sig), {});
  } catch (...) {
  }
  // Hand the signal on to what was there before (by default: end the process). It is
  // blocked until this handler returns, then delivered to the restored action.
  sigaction(sig, &g_prev_action[sig], nullptr);
  raise(sig);
  errno = saved_errno;
}

void on_terminate() {
  std::string message;
  try {
    if (auto ep = std::current_exception()) std::rethrow_exception(ep);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  try {
    note_fault(message, {});
  } catch (...) {
  }
  if (g_prev_terminate) g_prev_terminate();
  std::abort();
}

}  // namespace

void install_panic_hook(std::string version) {
  const auto* fresh = new std::string(std::move(version));
  const std::string* old = g_version.exchange(fresh, std::memory_order_acq_rel);
  if (old) return;  // handlers already in place

  g_prev_terminate = std::set_terminate(on_terminate);
  for (int sig : kFatalSignals) {
    struct sigaction sa {};
    sa.sa_sigaction = on_fatal_signal;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, &g_prev_action[sig]);
  }
}

bool panic_hook_installed() { return g_version.load(std::memory_order_acquire) != nullptr; }

std::string current_fault_note(std::string_view message, std::string_view place) {
  return fault_note(crash_timestamp(), message, place, version_text());
}

void raise_fault(std::string_view message, std::source_location where) {
  std::string place = std::string(where.file_name()) + ":" + std::to_string(where.line());
  try {
    note_fault(message, place);
  } catch (...) {
  }
  std::string line = "Ilvane hit an error: " + std::string(message) + " at " + place + "\n";
  (void)!::write(STDERR_FILENO, line.data(), line.size());
  t_noted = true;
  std::abort();
}

std::string read_marker(const std::filesystem::path& dir, bool* present) {
  if (present) *present = false;
  std::string text;
  int fd = ::open((dir / kMarkerFile).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return {};
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!utf8::valid(text)) return {};
  if (present) *present = true;
  return std::string(utf8::trim(text));
}

void write_marker(const std::filesystem::path& dir, std::string_view version) {
  const std::string text = marker_text(version, crash_timestamp());
  const auto file = dir / kMarkerFile;
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::string_view rest = text;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    rest.remove_prefix(static_cast<size_t>(n));
  }
  ::close(fd);
}

void delete_marker(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::remove(dir / kMarkerFile, ec);
}

}  // namespace ilvane
