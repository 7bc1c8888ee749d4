/*
 * Exercises saving, listing, looking up and deleting categories on a database that starts with the
 * seeded defaults. The fixture seeds seven categories before each test, and the expected counts,
 * ids and sort orders build on that. A save without an id inserts and one with an id updates; the
 * tests then read the outcome back through the list, a lookup or plain SQL. A parameterized suite
 * covers the validation of name, icon and gradient, including that a refused save leaves the table
 * as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/category_store.h"
#include "db/seed.h"
#include "store_fixture.h"

namespace ilvane::testing {
namespace {

class CategoryStoreTest : public StoreTest {
 protected:
  // The base set-up has to run first because seeding uses db(). A failed ASSERT here makes
  // GoogleTest skip the test body, so no test runs on a half-seeded table.
  void SetUp() override {
    StoreTest::SetUp();
    ASSERT_TRUE(seed_defaults(db(), 1000).ok());
  }

  // Finds the newest category by position: the list is ordered by sort order and an insert takes a
  // place after the existing rows. It stops working once a test rewrites sort_order, and it needs
  // a list that is not empty.
  Category added_last() {
    auto list = db_list_categories(db());
    EXPECT_TRUE(list.ok());
    return list->back();
  }
};

TEST_F(CategoryStoreTest, NewCategoryIsTrimmedAndSortedAfterTheBuiltIns) {
  // The empty first field is the id, which makes this an insert. The last argument is the current
  // time and ends up in created_at, as checked below.
  ASSERT_TRUE(db_save_category(db(), {std::nullopt, "  Reading  ", "book-open", "sky"}, 2000).ok());
  const Category c = added_last();
  EXPECT_EQ(c.name, "Reading");
  EXPECT_EQ(c.sortOrder, 7);
  EXPECT_FALSE(c.builtin);
  EXPECT_EQ(scalar("SELECT created_at FROM categories WHERE id = " + std::to_string(c.id)), 2000);

  ASSERT_TRUE(db_save_category(db(), {std::nullopt, "Reading", "book-open", "sky"}, 2001).ok());
  EXPECT_EQ(added_last().sortOrder, 8);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name = 'Reading'"), 2);  // names need not be unique
}

TEST_F(CategoryStoreTest, FirstCategoryOfAnEmptyTableTakesSortOrderOne) {
  // Seeding creates reminders too, and they can refer to categories, so they are removed first.
  exec("DELETE FROM reminders; DELETE FROM categories;");
  ASSERT_TRUE(db_save_category(db(), {std::nullopt, "Solo", "star", "sky"}, 1).ok());
  EXPECT_EQ(added_last().sortOrder, 1);
}

struct SaveCase {
  std::string name;
  std::string icon;
  std::string gradient;
  const char* refusal;  // null when accepted
};

// CategoryStoreTest already derives from the GoogleTest base class, so the parameter comes in
// through WithParamInterface; TestWithParam would bring in that base a second time. Each case gets
// its own freshly seeded database.
class CategoryValidation : public CategoryStoreTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(CategoryValidation, RefusesOrSaves) {
  const SaveCase& c = GetParam();
  // scalar returns an optional: the refused branch compares it as a whole, while the accepted one
  // unwraps it to add 1.
  const auto before = scalar("SELECT COUNT(*) FROM categories");
  auto r = db_save_category(db(), {std::nullopt, c.name, c.icon, c.gradient}, 5);
  if (c.refusal) {
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.refusal);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories"), before);
  } else {
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories"), *before + 1);
  }
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// These are compared with the returned error text character for character, so a change of wording
// in the store has to be made here too.
const char* const kName = "Category names need 1 to 40 characters.";
const char* const kStyle = "Invalid icon or gradient.";

// The name limit counts characters after trimming, not bytes, so forty four-byte characters pass
// and forty-one fail. Icons may hold digits and hyphens but no capitals, as "h2o" and "Star" show,
// and stop at 40 characters. Gradients refuse digits, so "sky2" fails where "h2o" passes as an
// icon.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryValidation,
    ::testing::Values(SaveCase{repeat("a", 40), "star", "sky", nullptr},
                      SaveCase{repeat("a", 41), "star", "sky", kName},
                      SaveCase{repeat("\xF0\x9F\x8C\xBF", 40), "star", "sky", nullptr},  // 160 bytes, 40 chars
                      SaveCase{repeat("\xF0\x9F\x8C\xBF", 41), "star", "sky", kName},
                      SaveCase{"   ", "star", "sky", kName},
                      SaveCase{"\xC2\xA0\xC2\xA0", "star", "sky", kName},  // only no-break spaces
                      SaveCase{"Water", "graduation-cap", "sky", nullptr}, SaveCase{"Water", "h2o", "sky", nullptr},
                      SaveCase{"Water", "", "sky", kStyle}, SaveCase{"Water", "Star", "sky", kStyle},
                      SaveCase{"Water", repeat("a", 41), "sky", kStyle}, SaveCase{"Water", "star", "sky2", kStyle},
                      SaveCase{"Water", "star", "", kStyle}, SaveCase{"Water", "star", "sky blue", kStyle},
                      // the name is checked before the icon
                      SaveCase{"", "", "", kName}));

TEST_F(CategoryStoreTest, BuiltInCanBeRestyledButNotDeleted) {
  auto id = category_id_by_name(db(), "Hydration");
  ASSERT_TRUE(id.ok()) << id.error();
  // Passing the id turns the save into an update. Name, icon and gradient change and the name is
  // trimmed, while the built-in flag and sort order 1 stay as seeded.
  ASSERT_TRUE(db_save_category(db(), {*id, " Water ", "glass-water", "ocean"}, 9).ok());
  auto c = get_category(db(), *id);
  ASSERT_TRUE(c.ok() && c->has_value());
  EXPECT_EQ(**c, (Category{*id, "Water", "glass-water", "ocean", true, 1}));

  auto del = db_delete_category(db(), *id);
  ASSERT_FALSE(del.ok());
  EXPECT_EQ(del.error(), "Built-in categories can be renamed but not deleted.");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories"), 7);
}

TEST_F(CategoryStoreTest, UpdatingAMissingIdIsNotAnError) {
  // The update matches no row and still reports success. It must not fall back to an insert, hence
  // the count of 7 below.
  EXPECT_TRUE(db_save_category(db(), {999, "Ghost", "star", "sky"}, 9).ok());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories"), 7);
}

TEST_F(CategoryStoreTest, DeletingAUserCategoryUnlinksItsRemindersButNotTheirHistory) {
  ASSERT_TRUE(db_save_category(db(), {std::nullopt, "Reading", "book", "sky"}, 5).ok());
  const int64_t cat = added_last().id;
  // Reminders 1 to 3 come from the seed; the count of 3 after the deletion relies on them being
  // there.
  exec("UPDATE reminders SET category_id = " + std::to_string(cat) + " WHERE id IN (1, 2, 3)");
  exec("INSERT INTO reminder_history (reminder_id, category_id, title, scheduled_at, status) VALUES (1, " +
       std::to_string(cat) + ", 't', 100, 'done')");

  ASSERT_TRUE(db_delete_category(db(), cat).ok());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories"), 7);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders WHERE id IN (1, 2, 3) AND category_id IS NULL"), 3);
  // The history row keeps the id of a category that no longer exists, so code that reads history
  // must cope with an id it cannot look up.
  EXPECT_EQ(scalar("SELECT category_id FROM reminder_history"), cat);
}

TEST_F(CategoryStoreTest, DeletingAnUnknownIdSucceedsAndChangesNothing) {
  // Deleting is refused for built-in rows, but an id that matches nothing counts as done.
  EXPECT_TRUE(db_delete_category(db(), 4242).ok());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories"), 7);
}

TEST_F(CategoryStoreTest, ListOrdersBySortOrderThenId) {
  exec("UPDATE categories SET sort_order = 0");  // all tie: ids decide
  exec("UPDATE categories SET sort_order = -1 WHERE name = 'Custom'");
  auto list = db_list_categories(db());
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list->size(), 7u);
  EXPECT_EQ((*list)[0].name, "Custom");
  // Index 0 is Custom, moved to the front by its -1, so the comparison starts with the pair 1 and
  // 2. The other six tie at 0 and must follow in ascending id.
  for (size_t i = 2; i < list->size(); ++i) EXPECT_LT((*list)[i - 1].id, (*list)[i].id);
}

TEST_F(CategoryStoreTest, LookupsDistinguishMissingFromFailure) {
  // Two layers: the outer result tells whether the read worked, the inner optional whether the row
  // exists. category_id_by_name has no inner layer, so an unknown name is an error there.
  auto missing = get_category(db(), 77);
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing->has_value());

  EXPECT_FALSE(category_id_by_name(db(), "hydration").ok());  // exact and case-sensitive
  EXPECT_EQ(*category_id_by_name(db(), "Custom"), 7);
}

TEST_F(CategoryStoreTest, ARowOfTheWrongKindFailsTheWholeList) {
  exec("UPDATE categories SET sort_order = 'late' WHERE id = 3");  // not a number, so stays text
  auto list = db_list_categories(db());
  ASSERT_FALSE(list.ok());
  EXPECT_NE(list.error().find("sort_order"), std::string::npos) << list.error();
  // Row 1 itself is intact, yet its lookup fails too: one unreadable category blocks get_category
  // for the others as well.
  EXPECT_FALSE(get_category(db(), 1).ok());
}

}  // namespace
}  // namespace ilvane::testing
