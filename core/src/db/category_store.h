#pragma once
// Reminder categories (the pages call them types): listing, lookup, saving and deleting.
// The caller passes the open connection and holds the database lock.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "db/columns.h"
#include "db/database.h"
#include "db/records.h"
#include "util/result.h"

namespace ilvane {

inline constexpr std::string_view kCategoryNameLength = "Category names need 1 to 40 characters.";
inline constexpr std::string_view kCategoryStyle = "Invalid icon or gradient.";
inline constexpr std::string_view kBuiltinCategory = "Built-in categories can be renamed but not deleted.";

inline constexpr auto kCategoryColumns = std::tuple{
    column("id", &Category::id),           column("name", &Category::name),
    column("icon", &Category::icon),       column("gradient_id", &Category::gradientId),
    column("builtin", &Category::builtin), column("sort_order", &Category::sortOrder),
};

Result<Category> category_from_row(const Stmt& st);
// By sort order, then id.
Result<std::vector<Category>> db_list_categories(sqlite3* db);
Result<std::optional<Category>> get_category(sqlite3* db, int64_t id);
// Exact, case-sensitive; no such name is an error.
Result<int64_t> category_id_by_name(sqlite3* db, std::string_view name);
Status db_save_category(sqlite3* db, const CategoryInput& input, int64_t now);
Status db_delete_category(sqlite3* db, int64_t id);

}  // namespace ilvane
