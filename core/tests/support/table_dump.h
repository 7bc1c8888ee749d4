#pragma once
// Rows of the database as text, for comparing what tables hold.

#include <string>

struct sqlite3;

namespace ilvane::testing {

// Every row of a query, one line each, every column followed by "|" and NULL as
// "NULL"; with `types` each value is preceded by its storage class ("1:" integer,
// "3:" text...). A query that fails gives "error: " and the database's message.
std::string query_rows(sqlite3* db, const std::string& sql, bool types = false);

// Every row of the five tables, with storage classes, for checking that an operation
// changed nothing.
std::string dump_tables(sqlite3* db);

}  // namespace ilvane::testing
