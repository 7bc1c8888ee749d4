/*
 * Checks the stored type of a column before reading it, so SQLite never converts the value on the
 * way. A mismatch yields 0 or an empty text and keeps an error, so a caller can read the whole row
 * and test failed() once.
 */
#include "db/row.h"

namespace ilvane {

namespace {

const char* type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    case SQLITE_BLOB:
      return "Blob";
    default:
      return "Null";
  }
}

}  // namespace

bool RowReader::check(int col, int type) {
  const int actual = st_.column_type(col);
  if (actual == type) return true;
  // Later mismatches keep the first error; a NULL title in column 1 gives "Invalid column type
  // Null at index: 1, name: title".
  if (!error_) {
    const char* name = sqlite3_column_name(st_.raw(), col);
    error_ = err(std::string("Invalid column type ") + type_name(actual) + " at index: " + std::to_string(col) +
                 ", name: " + (name ? name : ""));
  }
  return false;
}

int64_t RowReader::integer(int col) { return check(col, SQLITE_INTEGER) ? st_.int64(col) : 0; }

std::optional<int64_t> RowReader::opt_integer(int col) {
  if (st_.is_null(col)) return std::nullopt;
  return integer(col);
}

std::string RowReader::text(int col) { return check(col, SQLITE_TEXT) ? st_.text(col) : std::string(); }

std::string_view RowReader::text_view(int col) {
  if (!check(col, SQLITE_TEXT)) return {};
  // The text call comes first so that the byte count belongs to the UTF-8 form.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_.raw(), col));
  if (!p) return {};
  return {p, static_cast<size_t>(sqlite3_column_bytes(st_.raw(), col))};
}

std::optional<std::string> RowReader::opt_text(int col) {
  if (st_.is_null(col)) return std::nullopt;
  return text(col);
}

}  // namespace ilvane
