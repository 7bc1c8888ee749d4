// The whole-data store operations: reading everything for a backup, replacing
// everything in one transaction, clearing the settled history and the reset.

#include "db/data_store.h"

#include <climits>

#include "../store/store_fixture.h"
#include "db/category_store.h"
#include "db/history_store.h"
#include "db/reminder_store.h"
#include "db/seed.h"
#include "db/settings.h"
#include "instants.h"
#include "record_samples.h"
#include "table_dump.h"

namespace ilvane {
namespace {

using testing::dump_tables;

// Expected rows show this instant as 1795172400. Data seeded in SetUp is dated a day earlier, so a
// creation time of 1795172400 can only come from the operation under test.
constexpr int64_t kNow = testing::kFridayNoonBerlin;

// Every test starts from a database that already holds the seeded defaults, so a replacement or
// reset has old rows to remove. The builders below give records whose ids and times can be traced
// by hand into the expected rows.
class DataStoreTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ASSERT_TRUE(seed_defaults(db(), kNow - 86400).ok());
  }

  // The category is passed through as given, so a caller can name one that exists, one that does
  // not, or none. Times here are small made-up numbers that cannot be mistaken for kNow.
  static Reminder reminder(int64_t id, std::optional<int64_t> category) {
    Reminder r;
    r.id = id;
    r.title = "R" + std::to_string(id);
    r.categoryId = category;
    r.recurrenceType = "daily";
    r.scheduledTimes = {"09:00", "18:30"};
    r.recurrenceDays = {1, 3};
    r.enabled = true;
    r.nextFireAt = 5;    // not stored: rescheduling fills it in
    r.snoozedUntil = 6;  // derived from history, never stored
    r.lastFiredAt = 7;
    r.icon = "leaf";
    r.ringInQuiet = true;
    r.createdAt = 100;
    r.updatedAt = 200;
    return r;
  }

  // All times derive from `at`: entry(1, 10, 1000, ...) is displayed at 1001, acted on at 1002 and
  // snoozed until 1600. Every entry carries a snooze end, whatever its status, so the NULLs
  // expected after a replacement show that the value was dropped on purpose.
  static HistoryEntry entry(int64_t id, std::optional<int64_t> reminder_id, int64_t at, std::string status) {
    HistoryEntry h;
    h.id = id;
    h.reminderId = reminder_id;
    h.title = "T" + std::to_string(id);
    h.scheduledAt = at;
    h.displayedAt = at + 1;
    h.actedAt = at + 2;
    h.snoozedUntil = at + 600;
    h.snoozeCount = 1;
    h.status = std::move(status);
    return h;
  }

  // Mixes good records with loose ends. Reminder 11 names category 99 and history entry 5 names
  // reminder 42, neither of which is in the backup, and the last two history entries clash with
  // earlier ones.
  BackupData backup() {
    BackupData d;
    d.settings.theme = "dark";
    d.categories = {Category{3, "Water", "droplet", "sky", true, 0}, Category{8, "Mine", "heart", "rose", false, 1}};
    d.reminders = {reminder(10, 3), reminder(11, 99), reminder(12, std::nullopt)};
    d.history = {entry(1, 10, 1000, "queued"),
                 entry(2, 10, 2000, "shown"),
                 entry(3, 11, 3000, "snoozed"),
                 entry(4, 12, 4000, "done"),
                 entry(5, 42, 5000, "dismissed"),
                 entry(6, 10, 6000, "missed"),
                 entry(7, std::nullopt, 7000, "suppressed"),
                 entry(7, 10, 8000, "done"),   // repeats id 7: skipped
                 entry(9, 10, 1000, "done")};  // repeats reminder 10 at 1000: skipped
    d.focusSessions = {FocusSession{4, "focus", 10, 1510, 25, true}};
    return d;
  }

  // Gives the result as text: a bar after each column, a line break after each row, and NULL
  // spelled out.
  std::string rows(const std::string& sql) { return testing::query_rows(db(), sql); }
};

// The history rows take their category from the reminder, since the entries set none: row 1 gets 3
// through reminder 10, while row 3 gets NULL because reminder 11 lost its unknown category 99. Of
// the nine entries seven remain. The first entry with id 7 wins, at 7000, and entry 9 gives way to
// entry 1, which already holds reminder 10 at 1000.
TEST_F(DataStoreTest, ReplacingStoresEveryRecordAsTheBackupHasIt) {
  ASSERT_TRUE(replace_all_data(db(), backup(), kNow).ok());

  // The backup's categories give no creation time, so both rows carry the time passed to the
  // replacement. The seeded categories must be gone, not merged with these two.
  EXPECT_EQ(rows("SELECT id, name, icon, gradient_id, builtin, sort_order, created_at FROM categories ORDER BY id"),
            "3|Water|droplet|sky|1|0|1795172400|\n8|Mine|heart|rose|0|1|1795172400|\n");
  // A category not in the backup is dropped; fire times are left to rescheduling.
  EXPECT_EQ(rows("SELECT id, category_id, scheduled_times, recurrence_days, next_fire_at, last_fired_at, created_at, "
                 "updated_at, icon, ring_in_quiet FROM reminders ORDER BY id"),
            "10|3|[\"09:00\",\"18:30\"]|[1,3]|NULL|7|100|200|leaf|1|\n"
            "11|NULL|[\"09:00\",\"18:30\"]|[1,3]|NULL|7|100|200|leaf|1|\n"
            "12|NULL|[\"09:00\",\"18:30\"]|[1,3]|NULL|7|100|200|leaf|1|\n");
  // Open occurrences come back missed; a reminder outside the backup leaves no trace.
  EXPECT_EQ(rows("SELECT id, reminder_id, category_id, title, scheduled_at, displayed_at, acted_at, snoozed_until, "
                 "snooze_count, status FROM reminder_history ORDER BY id"),
            "1|10|3|T1|1000|1001|1002|NULL|1|missed|\n"
            "2|10|3|T2|2000|2001|2002|NULL|1|missed|\n"
            "3|11|NULL|T3|3000|3001|3002|NULL|1|missed|\n"
            "4|12|NULL|T4|4000|4001|4002|NULL|1|done|\n"
            "5|NULL|NULL|T5|5000|5001|5002|NULL|1|dismissed|\n"
            "6|10|3|T6|6000|6001|6002|NULL|1|missed|\n"
            "7|NULL|NULL|T7|7000|7001|7002|NULL|1|suppressed|\n");
  EXPECT_EQ(rows("SELECT * FROM focus_sessions"), "4|focus|10|1510|25|1|\n");
  // The table holds one row per key, so this number moves whenever a stored setting is added or
  // removed, even though the backup itself only changes the theme.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM settings"), 36);
  auto settings = load_settings(db());
  ASSERT_TRUE(settings.ok());
  EXPECT_EQ(settings->theme, "dark");
}

// Whole records are compared, so a member that the writing or the reading side leaves out fails
// here, as long as the sample gives it a value other than its default. A new member therefore
// belongs in the samples too.
TEST_F(DataStoreTest, EveryStoredMemberReadsBackAsItWasWritten) {
  BackupData written;
  written.categories = {testing::full_category()};
  written.reminders = {testing::full_reminder()};
  written.history = {testing::full_history_entry()};
  written.focusSessions = {testing::full_focus_session()};
  // Neither is stored: rescheduling finds the next firing, open snoozes come from history.
  written.reminders[0].nextFireAt.reset();
  written.reminders[0].snoozedUntil.reset();
  written.history[0].snoozedUntil.reset();  // a settled occurrence keeps no snooze
  ASSERT_TRUE(replace_all_data(db(), written, kNow).ok());

  auto read = read_backup_data(db());
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->categories, written.categories);
  // Comparing inside EXPECT_TRUE lets a failure print the records that were read as JSON.
  EXPECT_TRUE(read->reminders == written.reminders) << write_reminders_json(read->reminders);
  EXPECT_TRUE(read->history == written.history) << write_history_list_json(read->history);
  EXPECT_EQ(read->focusSessions, written.focusSessions);
}

// Tries a failure caused by the backup's content and one raised by the database. Both are measured
// against the same dump, which is taken after the extra history and focus rows are in, so those
// tables have something to lose.
TEST_F(DataStoreTest, AnyFailureInsideTheReplacementLeavesTheOldDataWhole) {
  exec(
      "INSERT INTO reminder_history (reminder_id, title, scheduled_at, status) VALUES (1, 'old', 50, 'done');"
      "INSERT INTO focus_sessions (kind, started_at, ended_at, planned_minutes, completed) VALUES ('focus',1,2,25,1);");
  const std::string before = dump_tables(db());

  BackupData late = backup();
  // The unknown status sits behind nine usable entries. Whether it is noticed before or during the
  // writing, the tables must come out the same.
  late.history.push_back(entry(20, 10, 9000, "late"));
  auto refused = replace_all_data(db(), late, kNow);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), kBackupDamaged);
  EXPECT_EQ(dump_tables(db()), before);

  // The last table written fails: the settings.
  exec("CREATE TRIGGER no_settings BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk on fire'); END;");
  // This time the backup itself is sound, so the error has to be the trigger's own text and not
  // kBackupDamaged. The dump predates the trigger and must still match, so it compares table
  // contents only.
  auto failed = replace_all_data(db(), backup(), kNow);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "disk on fire");
  EXPECT_EQ(dump_tables(db()), before);
}

// Ids run against time on purpose. History times are -5 for id 2, 0 for id 3 and the largest
// 64-bit value for id 1, giving 2, 3, 1. The focus sessions share a start of 0 and differ in their
// end, -1 before the maximum. Such extremes also expose a read that is limited to some range of
// times.
TEST_F(DataStoreTest, ReadingForABackupTakesEveryRowInOrder) {
  exec(
      "INSERT INTO reminder_history (id, reminder_id, title, scheduled_at, status) VALUES "
      "(1, NULL, 'a', 9223372036854775807, 'done'), (2, NULL, 'b', -5, 'done'), (3, 1, 'c', 0, 'queued');"
      "INSERT INTO focus_sessions (id, kind, started_at, ended_at, planned_minutes, completed) VALUES "
      "(1, 'focus', 0, 9223372036854775807, 25, 1), (2, 'short_break', 0, -1, 5, 0);");
  auto data = read_backup_data(db());
  ASSERT_TRUE(data.ok()) << data.error();
  std::vector<int64_t> history_ids, focus_ids;
  for (const auto& h : data->history) history_ids.push_back(h.id);
  for (const auto& f : data->focusSessions) focus_ids.push_back(f.id);
  EXPECT_EQ(history_ids, (std::vector<int64_t>{2, 3, 1}));
  EXPECT_EQ(focus_ids, (std::vector<int64_t>{2, 1}));
  // Seven categories and eight reminders are what seeding puts in; the test adds none of its own.
  EXPECT_EQ(data->categories.size(), 7u);
  EXPECT_EQ(data->reminders.size(), 8u);
  EXPECT_FALSE(data->settings.welcomeShown);  // the stored record, as seeding left it
}

// One row for each of the seven statuses, all for reminder 1 and each at its own time, because a
// reminder may have only one occurrence per instant. Focus sessions have no open state and all go,
// while the reminders stay.
TEST_F(DataStoreTest, ClearingKeepsOnlyTheOpenOccurrences) {
  exec(
      "INSERT INTO reminder_history (reminder_id, title, scheduled_at, status) VALUES "
      "(1,'q',1,'queued'),(1,'s',2,'shown'),(1,'z',3,'snoozed'),(1,'d',4,'done'),(1,'x',5,'dismissed'),"
      "(1,'m',6,'missed'),(1,'u',7,'suppressed');"
      "INSERT INTO focus_sessions (kind, started_at, ended_at, planned_minutes, completed) VALUES ('focus',1,2,25,1);");
  ASSERT_TRUE(clear_settled_history(db()).ok());
  EXPECT_EQ(rows("SELECT status FROM reminder_history ORDER BY scheduled_at"), "queued|\nshown|\nsnoozed|\n");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM focus_sessions"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders"), 8);
}

TEST_F(DataStoreTest, AClearThatFailsPartWayLeavesBothTablesAsTheyWere) {
  // The focus session is needed for the failure: a SQLite trigger runs once per affected row, so
  // deleting from an empty table would never raise the error. The two settled history rows are
  // what the rollback has to bring back.
  exec(
      "INSERT INTO reminder_history (reminder_id, title, scheduled_at, status) VALUES "
      "(1,'q',1,'queued'),(1,'d',4,'done'),(1,'m',6,'missed');"
      "INSERT INTO focus_sessions (kind, started_at, ended_at, planned_minutes, completed) VALUES ('focus',1,2,25,1);");
  const std::string before = dump_tables(db());
  // The history is deleted first; the focus sessions then cannot be.
  exec("CREATE TRIGGER keep_sessions BEFORE DELETE ON focus_sessions BEGIN SELECT RAISE(ABORT, 'disk on fire'); END;");
  auto failed = clear_settled_history(db());
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "disk on fire");
  EXPECT_EQ(dump_tables(db()), before);
}

TEST_F(DataStoreTest, ResetGivesAFreshInstallationWithoutTheWelcomeLetter) {
  // Replacing first puts foreign ids, history and custom categories in place, so the defaults
  // found afterwards must have been written by the reset and cannot be left over from SetUp.
  ASSERT_TRUE(replace_all_data(db(), backup(), kNow).ok());
  ASSERT_TRUE(reset_all_data(db(), kNow).ok());
  EXPECT_EQ(rows("SELECT id, name FROM categories ORDER BY id"),
            "1|Physical wellness|\n2|Hydration|\n3|Meals & nutrition|\n4|Mental wellness|\n"
            "5|Focus & productivity|\n6|Personal|\n7|Custom|\n");
  // Checks two things at once: the default reminders come back switched off, and they are dated
  // with the time given to the reset.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders WHERE enabled = 0 AND created_at = 1795172400"), 8);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminder_history"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM focus_sessions"), 0);
  auto s = load_settings(db());
  ASSERT_TRUE(s.ok());
  // The whole record is compared, so apart from `onboarded` every setting must be back at the
  // default of a newly built Settings, including any setting added later.
  Settings expected;
  expected.onboarded = false;
  EXPECT_EQ(*s, expected);
}

TEST_F(DataStoreTest, AResetThatFailsPartWayLeavesEveryTableAsItWas) {
  // Starting from the backup's data keeps the outcomes apart. With plain seeded data, a reset that
  // went through could look much like one that was rolled back.
  ASSERT_TRUE(replace_all_data(db(), backup(), kNow).ok());
  const std::string before = dump_tables(db());
  // Seeding fails after the tables were emptied and the categories written again.
  exec("CREATE TRIGGER no_reminders BEFORE INSERT ON reminders BEGIN SELECT RAISE(ABORT, 'read-only'); END;");
  auto failed = reset_all_data(db(), kNow);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "read-only");
  EXPECT_EQ(dump_tables(db()), before);
}

}  // namespace
}  // namespace ilvane
