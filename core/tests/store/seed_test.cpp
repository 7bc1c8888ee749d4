/*
 * Checks what seed_defaults leaves in a freshly migrated database: categories, sample reminders
 * and settings. The later tests call it again, make it fail part way or wrap it in a transaction.
 * Together they pin its contract: a category already present makes it do nothing, a failure leaves
 * all three tables empty, and inside a caller's transaction it commits nothing itself. Most checks
 * read the tables with plain SQL, so they do not depend on the stores' own readers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/category_store.h"
#include "db/reminder_store.h"
#include "db/seed.h"
#include "db/settings.h"
#include "store_fixture.h"

namespace ilvane::testing {
namespace {

using SeedTest = StoreTest;

TEST_F(SeedTest, FirstStartGivesTheBuiltInCategoriesInOrder) {
  ASSERT_TRUE(seed_defaults(db(), 1700000000).ok());
  auto list = db_list_categories(db());
  ASSERT_TRUE(list.ok());
  // Compared as a whole and in order, so the listing order is pinned along with the contents. The
  // ids matter too, because the samples refer to categories by id, such as 2 for Hydration.
  const std::vector<Category> expected = {
      {1, "Physical wellness", "person-standing", "mint", true, 0},
      {2, "Hydration", "droplet", "sky", true, 1},
      {3, "Meals & nutrition", "utensils", "peach", true, 2},
      {4, "Mental wellness", "leaf", "lilac", true, 3},
      {5, "Focus & productivity", "target", "periwinkle", true, 4},
      {6, "Personal", "heart", "rose", true, 5},
      {7, "Custom", "sparkles", "butter", true, 6},
  };
  EXPECT_EQ(*list, expected);
  // The records compared above carry no creation time, so it is checked in SQL.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE created_at = 1700000000"), 7);
}

// Holds the columns that differ between samples. Times and days are the JSON text as stored, and
// no interval stands for NULL.
struct StoredSample {
  int64_t id;
  std::string title;
  int64_t category;
  std::string kind;
  std::string times;
  std::string days;
  std::optional<int64_t> interval;
};

TEST_F(SeedTest, FirstStartStoresTheEightSamplesSwitchedOff) {
  ASSERT_TRUE(seed_defaults(db(), 1700000000).ok());
  // Interval samples have minutes and empty lists, daily ones a time, and weekly ones a time plus
  // days 0 to 4.
  const std::vector<StoredSample> expected = {
      {1, "Time for a water break! \xF0\x9F\x92\xA7", 2, "interval", "[]", "[]", 60},
      {2, "Stretch your body", 1, "interval", "[]", "[]", 90},
      {3, "Rest your eyes", 1, "interval", "[]", "[]", 30},
      {4, "Check your posture", 1, "interval", "[]", "[]", 120},
      {5, "Take a lunch break", 3, "daily", "[\"13:00\"]", "[]", std::nullopt},
      {6, "Take a walk", 1, "weekly", "[\"16:00\"]", "[0,1,2,3,4]", std::nullopt},
      {7, "Review your priorities", 5, "weekly", "[\"09:15\"]", "[0,1,2,3,4]", std::nullopt},
      {8, "Pause and breathe", 4, "daily", "[\"15:30\"]", "[]", std::nullopt},
  };
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders"), 8);
  for (const auto& s : expected) {
    SCOPED_TRACE(s.title);
    // Shared tail for the queries below; each puts its own column list in front.
    const std::string where = " FROM reminders WHERE id = " + std::to_string(s.id);
    EXPECT_EQ(text("SELECT title" + where), s.title);
    EXPECT_EQ(scalar("SELECT category_id" + where), s.category);
    EXPECT_EQ(text("SELECT recurrence_type" + where), s.kind);
    EXPECT_EQ(text("SELECT scheduled_times" + where), s.times);
    EXPECT_EQ(text("SELECT recurrence_days" + where), s.days);
    // scalar() gives none both for NULL and for a missing row. The title check above rules out a
    // missing row, so none here means NULL.
    EXPECT_EQ(scalar("SELECT interval_minutes" + where), s.interval);
    EXPECT_EQ(scalar("SELECT enabled" + where), 0);
    // Checks in one query the columns that are the same for all samples: a single wrong value
    // makes the count 0 instead of 1.
    EXPECT_EQ(scalar("SELECT COUNT(*)" + where +
                     " AND next_fire_at IS NULL AND last_fired_at IS NULL AND scheduled_date IS NULL"
                     " AND window_start IS NULL AND window_end IS NULL AND gradient_id IS NULL"
                     " AND snooze_duration IS NULL AND icon IS NULL AND ring_in_quiet = 0"
                     " AND created_at = 1700000000 AND updated_at = 1700000000"),
              1);
  }
  EXPECT_EQ(text("SELECT description FROM reminders WHERE id = 1"),
            "You've been working for a while. Take a moment to hydrate.");
}

TEST_F(SeedTest, FirstStartClearsTheFirstRunFlagsAndStoresEveryKey) {
  ASSERT_TRUE(seed_defaults(db(), 1).ok());
  // Pins the number of stored keys, so a newly seeded setting means changing this number.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM settings"), 36);
  auto s = load_settings(db());
  ASSERT_TRUE(s.ok());
  EXPECT_FALSE(s->onboarded);
  EXPECT_FALSE(s->welcomeShown);
  EXPECT_EQ(s->theme, "system");
}

TEST_F(SeedTest, LaterStartsChangeNothingWhileAnyCategoryExists) {
  ASSERT_TRUE(seed_defaults(db(), 1).ok());
  exec("DELETE FROM reminders");
  // Seeding writes these flags as false, so setting them to true makes a second seeding visible.
  exec("UPDATE settings SET value = 'true' WHERE key IN ('onboarded', 'welcomeShown')");
  ASSERT_TRUE(seed_defaults(db(), 2).ok());
  // The deleted samples stay deleted: the categories alone decide whether to seed.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories"), 7);
  EXPECT_TRUE(load_settings(db())->onboarded);
}

TEST_F(SeedTest, EmptiedTablesAreSeededAgainWithTheSameIds) {
  ASSERT_TRUE(seed_defaults(db(), 1).ok());
  // Reminders go first, as they refer to categories. The settings rows stay, so the second seeding
  // has to overwrite the flags set to true below.
  exec("DELETE FROM reminders; DELETE FROM categories;");
  exec("UPDATE settings SET value = 'true' WHERE key IN ('onboarded', 'welcomeShown')");
  ASSERT_TRUE(seed_defaults(db(), 2).ok());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders WHERE enabled = 0"), 8);
  EXPECT_EQ(*category_id_by_name(db(), "Custom"), 7);
  EXPECT_FALSE(load_settings(db())->welcomeShown);
}

// An interrupted first start must not leave categories behind: a later start would then
// skip seeding for good and the welcome and the samples would be lost.
TEST_F(SeedTest, AFailureHalfWayLeavesNothingBehind) {
  // The first trigger fails at the fourth sample, the second at a settings row. RAISE(ABORT)
  // undoes only the statement that hit it, so rows inserted earlier vanish only if seed_defaults
  // rolls back its whole work.
  for (const char* trigger : {"CREATE TRIGGER fail BEFORE INSERT ON reminders WHEN NEW.title = 'Check your posture' "
                              "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END",
                              "CREATE TRIGGER fail BEFORE INSERT ON settings WHEN NEW.key = 'welcomeShown' "
                              "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"}) {
    SCOPED_TRACE(trigger);
    exec(trigger);
    auto r = seed_defaults(db(), 1);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "disk trouble");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM settings"), 0);
    // Must go before the next round, which creates a trigger of the same name, and before the full
    // seeding after the loop.
    exec("DROP TRIGGER fail");
  }
  ASSERT_TRUE(seed_defaults(db(), 1).ok());  // the next start seeds in full
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders"), 8);
}

// SQLite refuses a BEGIN while a transaction is open, so seed_defaults has to work within the
// caller's and leave the outcome to it.
TEST_F(SeedTest, SeedingInsideACallersTransactionCommitsWithIt) {
  auto tx = Transaction::begin(db());
  ASSERT_TRUE(tx.ok());
  ASSERT_TRUE(seed_defaults(db(), 1).ok());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders"), 8);
  // dropped without commit: everything goes
  { auto gone = std::move(*tx); }
  // The rows seen a moment ago are gone, which shows that seed_defaults had not committed them on
  // its own.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories"), 0);
}

}  // namespace
}  // namespace ilvane::testing
