/*
 * Checks how reminders are cleaned up on saving, how they are read back, and how updates and
 * switching off affect their schedule and snoozes. Input goes through db_save_reminder and returns
 * as a Reminder from get_reminder or db_list_reminders; raw SQL shows the stored text or plants
 * values that saving would not write. The end of a snooze is derived from the history rows, which
 * is why history functions are used here too. The last test covers the slug checks, which need no
 * database.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/history_store.h"
#include "db/reminder_store.h"
#include "reminder_builder.h"
#include "store_fixture.h"

namespace ilvane::testing {
namespace {

class ReminderStoreTest : public StoreTest {
 protected:
  // Serves inserts and updates alike, depending on whether in.id is set. A failure is recorded and
  // gives 0, so the test carries on and may report further failures after the real one.
  int64_t save(const ReminderInput& in, int64_t now = 1000) {
    auto r = db_save_reminder(db(), in, now);
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? *r : 0;
  }

  // Unpacks both layers, the result and the optional. A missing row is recorded as a failure and
  // gives a default Reminder.
  Reminder get(int64_t id) {
    auto r = get_reminder(db(), id);
    EXPECT_TRUE(r.ok() && r->has_value());
    return r.ok() && r->has_value() ? **r : Reminder{};
  }

  // The column name is pasted into the SQL text, so it must be a literal from the test. SQL NULL
  // comes back as the word "NULL", which looks the same as a stored text of that value.
  std::string column(int64_t id, const std::string& col) {
    return text("SELECT " + col + " FROM reminders WHERE id = " + std::to_string(id)).value_or("NULL");
  }
};

// Starts each test from the builder's defaults for the given kind, so a test sets just the fields
// it is about.
ReminderInput input(const std::string& kind) { return ReminderBuilder(kind).titled("Water"); }

TEST_F(ReminderStoreTest, SavedInputIsTrimmedSortedAndDeduplicated) {
  ReminderInput in = input("weekly");
  in.title = "  Water  ";
  in.description = "\tdrink\n";
  in.scheduledTimes = {"13:00", "09:15", "13:00"};
  // Day 9 is outside the week and is dropped without an error, the repeated 0 is merged and the
  // rest is sorted, which leaves [0,4].
  in.recurrenceDays = {4, 0, 9, 0};
  // An empty gradient is stored as NULL rather than as empty text, as the count at the end checks.
  in.gradientId = "";
  const int64_t id = save(in);
  EXPECT_EQ(column(id, "title"), "Water");
  EXPECT_EQ(column(id, "description"), "drink");
  EXPECT_EQ(column(id, "scheduled_times"), "[\"09:15\",\"13:00\"]");
  EXPECT_EQ(column(id, "recurrence_days"), "[0,4]");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders WHERE gradient_id IS NULL AND snooze_duration IS NULL"), 1);
}

TEST_F(ReminderStoreTest, TimesKeepTheirTextsAndSortByBytes) {
  ReminderInput in = input("daily");
  in.scheduledTimes = {"9:00", "10:00", "09:00"};  // "9:00" and "09:00" are different texts
  // Comparing bytes puts '0' before '1' before '9', so "9:00" lands after "10:00" although it is
  // earlier in the day. Stored order is therefore not always time order.
  EXPECT_EQ(column(save(in), "scheduled_times"), "[\"09:00\",\"10:00\",\"9:00\"]");
}

TEST_F(ReminderStoreTest, OtherKindsLoseTheIntervalFields) {
  ReminderInput in = input("daily");
  in.scheduledTimes = {"08:00"};
  // These three fields belong to the interval kind. For a daily reminder they are dropped on
  // saving without an error, so switching the kind leaves no old window behind.
  in.intervalMinutes = 30;
  in.windowStart = "09:00";
  in.windowEnd = "17:00";
  in.scheduledDate = " 2026-11-20";  // read past the space, stored as sent
  const Reminder r = get(save(in));
  EXPECT_EQ(r.intervalMinutes, std::nullopt);
  EXPECT_EQ(r.windowStart, std::nullopt);
  EXPECT_EQ(r.windowEnd, std::nullopt);
  EXPECT_EQ(r.scheduledDate, " 2026-11-20");
}

TEST_F(ReminderStoreTest, IntervalKeepsItsWindowTextsTimesAndDays) {
  ReminderInput in = input("interval");
  in.intervalMinutes = 45;
  // The window text is kept as sent, without a leading zero, so whatever reads it must accept both
  // "9:00" and "09:00".
  in.windowStart = "9:00";
  in.windowEnd = "17:30";
  in.scheduledTimes = {"12:00"};
  in.recurrenceDays = {5, 6};
  const Reminder r = get(save(in));
  EXPECT_EQ(r.intervalMinutes, 45);
  EXPECT_EQ(r.windowStart, "9:00");
  EXPECT_EQ(r.windowEnd, "17:30");
  EXPECT_EQ(r.scheduledTimes, (std::vector<std::string>{"12:00"}));
  EXPECT_EQ(r.recurrenceDays, (std::vector<uint8_t>{5, 6}));
}

TEST_F(ReminderStoreTest, ASavedReminderReadsBackWhole) {
  exec("INSERT INTO categories (id, name, icon, gradient_id, created_at) VALUES (2, 'Hydration', 'droplet', 'sky', 1)");
  ReminderInput in = input("once");
  in.description = "a glass";
  in.categoryId = 2;
  in.scheduledDate = "2026-11-20";
  // Given out of order on purpose; the expected value below lists them sorted.
  in.scheduledTimes = {"17:00", "09:00"};
  in.gradientId = "sky";
  in.enabled = false;
  in.snoozeDuration = 15;
  in.icon = "droplet";
  in.ringInQuiet = true;
  const int64_t id = save(in, 1234);
  // Built field by field and compared as a whole. The fire times and the snooze end are left
  // unset, which also checks that a new reminder starts without them.
  Reminder expected;
  expected.id = id;
  expected.title = "Water";
  expected.description = "a glass";
  expected.categoryId = 2;
  expected.recurrenceType = "once";
  expected.scheduledDate = "2026-11-20";
  expected.scheduledTimes = {"09:00", "17:00"};
  expected.gradientId = "sky";
  expected.enabled = false;
  expected.snoozeDuration = 15;
  expected.icon = "droplet";
  expected.ringInQuiet = true;
  expected.createdAt = 1234;
  expected.updatedAt = 1234;
  EXPECT_EQ(get(id), expected);
}

TEST_F(ReminderStoreTest, UpdateRestartsTheScheduleAndKeepsCreation) {
  ReminderInput in = input("daily");
  in.scheduledTimes = {"08:00"};
  const int64_t id = save(in, 1000);
  // The first time is the last firing, the second the next one. Both are set so that the update
  // below has something to clear.
  ASSERT_TRUE(set_fire_times(db(), id, 1100, 2000).ok());
  EXPECT_EQ(get(id).lastFiredAt, 1100);
  EXPECT_EQ(get(id).nextFireAt, 2000);

  // With the id set, the save updates that row and returns the same id.
  in.id = id;
  in.title = "Tea";
  EXPECT_EQ(save(in, 3000), id);
  const Reminder r = get(id);
  EXPECT_EQ(r.title, "Tea");
  EXPECT_EQ(r.createdAt, 1000);
  EXPECT_EQ(r.updatedAt, 3000);
  // Both fire times are cleared, since the old ones were worked out for the previous settings. The
  // schedule has to be computed again after a save.
  EXPECT_EQ(r.nextFireAt, std::nullopt);
  EXPECT_EQ(r.lastFiredAt, std::nullopt);

  exec("DELETE FROM reminders");
  // An update that finds no row is an error here, unlike for categories, where the same case
  // counts as success.
  auto gone = db_save_reminder(db(), in, 4000);
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error(), "That reminder no longer exists.");
}

TEST_F(ReminderStoreTest, SwitchingOffDismissesSnoozesAndKeepsTheLastFiring) {
  ReminderInput in = input("daily");
  in.scheduledTimes = {"08:00"};
  const int64_t id = save(in);
  ASSERT_TRUE(set_fire_times(db(), id, 1100, 2000).ok());
  const Reminder r = get(id);
  // Two rows for the same reminder: the first is snoozed below, the second stays queued to show
  // that switching off leaves it alone.
  const int64_t snoozed = **insert_history(db(), r, 100, HistoryStatus::Shown);
  const int64_t queued = **insert_history(db(), r, 200, HistoryStatus::Queued);
  ASSERT_TRUE(snooze_history(db(), snoozed, 5000, 1200).ok());
  EXPECT_EQ(get(id).snoozedUntil, 5000);

  // Switching off clears the next firing but keeps the last one at 1100. The snoozed row becomes
  // dismissed with 1300 as its action time, which also empties the reminder's snooze end.
  ASSERT_TRUE(db_set_reminder_enabled(db(), id, false, 1300).ok());
  const Reminder off = get(id);
  EXPECT_FALSE(off.enabled);
  EXPECT_EQ(off.lastFiredAt, 1100);
  EXPECT_EQ(off.nextFireAt, std::nullopt);
  EXPECT_EQ(off.updatedAt, 1300);
  EXPECT_EQ(off.snoozedUntil, std::nullopt);
  EXPECT_EQ(text("SELECT status FROM reminder_history WHERE id = " + std::to_string(snoozed)), "dismissed");
  EXPECT_EQ(scalar("SELECT acted_at FROM reminder_history WHERE id = " + std::to_string(snoozed)), 1300);
  EXPECT_EQ(text("SELECT status FROM reminder_history WHERE id = " + std::to_string(queued)), "queued");

  // Sets both times again, because switching off has already cleared the next firing. Otherwise
  // the check after switching on would not show that this step clears them both.
  ASSERT_TRUE(set_fire_times(db(), id, 1400, 2400).ok());
  ASSERT_TRUE(db_set_reminder_enabled(db(), id, true, 1500).ok());
  const Reminder on = get(id);
  EXPECT_TRUE(on.enabled);
  // Unlike switching off, switching on forgets the last firing as well, so scheduling begins anew.
  EXPECT_EQ(on.lastFiredAt, std::nullopt);
  EXPECT_EQ(on.nextFireAt, std::nullopt);

  EXPECT_TRUE(db_set_reminder_enabled(db(), 999, false, 1).ok());
}

TEST_F(ReminderStoreTest, SnoozedUntilIsTheLatestOfTheSnoozedRowsOnly) {
  ReminderInput in = input("daily");
  in.scheduledTimes = {"08:00"};
  const Reminder r = get(save(in));
  const Reminder other = get(save(in));
  const int64_t a = **insert_history(db(), r, 100, HistoryStatus::Shown);
  const int64_t b = **insert_history(db(), r, 200, HistoryStatus::Shown);
  // Snoozes end at 700 and 900, and the later one is reported. Once b is done it no longer counts,
  // although it was the later one, and the value falls back to 700.
  ASSERT_TRUE(snooze_history(db(), a, 700, 1).ok());
  ASSERT_TRUE(snooze_history(db(), b, 900, 1).ok());
  // Another reminder's later snooze is its own.
  ASSERT_TRUE(snooze_history(db(), **insert_history(db(), other, 100, HistoryStatus::Shown), 5000, 1).ok());
  EXPECT_EQ(get(r.id).snoozedUntil, 900);
  EXPECT_EQ(get(other.id).snoozedUntil, 5000);
  ASSERT_TRUE(set_history_status(db(), b, HistoryStatus::Done, 2).ok());
  EXPECT_EQ(get(r.id).snoozedUntil, 700);
  // The listing reads the same snoozes its own way.
  auto list = db_list_reminders(db());
  ASSERT_TRUE(list.ok()) << list.error();
  // Holds the list against the single read for each reminder. A change to how one of them finds
  // the snooze end has to be made in the other as well.
  for (const Reminder& listed : *list) EXPECT_EQ(listed.snoozedUntil, get(listed.id).snoozedUntil) << listed.id;
}

TEST_F(ReminderStoreTest, ListPutsEnabledFirstThenOldestFirst) {
  exec(
      "INSERT INTO reminders (id, title, recurrence_type, enabled, created_at, updated_at) VALUES "
      "(1, 'a', 'daily', 0, 10, 10), (2, 'b', 'daily', 1, 30, 30), (3, 'c', 'daily', 1, 20, 20), "
      "(4, 'd', 'daily', 0, 5, 5)");
  auto list = db_list_reminders(db());
  ASSERT_TRUE(list.ok()) << list.error();
  std::vector<int64_t> ids;
  for (const auto& r : *list) ids.push_back(r.id);
  // Enabled reminders come first by creation time, 3 (20) before 2 (30), then the disabled ones, 4
  // (5) before 1 (10). Row 4 is the oldest of them all and still comes third.
  EXPECT_EQ(ids, (std::vector<int64_t>{3, 2, 4, 1}));

  auto missing = get_reminder(db(), 77);
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing->has_value());
}

// One stored pair of column texts with the lists that must come out of it.
struct StoredLists {
  const char* times;
  const char* days;
  std::vector<std::string> read_times;
  std::vector<uint8_t> read_days;
};

// One bad element empties its whole list: the number 7 among the times, or 256, -1 and 1.0 among
// the days. The two columns are judged separately, so good times survive next to bad days. Reading
// checks the JSON form and the 0 to 255 range but not the meaning, so "x" and day 255 pass. An
// unreadable list is not an error.
TEST_F(ReminderStoreTest, UnreadableStoredListsReadAsEmpty) {
  const StoredLists cases[] = {
      {"oops", "oops", {}, {}},
      {"[\"09:00\",7]", "[0,256]", {}, {}},
      {"{}", "[1,-1]", {}, {}},
      {"\"09:00\"", "[1.0]", {}, {}},
      {"[\"09:00\",\"x\"]", "[0,255]", {"09:00", "x"}, {0, 255}},
      // Lists as the program writes them are read on a short path; the rest by the
      // full reader, with the same values where both read them.
      {"[]", "[]", {}, {}},
      {"[ \"09:00\" , \"18:30\" ]", "[ 0 , 6 ]", {"09:00", "18:30"}, {0, 6}},
      {"[\"09\\u003a00\",\"\\\"q\\\"\"]", "[6,0,12]", {"09:00", "\"q\""}, {6, 0, 12}},
      {"[\"caf\u00e9\"]", "[007]", {"caf\u00e9"}, {}},
      {"[\"09:00\",]", "[1,]", {}, {}},
      {"[\"09:00\"\"18:30\"]", "[1000]", {}, {}},
      {"[\"09:00\"", "[1", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.times + std::string(" / ") + c.days);
    // Every case reuses id 1, so the previous row has to go first.
    exec("DELETE FROM reminders");
    // Bound values reach the columns byte for byte, so the quotes and backslashes in the cases
    // need no SQL escaping.
    auto st = Stmt::prepare(db(),
                            "INSERT INTO reminders (id, title, recurrence_type, scheduled_times, "
                            "recurrence_days, created_at, updated_at) VALUES (1, 't', 'daily', ?1, ?2, 0, 0)");
    ASSERT_TRUE(st.ok());
    st->bind(1, c.times).bind(2, c.days);
    ASSERT_TRUE(st->run().ok());
    const Reminder r = get(1);
    EXPECT_EQ(r.scheduledTimes, c.read_times);
    EXPECT_EQ(r.recurrenceDays, c.read_days);
  }
}

TEST_F(ReminderStoreTest, AColumnOfTheWrongKindFailsTheRead) {
  exec(
      "INSERT INTO reminders (id, title, recurrence_type, created_at, updated_at) VALUES "
      "(1, 'fine', 'daily', 0, 0), (2, 'bad', 'daily', 0, 'yesterday')");
  auto list = db_list_reminders(db());
  ASSERT_FALSE(list.ok());
  EXPECT_NE(list.error().find("updated_at"), std::string::npos) << list.error();
  // Reading a single reminder depends on that row alone, so the intact one is still available
  // while the list as a whole fails.
  EXPECT_TRUE(get_reminder(db(), 1).ok());
  EXPECT_FALSE(get_reminder(db(), 2).ok());
}

TEST(SlugChecks, AcceptOnlyTheirAlphabetAndLength) {
  // 40 is the longest accepted length, so these two strings sit on either side of the limit.
  const std::string forty(40, 'a'), forty_one(41, 'a');
  EXPECT_TRUE(is_slug("cosmic-blue"));
  EXPECT_TRUE(is_slug(forty));
  EXPECT_FALSE(is_slug(forty_one));
  EXPECT_FALSE(is_slug(""));
  EXPECT_FALSE(is_slug("sky2"));
  EXPECT_FALSE(is_slug("Sky"));
  // A letter outside ASCII is refused; the alphabet is plain lower-case letters and the hyphen.
  EXPECT_FALSE(is_slug("sk\xC3\xBD"));
  // This check looks at the characters alone. Empty and overlong strings pass, so a caller that
  // needs the length limit must use is_slug.
  EXPECT_TRUE(is_slug_chars(""));
  EXPECT_TRUE(is_slug_chars(forty_one));
  EXPECT_FALSE(is_slug_chars("a_b"));
  // Digits are allowed in this variant, but the length still has to be 1 to 40.
  EXPECT_TRUE(is_slug_with_digits("h2o"));
  EXPECT_FALSE(is_slug_with_digits(""));
  EXPECT_FALSE(is_slug_with_digits(std::string(41, '1')));
  EXPECT_FALSE(is_slug_with_digits("a b"));
}

}  // namespace
}  // namespace ilvane::testing
