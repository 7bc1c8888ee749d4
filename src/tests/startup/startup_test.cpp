// The display-free start-up and the exit clean-up on real data folders.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "crash/crash_notes.h"
#include "db/database.h"
#include "db/seed.h"
#include "db/settings.h"
#include "desktop/startup.h"
#include "focus/dnd.h"
#include "platform/fake/fake_banners.h"
#include "platform/fake/fake_shell.h"
#include "test_sql.h"
#include "test_support.h"

namespace ilvane {
namespace {

using testing::query_int64;

using testing::read_file;
using testing::write_file;

// Builds the options for a start in `dir`. The version and the time are fixed, so two starts
// differ only in folder and arguments. Without `args` the program gets its own name alone, as when
// it is started with no options. The fault hook is left out because the test process goes on after
// the start.
StartupOptions options_for(const std::filesystem::path& dir, std::vector<std::string> args = {"ilvane"}) {
  StartupOptions o;
  o.data_dir = dir;
  o.version = "9.9.9";
  o.args = std::move(args);
  o.now = 1'780'000'000;
  o.install_fault_hook = false;
  return o;
}

// Runs a query that yields one number. A query that fails is reported with its text and counts as
// -1, so a caller expecting more than 0 fails as well.
int64_t count(sqlite3* db, const char* sql) {
  const auto n = query_int64(db, sql);
  EXPECT_TRUE(n.has_value()) << sql;
  return n.value_or(-1);
}

// crash_dir is set once per process, so the marker's whole life is followed in one
// folder that the first start of this binary claims.
std::filesystem::path process_folder() {
  // Built on the first call, so the environment below and the tests that ask later get one and the
  // same path. The pointer is never deleted, so no destructor removes the folder while crash_dir
  // still names it.
  static testing::TempDir* dir = new testing::TempDir();  // kept for the whole run
  return dir->path() / "data";
}

// Claims crash_dir before any test runs, whatever their order.
class ClaimCrashDir : public ::testing::Environment {
 public:
  void SetUp() override { set_crash_dir(process_folder()); }
};
// Registered while the program's globals are set up, before googletest runs its first test.
// Googletest owns the environment and deletes it; the pointer here is kept only so that the
// registration runs.
const auto* const claim = ::testing::AddGlobalTestEnvironment(new ClaimCrashDir);

// Follows one folder through three starts: the first ends with the exit clean-up, the second
// without it, and only the third may write a note. The order matters, since each start judges the
// folder the one before it left.
TEST(Startup, FirstStartCreatesTheFolderDatabaseAndMarker) {
  const auto dir = process_folder();
  // Another test in this binary uses the same folder, so whatever it left goes first. Otherwise
  // this would not be a first start.
  std::filesystem::remove_all(dir);
  auto started = start_app_state(options_for(dir));
  ASSERT_TRUE(started.ok()) << started.error();
  ASSERT_EQ(crash_dir(), dir);

  EXPECT_TRUE(std::filesystem::exists(dir / "ilvane.db"));
  EXPECT_FALSE(std::filesystem::exists(dir / "crash-notes.txt"));
  // rfind with position 0 can match only at the very beginning, so this is a "starts with" check.
  // The rest of the line holds the start time and is not compared.
  EXPECT_EQ(read_file(dir / "running.marker").rfind("Ilvane 9.9.9, started ", 0), 0u);
  EXPECT_FALSE(started->minimized);
  AppState& st = *started->state;
  EXPECT_EQ(st.data_dir, dir);
  {
    auto db = st.db.lock();
    EXPECT_GT(count(db->get(), "SELECT COUNT(*) FROM categories"), 0);
    EXPECT_GT(count(db->get(), "SELECT COUNT(*) FROM reminders"), 0);
  }
  {
    auto db = st.db.lock();
    auto stored = load_settings(db->get());
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(*st.settings.lock(), *stored);
  }

  // A clean exit removes the marker and leaves an empty write-ahead log.
  {
    // This write gives the write-ahead log some content. Without it the log could be empty before
    // the clean-up, and finding it empty afterwards would prove nothing.
    auto db = st.db.lock();
    Settings s;
    s.theme = "dark";
    ASSERT_TRUE(save_settings(db->get(), s).ok());
  }
  ASSERT_GT(std::filesystem::file_size(dir / "ilvane.db-wal"), 0u);
  exit_cleanup(&st);
  EXPECT_FALSE(std::filesystem::exists(dir / "running.marker"));
  // The form with an error code does not throw when the file is gone. A removed log and one of 0
  // bytes both count as emptied.
  std::error_code ec;
  auto wal = std::filesystem::file_size(dir / "ilvane.db-wal", ec);
  EXPECT_TRUE(ec || wal == 0) << wal;
  // The first state is given up before the next start opens the same database, as one run of the
  // program follows another.
  started->state.reset();

  // After a clean exit the next start writes no note.
  auto again = start_app_state(options_for(dir));
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_FALSE(std::filesystem::exists(dir / "crash-notes.txt"));
  again->state.reset();

  // The marker is still there (no exit clean-up): the next start records one note
  // that repeats it.
  std::string left = read_file(dir / "running.marker");
  auto third = start_app_state(options_for(dir));
  ASSERT_TRUE(third.ok()) << third.error();
  std::string notes = read_file(dir / "crash-notes.txt");
  EXPECT_EQ(notes.rfind("== ", 0), 0u);
  EXPECT_NE(
      notes.find(
          " Ilvane did not close normally last time\n   Last run: " + left +
          "\n   Now: Ilvane 9.9.9, Linux x86_64\n   (A crash, a force quit or a power cut all look like this.)\n"),
      std::string::npos)
      << notes;
  // The search begins at index 1, past the heading already found at 0, so a second note anywhere
  // in the file would fail here.
  EXPECT_EQ(notes.find("== ", 1), std::string::npos);
}

struct MinimizedCase {
  bool start_minimized;
  std::vector<std::string> args;
  bool minimized;
};

class StartupMinimized : public ::testing::TestWithParam<MinimizedCase> {};

TEST_P(StartupMinimized, SettingOrArgument) {
  testing::TempDir tmp;
  const auto& c = GetParam();
  {
    // Stores the setting as an earlier run would. The block closes this connection before the
    // start opens the file itself.
    auto db = open_database((tmp.path() / "ilvane.db").string());
    ASSERT_TRUE(db.ok());
    Settings s;
    s.startMinimized = c.start_minimized;
    ASSERT_TRUE(save_settings(db->get(), s).ok());
  }
  auto started = start_app_state(options_for(tmp.path(), c.args));
  ASSERT_TRUE(started.ok()) << started.error();
  EXPECT_EQ(started->minimized, c.minimized);
}

// The setting or the argument is enough alone. The argument must match exactly and in any
// position: "--minimized" as the first entry counts, while "--minimized=1", "-minimized" and
// "--Minimized" do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupMinimized,
    ::testing::Values(MinimizedCase{false, {"ilvane"}, false}, MinimizedCase{true, {"ilvane"}, true},
                      MinimizedCase{false, {"ilvane", "--minimized"}, true},
                      MinimizedCase{false, {"--minimized"}, true},  // the program path counts too
                      MinimizedCase{false, {"ilvane", "--minimized=1", "-minimized", "--Minimized"}, false},
                      MinimizedCase{false, {"ilvane", "\xFF\xFE"}, false}));  // not text: no fault

// Lets the start fail at the folder, the database, the seeding and the settings in turn, each in a
// folder of its own. The later three put their step's name before the message; the first gives a
// message without the word "database".
TEST(StartupFailure, EachStepNamesItself) {
  testing::TempDir tmp;

  // The folder's path is taken by a file: the system's message.
  write_file(tmp.path() / "file", "x");
  auto not_dir = start_app_state(options_for(tmp.path() / "file" / "data"));
  ASSERT_FALSE(not_dir.ok());
  EXPECT_EQ(not_dir.error().find("database"), std::string::npos) << not_dir.error();

  // The database path is a folder.
  const auto db_dir = tmp.path() / "db";
  // A folder under the database's name cannot be opened as a database file, while the data folder
  // around it is fine, so the start gets past its first step.
  std::filesystem::create_directories(db_dir / "ilvane.db");
  auto bad_db = start_app_state(options_for(db_dir));
  ASSERT_FALSE(bad_db.ok());
  EXPECT_EQ(bad_db.error().rfind("database: ", 0), 0u) << bad_db.error();
  EXPECT_EQ(setup_failure_text(bad_db.error()).rfind("Failed to setup app: database: ", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(db_dir / "running.marker"));  // stays for the next start

  // Seeding refused by the database.
  const auto seed_dir = tmp.path() / "seed";
  std::filesystem::create_directories(seed_dir);
  {
    // Opening the file here already creates the tables, so the trigger can be placed on
    // categories. That table is still empty, so the start tries to seed it, and the trigger's own
    // text comes back as the error.
    auto db = open_database((seed_dir / "ilvane.db").string());
    ASSERT_TRUE(db.ok());
    ASSERT_TRUE(exec_batch(db->get(),
                           "CREATE TRIGGER no_seed BEFORE INSERT ON categories "
                           "BEGIN SELECT RAISE(ABORT, 'seeding blocked'); END;")
                    .ok());
  }
  auto bad_seed = start_app_state(options_for(seed_dir));
  ASSERT_FALSE(bad_seed.ok());
  EXPECT_EQ(bad_seed.error(), "seed: seeding blocked");

  // A settings row that cannot be read.
  const auto settings_dir = tmp.path() / "settings";
  std::filesystem::create_directories(settings_dir);
  {
    auto db = open_database((settings_dir / "ilvane.db").string());
    ASSERT_TRUE(db.ok());
    ASSERT_TRUE(seed_defaults(db->get(), 1'780'000'000).ok());  // so that seeding is skipped
    // x'00ff' is a blob literal, and SQLite keeps a blob as it is even in a text column, so
    // reading the value as text fails on its type. OR REPLACE covers a theme row that is already
    // there.
    ASSERT_TRUE(exec_batch(db->get(), "INSERT OR REPLACE INTO settings (key, value) VALUES ('theme', x'00ff')").ok());
  }
  auto bad_settings = start_app_state(options_for(settings_dir));
  ASSERT_FALSE(bad_settings.ok());
  EXPECT_EQ(bad_settings.error(), "settings: invalid column type for key or value");
}

TEST(StartupExit, SwitchesDoNotDisturbBackOff) {
  testing::TempDir tmp;
  auto started = start_app_state(options_for(tmp.path() / "data"));
  ASSERT_TRUE(started.ok()) << started.error();
  AppState& st = *started->state;
  // The test keeps a share of this state, so it can still look at the banners after the fake
  // itself has been handed to the switch.
  auto banners = std::make_shared<FakeBanners::State>();
  banners->shown = true;
  install_dnd_switch(st, std::make_shared<DndSwitch>(std::make_unique<FakeBanners>(banners)));
  ASSERT_TRUE(dnd_switch(st)->set_system_dnd(true).ok());
  // The test works the switch directly, so it sets the flag by hand. The clean-up then has both to
  // undo: the flag and the hidden banners.
  st.dnd_active.store(true);
  EXPECT_FALSE(banners->shown);

  exit_cleanup(&st);
  EXPECT_FALSE(st.dnd_active.load());
  EXPECT_TRUE(banners->shown);
}

struct DirCase {
  const char* xdg;
  const char* home;
  const char* expected;  // null: an error
};

class DataDir : public ::testing::TestWithParam<DirCase> {};

TEST_P(DataDir, FromTheEnvironment) {
  const auto& c = GetParam();
  // The environment belongs to the whole process, so the old values are copied before they are
  // changed. An empty optional means the variable was not set, which is not the same as set to "".
  std::optional<std::string> old_xdg, old_home;
  if (const char* v = std::getenv("XDG_DATA_HOME")) old_xdg = v;
  if (const char* v = std::getenv("HOME")) old_home = v;
  auto set = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  set("XDG_DATA_HOME", c.xdg);
  set("HOME", c.home);
  // Both variables are put back before anything is checked, because a failing ASSERT leaves the
  // test at once and would skip the restoring.
  auto dir = resolve_data_dir();
  set("XDG_DATA_HOME", old_xdg ? old_xdg->c_str() : nullptr);
  set("HOME", old_home ? old_home->c_str() : nullptr);
  if (c.expected) {
    ASSERT_TRUE(dir.ok()) << dir.error();
    EXPECT_EQ(dir->string(), c.expected);
  } else {
    EXPECT_FALSE(dir.ok());
  }
}

// An absolute XDG_DATA_HOME wins: "/x/data" gives "/x/data/app.ilvane.reminders". A relative,
// empty or unset one is passed over for HOME's .local/share. With "rel" and an empty HOME neither
// is usable, so the result is an error.
INSTANTIATE_TEST_SUITE_P(Cases, DataDir,
                         ::testing::Values(DirCase{"/x/data", "/home/a", "/x/data/app.ilvane.reminders"},
                                           DirCase{"relative/data", "/home/a",
                                                   "/home/a/.local/share/app.ilvane.reminders"},
                                           DirCase{"", "/home/a", "/home/a/.local/share/app.ilvane.reminders"},
                                           DirCase{nullptr, "/home/a", "/home/a/.local/share/app.ilvane.reminders"},
                                           DirCase{nullptr, nullptr, nullptr}, DirCase{"rel", "", nullptr}));

}  // namespace
}  // namespace ilvane

namespace ilvane {
namespace {

// A request without a code is refused, so the program goes on and its marker stays. An exit with a
// code goes through and runs the clean-up, which shows in the marker's removal.
TEST(StartupExit, RunLoopStaysInTheTrayUntilAnExitWithACode) {
  const auto dir = process_folder();
  std::filesystem::remove_all(dir);
  auto started = start_app_state(options_for(dir));
  ASSERT_TRUE(started.ok()) << started.error();
  FakeShell shell;
  install_exit_handlers(shell, started->state.get());

  shell.request_exit();  // the last window closed
  EXPECT_EQ(shell.exit_requests_refused(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "running.marker"));

  shell.exit(0);  // "Quit Ilvane"
  EXPECT_EQ(shell.exit_code(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "running.marker"));
}

}  // namespace
}  // namespace ilvane
