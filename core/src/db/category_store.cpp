/*
 * Reads and writes the categories table. Listing and lookup by id share one path: kCategoryColumns
 * gives both the select list and the order in which category_from_row reads the columns back, so
 * the two cannot drift apart. Saving checks its input before any SQL runs, and deleting reads the
 * builtin flag first.
 */
#include "db/category_store.h"

#include <string>

#include "db/reminder_store.h"
#include "db/row.h"
#include "util/members.h"
#include "util/utf8.h"

namespace ilvane {

namespace {

static_assert(names_each_member_once<Category>(kCategoryColumns));

constexpr SqlText kCategorySelect = select_list(kCategoryColumns, "");

}  // namespace

Result<Category> category_from_row(const Stmt& st) { return read_row<Category>(st, kCategoryColumns); }

Result<std::vector<Category>> db_list_categories(sqlite3* db) {
  auto st =
      Stmt::prepare(db, "SELECT " + std::string(kCategorySelect.view()) + " FROM categories ORDER BY sort_order, id");
  if (!st) return std::move(st).take_error();
  std::vector<Category> out;
  for (;;) {
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    if (!*row) break;
    auto c = category_from_row(*st);
    if (!c) return std::move(c).take_error();
    out.push_back(std::move(*c));
  }
  return out;
}

// Searches the full list, so a row that fails to read fails the lookup too, whichever id was asked
// for. An unknown id is a success holding an empty optional, unlike category_id_by_name, where no
// match is an error.
Result<std::optional<Category>> get_category(sqlite3* db, int64_t id) {
  auto list = db_list_categories(db);
  if (!list) return std::move(list).take_error();
  for (auto& c : *list)
    if (c.id == id) return std::optional<Category>(std::move(c));
  return std::optional<Category>();
}

Result<int64_t> category_id_by_name(sqlite3* db, std::string_view name) {
  auto st = Stmt::prepare(db, "SELECT id FROM categories WHERE name = ?1");
  if (!st) return std::move(st).take_error();
  st->bind(1, name);
  auto row = st->step();
  if (!row) return std::move(row).take_error();
  if (!*row) return err("Query returned no rows");
  RowReader r(*st);
  const int64_t id = r.integer(0);
  if (r.failed()) return r.error();
  return id;
}

Status db_save_category(sqlite3* db, const CategoryInput& input, int64_t now) {
  const std::string name(utf8::trim(input.name));
  // Measured after trimming, so a name of nothing but spaces has length 0 and is refused.
  const size_t chars = utf8::length(name);
  if (chars == 0 || chars > 40) return err(std::string(kCategoryNameLength));
  if (!is_slug_with_digits(input.icon) || !is_slug(input.gradientId)) return err(std::string(kCategoryStyle));

  // With an id, only these three columns change; builtin, sort_order and created_at keep their
  // values, so a renamed built-in category stays built-in.
  if (input.id) {
    auto st = Stmt::prepare(db, "UPDATE categories SET name = ?1, icon = ?2, gradient_id = ?3 WHERE id = ?4");
    if (!st) return std::move(st).take_error();
    st->bind(1, name).bind(2, input.icon).bind(3, input.gradientId).bind(4, *input.id);
    return st->run();
  }

  int64_t next_order = 1;
  {
    // MAX over an empty table is NULL, which COALESCE turns into 0, so the first category gets 1.
    // With orders 1, 2 and 7 the new one gets 8: it goes last and gaps stay.
    auto st = Stmt::prepare(db, "SELECT COALESCE(MAX(sort_order), 0) + 1 FROM categories");
    if (!st) return std::move(st).take_error();
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    if (*row) {
      RowReader r(*st);
      next_order = r.integer(0);
      if (r.failed()) return r.error();
    }
  }
  auto st = Stmt::prepare(db,
                          "INSERT INTO categories (name, icon, gradient_id, builtin, sort_order, created_at) "
                          "VALUES (?1, ?2, ?3, 0, ?4, ?5)");
  if (!st) return std::move(st).take_error();
  st->bind(1, name).bind(2, input.icon).bind(3, input.gradientId).bind(4, next_order).bind(5, now);
  return st->run();
}

Status db_delete_category(sqlite3* db, int64_t id) {
  {
    auto st = Stmt::prepare(db, "SELECT builtin FROM categories WHERE id = ?1");
    if (!st) return std::move(st).take_error();
    st->bind(1, id);
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    // An id with no row is not an error here; it goes on to a DELETE that matches nothing.
    if (*row) {
      RowReader r(*st);
      // Any value other than 0 reads as built-in in the list, so it guards the delete too.
      const bool builtin = r.flag(0);
      if (r.failed()) return r.error();
      if (builtin) return err(std::string(kBuiltinCategory));
    }
  }
  auto st = Stmt::prepare(db, "DELETE FROM categories WHERE id = ?1");
  if (!st) return std::move(st).take_error();
  st->bind(1, id);
  return st->run();
}

}  // namespace ilvane
