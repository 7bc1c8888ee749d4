/*
 * Checks the settings in their two homes: as one JSON object and as rows of the settings table,
 * where a key stands beside its value as JSON text. Loading lays the rows over the defaults, and
 * saving writes the full set or, on a failure, changes nothing. The table tests share a fixture
 * that opens a database file of its own and reads or writes raw rows around the functions under
 * test.
 */
#include "db/settings.h"

#include <gtest/gtest.h>

#include <limits>

#include "db/database.h"
#include "test_support.h"
#include "util/json_read.h"
#include "util/json_write.h"

namespace ilvane {

// Lets googletest show unequal settings as JSON. It finds the function through the namespace of
// Settings, so this has to stay outside the unnamed namespace.
void PrintTo(const Settings& s, std::ostream* os) { *os << write_settings_json(s); }

namespace {

// Spells out all 36 settings, so a new setting or a changed default has to be entered here too.
TEST(SettingsJson, DefaultsAreWrittenCompactlyInDeclarationOrder) {
  EXPECT_EQ(write_settings_json(default_settings()),
            R"({"theme":"system","gradientId":"cosmic-blue","ambientBackground":true,)"
            R"("notificationPosition":"top-right","notificationMarginX":20,"notificationMarginY":20,)"
            R"("notificationMonitor":"primary","defaultSnooze":10,"snoozeOptions":[5,10,15,30,60],)"
            R"("gentleSnooze":true,"quietEnabled":false,"quietStart":"22:00","quietEnd":"07:00",)"
            R"("pausedUntil":null,"workingEnabled":true,"workingStart":"09:00","workingEnd":"18:00",)"
            R"("workingDays":[0,1,2,3,4],"soundEnabled":true,"soundVolume":0.5,"launchAtStartup":false,)"
            R"("startMinimized":false,"focusMinutes":25,"shortBreakMinutes":5,"longBreakMinutes":15,)"
            R"("longBreakEvery":4,"autoStartBreaks":false,"timerDisplay":"widget","focusDnd":false,)"
            R"("timerX":null,"timerY":null,"onboarded":true,"closeHintShown":false,"lastLetter":0,)"
            R"("welcomeShown":true,"usageChoice":"unset"})");
}

TEST(SettingsJson, ValueListsKeysInByteOrder) {
  const std::string text = json::dump(settings_to_value(default_settings()));
  // The 60 characters end in the middle of closeHintShown, enough to show the sorting. In the tail
  // below, workingEnabled precedes workingEnd because a sorts before d.
  EXPECT_EQ(text.substr(0, 60), R"({"ambientBackground":true,"autoStartBreaks":false,"closeHint)");
  EXPECT_NE(text.find(R"("usageChoice":"unset","welcomeShown":true,"workingDays":[0,1,2,3,4],)"
                      R"("workingEnabled":true,"workingEnd":"18:00","workingStart":"09:00"})"),
            std::string::npos);
}

// JSON has no form for NaN or infinity. The volume falls back to its default of 0.5, while the
// optional timerX becomes null.
TEST(SettingsJson, NonFiniteVolumeIsNeverWritten) {
  Settings s;
  s.soundVolume = std::numeric_limits<double>::quiet_NaN();
  s.timerX = std::numeric_limits<double>::infinity();
  EXPECT_NE(write_settings_json(s).find(R"("soundVolume":0.5,)"), std::string::npos);
  EXPECT_NE(write_settings_json(s).find(R"("timerX":null,)"), std::string::npos);
  auto back = settings_from_value(settings_to_value(s));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->soundVolume, 0.5);
}

TEST(SettingsReading, PartialObjectResetsMissingKeysToDefaults) {
  // The integer 1 is accepted for a real, and a null pausedUntil is the same as leaving it out.
  auto v = json::parse(R"({"theme":"dark","unknownKey":[1,2],"pausedUntil":null,"soundVolume":1})");
  auto s = settings_from_value_ref(*v);
  ASSERT_TRUE(s.ok()) << s.error();
  Settings expected;
  expected.theme = "dark";
  expected.soundVolume = 1.0;
  EXPECT_EQ(*s, expected);

  // These are all valid JSON, so it is the settings reader that refuses them: 25.5 is not rounded,
  // and 1 does not pass for true.
  for (const char* bad : {R"({"focusMinutes":25.5})", R"({"theme":null})", R"({"workingDays":[7,300]})",
                          R"({"quietEnabled":1})", R"("x")"}) {
    EXPECT_FALSE(settings_from_value_ref(*json::parse(bad)).ok()) << bad;
  }
  // Two elements are enough, because the fields after them have defaults.
  auto positional = settings_from_value_ref(*json::parse(R"(["dark","lilac"])"));
  ASSERT_TRUE(positional.ok());
  EXPECT_EQ(positional->gradientId, "lilac");
  EXPECT_EQ(positional->usageChoice, "unset");
}

class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = open_database(dir.file("ilvane.db"));
    ASSERT_TRUE(opened.ok()) << opened.error();
    db = std::move(*opened);
  }
  // Stores the text as given, so a test can plant rows that are not JSON. A failed assertion here
  // leaves only this function, not the test that called it.
  void put(const std::string& key, const std::string& value) {
    auto st = Stmt::prepare(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    ASSERT_TRUE(st.ok());
    ASSERT_TRUE(st->bind(1, key).bind(2, value).run().ok());
  }
  // The marker keeps a missing row apart from one that holds the text null.
  std::string stored(const std::string& key) {
    auto st = Stmt::prepare(db, "SELECT value FROM settings WHERE key = ?1");
    st->bind(1, key);
    auto row = st->step();
    return row.ok() && *row ? st->text(0) : "<none>";
  }
  // Declared before db so that it is destroyed after it, as the database file lies in this folder.
  testing::TempDir dir;
  Database db;
};

struct LoadCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> rows;
  Settings expected;
};

Settings with_theme(const char* t) {
  Settings s;
  s.theme = t;
  return s;
}

Settings with_volume(double v) {
  Settings s;
  s.soundVolume = v;
  return s;
}

// The fixture already derives from Test, so the parameter comes from the bare interface;
// TestWithParam would bring in a second Test base.
class SettingsLoad : public SettingsStore, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsLoad, ReadsRowsOverDefaults) {
  for (const auto& [k, v] : GetParam().rows) put(k, v);
  auto s = load_settings(db);
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(*s, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsLoad,
    ::testing::Values(
        LoadCase{"Empty", {}, Settings{}}, LoadCase{"QuotedTheme", {{"theme", "\"dark\""}}, with_theme("dark")},
        LoadCase{"BareWordIsNotJson", {{"theme", "dark"}, {"soundVolume", "0.25"}}, with_volume(0.25)},
        LoadCase{"IntegerVolume", {{"soundVolume", "1"}}, with_volume(1.0)},
        LoadCase{"UnknownKeyIgnored", {{"colour", "\"red\""}, {"theme", " \"light\" "}}, with_theme("light")},
        LoadCase{"FractionForIntegerResetsAll", {{"theme", "\"dark\""}, {"focusMinutes", "25.5"}}, Settings{}},
        LoadCase{"NullThemeResetsAll", {{"soundVolume", "0.2"}, {"theme", "null"}}, Settings{}},
        LoadCase{"TrailingTextIsNotJson", {{"theme", "\"dark\" x"}}, Settings{}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(SettingsStore, SaveWritesAllKeysAndKeepsForeignRows) {
  put("colour", "\"red\"");
  Settings s;
  s.soundVolume = 1.0;
  s.pausedUntil = 1790000000;
  s.timerX = 12.5;
  s.workingDays = {};
  ASSERT_TRUE(save_settings(db, s).ok());
  auto st = Stmt::prepare(db, "SELECT count(*) FROM settings");
  ASSERT_TRUE(*st->step());
  // The 36 settings and the foreign colour row.
  EXPECT_EQ(st->int64(0), 37);
  // A whole number keeps its fraction, so the stored text still reads as a real.
  EXPECT_EQ(stored("soundVolume"), "1.0");
  EXPECT_EQ(stored("workingDays"), "[]");
  EXPECT_EQ(stored("theme"), "\"system\"");
  EXPECT_EQ(stored("colour"), "\"red\"");
  auto loaded = load_settings(db);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(*loaded, s);

  // Clearing the value must overwrite its row with null; a row left alone would bring the old
  // pause back at the next load.
  s.pausedUntil.reset();
  ASSERT_TRUE(save_settings(db, s).ok());
  EXPECT_EQ(stored("pausedUntil"), "null");
}

TEST_F(SettingsStore, FailedSaveLeavesTheTableAsItWas) {
  // This save has to come first: the trigger fires on updates, so the rows must exist before the
  // second save.
  ASSERT_TRUE(save_settings(db, with_theme("dark")).ok());
  // A trigger that refuses one key makes an upsert fail part-way through the save.
  ASSERT_TRUE(exec_batch(db,
                         "CREATE TRIGGER no_volume BEFORE UPDATE ON settings WHEN new.key = 'soundVolume' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                  .ok());
  auto r = save_settings(db, with_theme("light"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "refused");
  EXPECT_EQ(stored("theme"), "\"dark\"");
  // Autocommit is on again only when no transaction is open. One left behind would make the next
  // BEGIN fail.
  EXPECT_TRUE(sqlite3_get_autocommit(db));
}

}  // namespace
}  // namespace ilvane
