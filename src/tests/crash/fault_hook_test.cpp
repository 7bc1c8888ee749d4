// The fault hook, in child processes: each test's child installs the hook, fails in its
// own way, and the parent reads the note it left.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "crash/crash_notes.h"
#include "crash/fault_hook.h"
#include "state/app_state.h"
#include "test_support.h"

namespace ilvane {
namespace {

std::string notes_in(const std::filesystem::path& dir) { return testing::read_file(dir / "crash-notes.txt"); }

// The children are forks, so they write into the parent's folder; the parent itself
// never sets crash_dir.
class FaultHook : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    ASSERT_TRUE(crash_dir().empty());
  }
  testing::TempDir dir;
};

TEST_F(FaultHook, RaisedFaultWritesOneNoteWithItsPlace) {
  EXPECT_DEATH(
      {
        set_crash_dir(dir.path());
        install_panic_hook("1.1.0");
        raise_fault("Failed to setup app: database: unable to open database file");
      },
      "Ilvane hit an error: Failed to setup app: database: unable to open database file at .*fault_hook_test.cpp:");
  std::string notes = notes_in(dir.path());
  EXPECT_EQ(notes.rfind("== ", 0), 0u);
  EXPECT_NE(notes.find(" Ilvane hit an error\n   Failed to setup app: database: unable to open database file\n   at "),
            std::string::npos);
  EXPECT_NE(notes.find("fault_hook_test.cpp:"), std::string::npos);
  EXPECT_NE(notes.find("\n   Ilvane 1.1.0, Linux x86_64\n"), std::string::npos);
  // The abort that ends the process adds no second note.
  EXPECT_EQ(notes.find("== ", 1), std::string::npos);
}

TEST_F(FaultHook, UncaughtExceptionOnAnotherThread) {
  EXPECT_DEATH(
      {
        set_crash_dir(dir.path());
        install_panic_hook("1.1.0");
        std::thread([] { throw std::runtime_error("scheduler lost its way"); }).join();
      },
      "terminate called after throwing");  // the earlier handler still runs
  std::string notes = notes_in(dir.path());
  EXPECT_NE(notes.find("   scheduler lost its way\n   at unknown place\n   Ilvane 1.1.0, Linux x86_64\n"),
            std::string::npos)
      << notes;
  EXPECT_EQ(notes.find("== ", 1), std::string::npos);
}

TEST_F(FaultHook, ExceptionWithoutTextSaysNoMessage) {
  EXPECT_DEATH(
      {
        set_crash_dir(dir.path());
        install_panic_hook("1.1.0");
        std::thread([] { throw 42; }).join();
      },
      "");
  EXPECT_NE(notes_in(dir.path()).find("   no message\n   at unknown place\n"), std::string::npos);
}

TEST_F(FaultHook, FatalSignal) {
  EXPECT_EXIT(
      {
        set_crash_dir(dir.path());
        install_panic_hook("1.1.0");
        raise(SIGSEGV);
      },
      // The earlier handler ends the process: the default one by the signal, a
      // sanitizer's with its own exit status or by aborting.
      [](int status) {
        return WIFSIGNALED(status) ? WTERMSIG(status) == SIGSEGV || WTERMSIG(status) == SIGABRT
                                   : WEXITSTATUS(status) != 0;
      },
      "");
  EXPECT_NE(notes_in(dir.path()).find("   Segmentation fault (SIGSEGV)\n   at unknown place\n"), std::string::npos);
}

TEST_F(FaultHook, NoNoteBeforeTheFolderIsKnownOrWithoutTheHook) {
  EXPECT_DEATH(
      {
        install_panic_hook("1.1.0");
        raise_fault("too early");
      },
      "too early");
  EXPECT_DEATH(
      {
        set_crash_dir(dir.path());
        raise_fault("no hook yet");
      },
      "no hook yet");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "crash-notes.txt"));
}

}  // namespace
}  // namespace ilvane
