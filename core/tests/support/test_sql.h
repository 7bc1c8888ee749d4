#pragma once
// Direct SQL for tests that set up or inspect rows the stores have no operation for.

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "util/result.h"

namespace ilvane::testing {

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

// Runs one statement with ?1, ?2, ... bound to `params`.
Status exec_sql(sqlite3* db, std::string_view sql, std::initializer_list<SqlValue> params = {});
// The first column of the first row as an integer; none when there is no row, it is
// NULL or the statement fails.
std::optional<int64_t> query_int64(sqlite3* db, std::string_view sql, std::initializer_list<SqlValue> params = {});
// The same for a text column.
std::optional<std::string> query_text(sqlite3* db, std::string_view sql, std::initializer_list<SqlValue> params = {});

}  // namespace ilvane::testing
