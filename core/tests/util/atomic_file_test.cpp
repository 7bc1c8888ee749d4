/*
 * Runs write_file_atomically against real temporary folders and checks the target's bytes, type
 * and mode, and that no other name appears in the folder. Success is tried from several starting
 * states, failure through a target that is a folder, a missing folder and one without write
 * permission. Two situations need a forked child: giving up superuser rights and being killed in
 * the middle of a write. Both would otherwise change or end the test process itself.
 */
#include "util/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>

#include "test_support.h"

namespace ilvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// Uses lstat, not stat, so a symbolic link is reported as a link; the S_ISREG check below relies
// on that to see that the link itself was replaced.
mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0);
  return st.st_mode;
}

// The superuser may write into any folder, so under it the write runs in a child process
// that has given its privileges up. Returns the error text, or "written".
std::string write_without_privilege(const fs::path& target) {
  if (::geteuid() != 0) {
    const Status done = write_file_atomically(target, "bytes");
    return done.ok() ? "written" : done.error();
  }
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string text = "could not drop privileges";
    // The group goes first: once setuid has given up the superuser's rights, setgid would be
    // refused.
    if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
      const Status done = write_file_atomically(target, "bytes");
      text = done.ok() ? "written" : done.error();
    }
    (void)!::write(pipe_fds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string text;
  char buf[256];
  // Ends at end of file, which arrives only when every write end is closed; that is why the parent
  // closes its own copy before reading.
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return text;
}

// One starting state: `prepare` fills an empty folder, and `mode` is both passed to the write and
// expected on the result.
struct Case {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  mode_t mode;
};

TEST(AtomicFile, WritesTheBytesWithTheModeAndLeavesNothingBeside) {
  const Case cases[] = {
      {"new file", [](const fs::path&) {}, 0600},
      {"replaces a file", [](const fs::path& d) { write_file(d / "target", "old and longer"); }, 0600},
      {"wider mode", [](const fs::path&) {}, 0644},
      {"replaces a symbolic link, not what it names",
       [](const fs::path& d) {
         write_file(d / "elsewhere", "keep me");
         fs::create_symlink(d / "elsewhere", d / "target");
       },
       0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.prepare(dir.path());
    // The names expected afterwards. Since this is a set, adding "target" changes nothing where
    // the file already exists, so one comparison serves new and replaced files.
    auto before = names_in(dir.path());
    before.insert("target");

    const Status done = write_file_atomically(dir.path() / "target", "new bytes", c.mode);
    ASSERT_TRUE(done.ok()) << done.error();

    EXPECT_EQ(read_file(dir.path() / "target"), "new bytes");
    const mode_t mode = mode_of(dir.path() / "target");
    EXPECT_TRUE(S_ISREG(mode));
    EXPECT_EQ(mode & 0777, c.mode);
    EXPECT_EQ(names_in(dir.path()), before);
    if (fs::exists(dir.path() / "elsewhere")) {
      EXPECT_EQ(read_file(dir.path() / "elsewhere"), "keep me");
    }
  }
}

TEST(AtomicFile, WritesEmbeddedZerosAndEmptyFiles) {
  TempDir dir;
  // The explicit length keeps all three bytes; built from the literal alone, the string would stop
  // at the zero and hold just "a".
  const std::string bytes("a\0b", 3);
  ASSERT_TRUE(write_file_atomically(dir.path() / "z", bytes).ok());
  EXPECT_EQ(read_file(dir.path() / "z"), bytes);
  ASSERT_TRUE(write_file_atomically(dir.path() / "z", "").ok());
  EXPECT_EQ(read_file(dir.path() / "z"), "");
}

TEST(AtomicFile, FailureReportsTheSystemMessageAndLeavesNoTemporaryFile) {
  {
    SCOPED_TRACE("the target is a folder: the rename fails after the bytes are written");
    TempDir dir;
    fs::create_directory(dir.path() / "target");
    write_file(dir.path() / "target" / "inside", "x");
    const Status done = write_file_atomically(dir.path() / "target", "bytes");
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error(), "Is a directory");
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"target"});
  }
  {
    SCOPED_TRACE("the folder is missing");
    TempDir dir;
    const Status done = write_file_atomically(dir.path() / "gone" / "target", "bytes");
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error(), "No such file or directory");
    EXPECT_TRUE(names_in(dir.path()).empty());
  }
  {
    SCOPED_TRACE("the folder is not writable");
    TempDir dir;
    // mkdtemp makes the folder for its owner only. Without search permission for others, the
    // unprivileged child would be refused here and never reach "locked", the folder under test.
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
    fs::create_directory(dir.path() / "locked");
    fs::permissions(dir.path() / "locked",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string error = write_without_privilege(dir.path() / "locked" / "target");
    // Gives the owner write permission back, so TempDir can delete whatever a failed write might
    // have left inside.
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
    EXPECT_EQ(error, "Permission denied");
    EXPECT_TRUE(names_in(dir.path() / "locked").empty());
  }
}

// A writer killed in the middle of the bytes (here by the file-size limit, which stops
// the process inside write) leaves the folder as it was: no temporary for a person to
// find and clean up, and the old file untouched.
TEST(AtomicFile, AWriterKilledMidWriteLeavesNothingBehind) {
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "replacing a file" : "a new file");
    TempDir dir;
    if (existing) write_file(dir.path() / "target", "old");
    const auto before = names_in(dir.path());

    const pid_t child = ::fork();
    if (child == 0) {
      // The text is 1 MiB (1 << 20 bytes) and the limit 4096 bytes, so the write cannot finish.
      // The zero core limit keeps the killed child from leaving a core file.
      const rlimit no_core{0, 0}, small{4096, 4096};
      ::setrlimit(RLIMIT_CORE, &no_core);
      ::setrlimit(RLIMIT_FSIZE, &small);
      // An ignored signal stays ignored across fork, and write would then fail with an error
      // instead of ending the child, which would exit normally and fail the WIFSIGNALED check.
      std::signal(SIGXFSZ, SIG_DFL);
      (void)write_file_atomically(dir.path() / "target", std::string(1 << 20, 'x'));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was meant to be stopped mid-write";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(names_in(dir.path()), before);
    if (existing) EXPECT_EQ(read_file(dir.path() / "target"), "old");
  }
}

}  // namespace
}  // namespace ilvane
