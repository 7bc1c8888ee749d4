// The notes file and the start marker on disk.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "crash/crash_notes.h"
#include "crash/fault_hook.h"
#include "test_support.h"

namespace ilvane {
namespace {

using testing::read_file;
using testing::write_file;

// The first append creates the file and the second adds to it; each note gets its own line break
// from the append.
TEST(CrashNotesFile, AppendsPrivatelyAndLeavesNoTemporaryFile) {
  testing::TempDir dir;
  append_crash_note(dir.path(), "== one");
  append_crash_note(dir.path(), "== two\n   detail");
  const auto file = dir.path() / "crash-notes.txt";
  EXPECT_EQ(read_file(file), "== one\n== two\n   detail\n");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds; 0600 lets only the owner read and
  // write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  // Just the notes file may be left in the folder.
  EXPECT_EQ(entries, 1);
}

// \xC3 opens a two-byte character and "(" cannot continue it, so the old text is not UTF-8 and is
// dropped whole.
TEST(CrashNotesFile, ReplacesAFileThatIsNotUtf8) {
  testing::TempDir dir;
  write_file(dir.path() / "crash-notes.txt", "\xC3(broken");
  append_crash_note(dir.path(), "== fresh");
  EXPECT_EQ(read_file(dir.path() / "crash-notes.txt"), "== fresh\n");
}

// The append reports nothing to its caller; it must neither throw nor create the folder.
TEST(CrashNotesFile, AMissingFolderIsIgnored) {
  testing::TempDir dir;
  append_crash_note(dir.path() / "gone", "== lost");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
}

TEST(CrashNotesFile, NotesFromManyThreadsAreAllKeptWhole) {
  testing::TempDir dir;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i)
        append_crash_note(dir.path(), "== t" + std::to_string(t) + " n" + std::to_string(i) + "\n   body line");
    });
  }
  // All writers must be done before the file is read.
  for (auto& th : threads) th.join();
  std::string text = read_file(dir.path() / "crash-notes.txt");
  for (int t = 0; t < 8; ++t)
    for (int i = 0; i < 10; ++i)
      EXPECT_NE(text.find("== t" + std::to_string(t) + " n" + std::to_string(i) + "\n   body line\n"),
                std::string::npos)
          << t << "/" << i;
  // All the numbers have one digit, so each of the 80 notes is 22 bytes and the file 1760. The
  // exact size rules out repeated or stray text.
  EXPECT_EQ(text.size(), 80 * std::string("== t0 n0\n   body line\n").size());
}

TEST(StartMarker, ReadWriteDelete) {
  testing::TempDir dir;
  // Starts as the opposite of the expected answer, so read_marker has to set it.
  bool present = true;
  EXPECT_EQ(read_marker(dir.path(), &present), "");
  EXPECT_FALSE(present);

  write_marker(dir.path(), "1.1.0");
  std::string text = read_file(dir.path() / "running.marker");
  EXPECT_EQ(text.rfind("Ilvane 1.1.0, started ", 0), 0u);
  // Any time in this format has the same length, so the sample stands in for the real one.
  EXPECT_EQ(text.size(), std::string("Ilvane 1.1.0, started 2026-03-14 09:26:53").size());
  EXPECT_NE(text.back(), '\n');
  EXPECT_EQ(read_marker(dir.path(), &present), text);
  EXPECT_TRUE(present);

  delete_marker(dir.path());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "running.marker"));
  delete_marker(dir.path());  // already gone: ignored
}

// Blanks and line breaks are trimmed at both ends. \xFF never occurs in UTF-8, and a marker
// holding it is reported as absent although the file exists.
TEST(StartMarker, TrimmedTextAndUnreadableText) {
  testing::TempDir dir;
  bool present = false;
  write_file(dir.path() / "running.marker", "\n  Ilvane 1.0.0, started X \t\n");
  EXPECT_EQ(read_marker(dir.path(), &present), "Ilvane 1.0.0, started X");
  EXPECT_TRUE(present);
  write_file(dir.path() / "running.marker", "Ilvane \xFF");
  EXPECT_EQ(read_marker(dir.path(), &present), "");
  EXPECT_FALSE(present);
}

}  // namespace
}  // namespace ilvane
