// The whole desktop start-up on the fake shell: what exists afterwards, the minimized
// start, the exit rules and the clean exit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/app_config.h"
#include "desktop/desktop.h"
#include "desktop/startup.h"
#include "desktop/timer_window.h"
#include "desktop/windows.h"
#include "instants.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "state/app_state.h"
#include "test_support.h"

namespace ilvane {
namespace {

namespace fs = std::filesystem;

// The start-up leaves a scheduler thread running for the rest of the process, as the
// program does; what it uses is kept alive (reachable) until the test binary ends.
struct World {
  testing::TempDir tmp;
  FakeShell shell;
  FakeClock clock{testing::kTuesdayLateBerlin};
  // Members are constructed in declaration order, and the desktop is given the shell and the
  // clock, so it has to stay below them.
  Desktop desktop{shell, clock};
};
// The vector is allocated and not freed, so no static destructor runs over it at exit while
// scheduler threads may still be using a World.
std::vector<World*>& worlds() {
  static auto* kept = new std::vector<World*>();
  return *kept;
}

// Runs a start-up in its own temporary folder and returns the World, which worlds() keeps. Without
// a result pointer a failed start-up is reported as a test failure here; with one, the status goes
// to the caller to judge.
World& started(std::vector<std::string> args, bool start_minimized_setting = false, Status* result = nullptr) {
  auto* w = new World();
  worlds().push_back(w);
  const fs::path dir = w->tmp.path() / "data" / "app.ilvane.reminders";
  // The record must be in the database before setup_app reads it. The handle lives just inside
  // this block, so it is gone when the start-up opens the same file.
  if (start_minimized_setting) {
    fs::create_directories(dir);
    auto db = open_database((dir / "ilvane.db").string());
    EXPECT_TRUE(db.ok());
    Settings s;
    s.startMinimized = true;
    EXPECT_TRUE(save_settings(db->get(), s).ok());
  }
  // The handlers and the main window come first, and setup_app then adds the pop-up, the timer
  // window and the tray around them.
  w->desktop.register_handlers();
  EXPECT_TRUE(w->shell.create_window(config::windows().front()).ok());
  Desktop::Options o;
  o.data_dir = dir;
  o.args = std::move(args);
  o.start_usage = false;
  o.install_fault_hook = false;
  Status ok = w->desktop.setup_app(o);
  if (result)
    *result = ok;
  else
    EXPECT_TRUE(ok.ok()) << ok.error();
  return *w;
}

TEST(Desktop, FirstStartBuildsEverythingAndShowsTheMainWindow) {
  World& w = started({"/opt/ilvane"});
  const fs::path dir = w.tmp.path() / "data" / "app.ilvane.reminders";
  EXPECT_TRUE(fs::exists(dir / "ilvane.db"));
  EXPECT_TRUE(fs::exists(dir / "running.marker"));
  EXPECT_FALSE(fs::exists(dir / "crash-notes.txt"));
  ASSERT_TRUE(w.shell.window("main"));
  EXPECT_TRUE(w.shell.window("main")->visible);
  EXPECT_TRUE(w.shell.window("notify") && !w.shell.window("notify")->visible);
  EXPECT_TRUE(w.shell.window("timer") && !w.shell.window("timer")->visible);
  ASSERT_TRUE(w.shell.tray());
  EXPECT_EQ(w.shell.tray_item_label("pause"), "Pause reminders for 1 hour");
  // Windows before the tray, the scheduler running before the main window shows.
  const auto calls = w.shell.calls();
  // Gives the index of the first call that starts with the prefix, or calls.size() if there is
  // none. That fallback is larger than any real index, so a missing call on the left of EXPECT_LT
  // fails the check.
  auto at = [&](std::string_view prefix) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].rfind(prefix, 0) == 0) return i;
    return calls.size();
  };
  EXPECT_LT(at("create_window notify"), at("create_window timer"));
  EXPECT_LT(at("create_window timer"), at("create_tray"));
  EXPECT_LT(at("create_tray"), at("show_window main"));
  ASSERT_TRUE(w.desktop.app());
  EXPECT_TRUE(w.desktop.app()->st.wake_sender.lock()->get());
  EXPECT_TRUE(w.desktop.app()->st.services.sync_timer_window);

  // Commands reach the dispatcher once the state exists.
  auto answer = w.shell.invoke("main", "list_categories");
  ASSERT_TRUE(answer->answered);
  EXPECT_TRUE(answer->ok);
  // An unknown name must come back as a failed answer, which shows that the dispatcher replies to
  // commands it cannot find.
  auto bad = w.shell.invoke("main", "no_such_command");
  EXPECT_FALSE(bad->ok);
}

// Two separate routes lead to a hidden start: the first pass uses the argument with default
// settings, the second the stored setting without the argument. The second launch carries
// --minimized in both passes and must show the window all the same.
TEST(Desktop, MinimizedStartKeepsTheMainWindowHidden) {
  for (bool by_setting : {false, true}) {
    SCOPED_TRACE(by_setting ? "startMinimized" : "--minimized");
    World& w = by_setting ? started({"/opt/ilvane"}, true) : started({"/opt/ilvane", "--minimized"});
    ASSERT_TRUE(w.shell.window("main"));
    EXPECT_FALSE(w.shell.window("main")->visible);
    EXPECT_TRUE(w.shell.tray());
    // A second launch brings it up.
    w.shell.second_launch({"/opt/ilvane", "--minimized"}, "/");
    EXPECT_TRUE(w.shell.window("main")->visible);
  }
}

TEST(Desktop, NonUtf8ArgumentDoesNotStopTheStart) {
  // The bytes 0xff and 0xfe cannot occur in UTF-8. The real option stands after the bad argument,
  // so the hidden window proves that reading the arguments went on past it.
  World& w = started({"/opt/ilvane", std::string("\xff\xfe--x", 5), "--minimized"});
  EXPECT_FALSE(w.shell.window("main")->visible);
}

TEST(Desktop, ExitWithoutCodeIsRefusedAndExitWithCodeCleansUp) {
  World& w = started({"/opt/ilvane"});
  const fs::path dir = w.tmp.path() / "data" / "app.ilvane.reminders";
  // With the main window closed, an exit request without a code is what a toolkit sends when no
  // window is left. It must be refused, or reminders would stop; the quit item supplies code 0 and
  // is let through.
  w.shell.user_close("main");
  w.shell.request_exit();
  EXPECT_FALSE(w.shell.exit_code());
  EXPECT_TRUE(fs::exists(dir / "running.marker"));
  w.shell.click_tray_item("quit");
  EXPECT_EQ(w.shell.exit_code(), 0);
  // The marker goes from the process-wide crash folder (the first start-up's here).
  EXPECT_FALSE(fs::exists(crash_dir() / "running.marker"));
  // The World still holds its database open, so the write-ahead log remains as a file, and
  // file_size would throw if it did not. A length of zero means that its content has been moved
  // into the main database file.
  EXPECT_EQ(fs::file_size(dir / "ilvane.db-wal"), 0u);
}

TEST(Desktop, FailedStepsReturnTheirText) {
  Status result;
  {
    auto* w = new World();
    worlds().push_back(w);
    const fs::path dir = w->tmp.path() / "data";
    // SQLite cannot open a folder as a database, so this makes the start-up fail at that step
    // without any help from the fake shell.
    fs::create_directories(dir / "ilvane.db");  // a folder where the database should be
    Desktop::Options o;
    o.data_dir = dir;
    o.start_usage = false;
    o.install_fault_hook = false;
    result = w->desktop.setup_app(o);
  }
  ASSERT_FALSE(result.ok());
  // rfind with position 0 tests for a prefix. The words after "database: " come from the library
  // and are left out of the comparison.
  EXPECT_EQ(result.error().rfind("database: ", 0), 0u) << result.error();

  auto* w = new World();
  worlds().push_back(w);
  // A fresh World and folder let this start-up get past the database and reach the tray. The
  // shell's text is expected back exactly, with no prefix such as the one the database step adds.
  w->shell.fail_next("create_tray", "no status notifier");
  Desktop::Options o;
  o.data_dir = w->tmp.path() / "d2";
  o.start_usage = false;
  o.install_fault_hook = false;
  auto failed = w->desktop.setup_app(o);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "no status notifier");
}

}  // namespace
}  // namespace ilvane
