#pragma once
// Every row of the five tables as text, for checking that an operation changed nothing.

#include <string>

struct sqlite3;

namespace ilvane::testing {

std::string dump_tables(sqlite3* db);

}  // namespace ilvane::testing
