#pragma once
// Typed reads of one result row. A column holding another kind than the record needs
// (a NULL title, text where a number belongs) is an error naming the column, never a
// silent conversion. The first such error is kept and the row is then refused as a whole.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace ilvane {

class RowReader {
 public:
  explicit RowReader(const Stmt& st) : st_(st) {}

  int64_t integer(int col);
  std::optional<int64_t> opt_integer(int col);
  std::string text(int col);
  std::optional<std::string> opt_text(int col);
  // The text without a copy, valid until the statement moves on.
  std::string_view text_view(int col);
  // An integer column read as a flag: any value other than 0 is true.
  bool flag(int col) { return integer(col) != 0; }

  bool failed() const { return error_.has_value(); }
  Error error() const { return *error_; }

 private:
  bool check(int col, int type);
  const Stmt& st_;
  std::optional<Error> error_;
};

}  // namespace ilvane
