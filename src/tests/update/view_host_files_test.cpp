// Which host a program runs whatever point an update stopped at, in the installed layout
// (<prefix>/bin and <prefix>/libexec/ilvane) and in a build folder (both side by side).

#include <gtest/gtest.h>

#include "test_support.h"
#include "update/view_host_files.h"

namespace ilvane::update {
namespace {

namespace fs = std::filesystem;
using ilvane::testing::read_file;
using ilvane::testing::write_file;

class ViewHostFiles : public ::testing::Test {
 protected:
  void put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    write_file(path, text);
  }
  ilvane::testing::TempDir dir;
  fs::path program = dir.path() / "bin" / "ilvane";
  fs::path libexec = dir.path() / "libexec" / "ilvane";
};

TEST_F(ViewHostFiles, EachProgramRunsTheHostOfItsOwnVersion) {
  put(program, "program");
  struct Case {
    const char* what;
    std::vector<std::string> hosts;  // in the host folder
    std::string running;             // the version of the program that runs
    std::string found;
  };
  const Case cases[] = {
      {"installed", {"ilvane-view"}, "1.1.0", "ilvane-view"},
      {"stopped before the program was replaced", {"ilvane-view", "ilvane-view-1.2.0"}, "1.1.0", "ilvane-view"},
      {"stopped after the program was replaced", {"ilvane-view", "ilvane-view-1.2.0"}, "1.2.0", "ilvane-view-1.2.0"},
      {"an older stop left another version", {"ilvane-view", "ilvane-view-1.1.5"}, "1.2.0", "ilvane-view"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(libexec);
    for (const auto& h : c.hosts) put(libexec / h, h);
    EXPECT_EQ(find_view_host(program, c.running), libexec / c.found);
  }

  // In a build folder the host sits beside the program.
  put(dir.path() / "bin" / "ilvane-view", "beside");
  EXPECT_EQ(find_view_host(program, "1.1.0"), dir.path() / "bin" / "ilvane-view");
}

TEST_F(ViewHostFiles, SettlingGivesTheNewHostThePlainNameAndClearsOtherStagedOnes) {
  put(program, "program");
  put(libexec / "ilvane-view", "old host");
  put(libexec / "ilvane-view-1.2.0", "new host");
  put(libexec / "ilvane-view-1.1.5", "left by a stopped update");
  put(libexec / "ilvane-view-notes.txt", "not a staged host");

  settle_view_host(program, "1.2.0");
  EXPECT_EQ(read_file(libexec / "ilvane-view"), "new host");
  EXPECT_FALSE(fs::exists(libexec / "ilvane-view-1.2.0"));
  EXPECT_FALSE(fs::exists(libexec / "ilvane-view-1.1.5"));
  EXPECT_TRUE(fs::exists(libexec / "ilvane-view-notes.txt"));
  EXPECT_EQ(find_view_host(program, "1.2.0"), libexec / "ilvane-view");

  // Nothing staged (a second hand-over, or a start after a settled one): nothing moves.
  settle_view_host(program, "1.2.0");
  EXPECT_EQ(read_file(libexec / "ilvane-view"), "new host");
}

}  // namespace
}  // namespace ilvane::update
