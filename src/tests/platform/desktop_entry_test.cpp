/*
 * Checks the text written into Linux desktop entries: the quoted command, the autostart entry
 * around it, and the program path read from a link.
 */
#include "platform/desktop_entry.h"

#include <gtest/gtest.h>

namespace ilvane {
namespace {

TEST(DesktopEntry, ExecQuotesEveryArgumentSoNothingIsExpanded) {
  struct Case {
    std::vector<std::string> argv;
    std::string exec;
  };
  // Two layers of escaping apply. Quoting turns $ into \$, and the entry's own string rules double
  // that backslash, so a single backslash in a path ends up as four.
  const Case cases[] = {
      {{"/opt/ilvane/ilvane", "--minimized"}, R"("/opt/ilvane/ilvane" "--minimized")"},
      {{"/home/a b/ilvane"}, R"("/home/a b/ilvane")"},
      // Field codes and shell expansion stay literal.
      {{"/tmp/100%/x"}, R"("/tmp/100%%/x")"},
      {{"/tmp/$HOME/`id`"}, R"("/tmp/\\$HOME/\\`id\\`")"},
      {{"/tmp/q\"uote"}, R"("/tmp/q\\"uote")"},
      {{"/tmp/back\\slash"}, R"("/tmp/back\\\\slash")"},
      {{"/tmp/line\nbreak"}, R"("/tmp/line\nbreak")"},
  };
  for (const auto& c : cases) EXPECT_EQ(desktop_exec_value(c.argv), c.exec) << c.argv[0];
}

// A line break in the comment becomes a space, since it would otherwise begin a new line in the
// entry.
TEST(DesktopEntry, AutostartEntryHasOneLinePerKey) {
  EXPECT_EQ(autostart_entry("Ilvane", "A calm\ncompanion", {"/usr/bin/ilvane", "--minimized"}),
            "[Desktop Entry]\nType=Application\nName=Ilvane\nComment=A calm companion\n"
            "Exec=\"/usr/bin/ilvane\" \"--minimized\"\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
}

TEST(DesktopEntry, ProgramPathSurvivesAnUpgradeUnderTheRunningProgram) {
  EXPECT_EQ(program_path_from_link("/usr/bin/ilvane"), "/usr/bin/ilvane");
  // Linux adds " (deleted)" to the link of a running program whose file was replaced. It is
  // removed at the end of the path, not inside it.
  EXPECT_EQ(program_path_from_link("/usr/bin/ilvane (deleted)"), "/usr/bin/ilvane");
  EXPECT_EQ(program_path_from_link("/home/a (deleted)/bin/ilvane"), "/home/a (deleted)/bin/ilvane");
}

}  // namespace
}  // namespace ilvane
