#include "crash/crash_notes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "util/atomic_file.h"
#include "util/utf8.h"

namespace ilvane {

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Whole-file read; empty on any failure.
std::string read_file(const std::filesystem::path& file) {
  std::string out;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) out.clear();
      break;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

// Notes of threads failing together are appended one after the other. A thread that
// fails while appending keeps the lock, so the others wait only a short while and then
// write anyway rather than hang a dying process.
std::timed_mutex g_notes_mu;

}  // namespace

std::string crash_timestamp_at(int64_t unix_seconds) {
  tzset();
  time_t t = static_cast<time_t>(unix_seconds);
  struct tm tm {};
  if (!localtime_r(&t, &tm)) return {};
  char buf[64];
  size_t n = strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return std::string(buf, n);
}

std::string crash_timestamp() {
  auto now = std::chrono::system_clock::now();
  return crash_timestamp_at(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

std::string marker_text(std::string_view version, std::string_view time) {
  std::string out = "Ilvane ";
  out += version;
  out += ", started ";
  out += time;
  return out;
}

std::string unclean_exit_note(std::string_view time, std::string_view old_marker, std::string_view version) {
  std::string out = "== ";
  out += time;
  out += " Ilvane did not close normally last time\n   Last run: ";
  out += utf8::trim(old_marker);
  out += "\n   Now: Ilvane ";
  out += version;
  out += ", ";
  out += kPlatformText;
  out += "\n   (A crash, a force quit or a power cut all look like this.)";
  return out;
}

std::string fault_note(std::string_view time, std::string_view message, std::string_view place,
                       std::string_view version) {
  std::string out = "== ";
  out += time;
  out += " Ilvane hit an error\n   ";
  if (message.empty()) {
    out += "no message";
  } else if (utf8::valid(message)) {
    out += utf8::take(message, kFaultMessageChars);
  } else {
    // A message that is not UTF-8 keeps its first bytes, the stray ones shown as '?',
    // so the notes file stays readable text.
    for (char c : message.substr(0, kFaultMessageChars)) out += (static_cast<unsigned char>(c) < 0x80) ? c : '?';
  }
  out += "\n   at ";
  out += place.empty() ? std::string_view("unknown place") : place;
  out += "\n   Ilvane ";
  out += version;
  out += ", ";
  out += kPlatformText;
  return out;
}

std::string append_note_text(std::string_view existing, std::string_view note) {
  std::string text;
  if (utf8::valid(existing)) text = existing;
  text += note;
  text += '\n';
  if (text.size() <= kCrashNotesLimit) return text;

  size_t start = text.size() - kCrashNotesLimit;
  while (start < text.size() && is_continuation(static_cast<unsigned char>(text[start]))) ++start;
  std::string_view tail(text);
  tail.remove_prefix(start);
  if (size_t at = tail.find("\n== "); at != std::string_view::npos) tail.remove_prefix(at + 1);
  return std::string(tail);
}

void append_crash_note(const std::filesystem::path& dir, std::string_view note) {
  bool locked = g_notes_mu.try_lock_for(std::chrono::seconds(2));
  try {
    const auto file = dir / kCrashNotesFile;
    std::string text = append_note_text(read_file(file), note);

    (void)write_file_atomically(file, text);
  } catch (...) {
    // Out of memory while building the text: the note is lost, nothing else.
  }
  if (locked) g_notes_mu.unlock();
}

}  // namespace ilvane
