#pragma once
// A freshly migrated database file in a private folder, with small SQL helpers for
// checking what the stores wrote.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "test_support.h"

namespace ilvane::testing {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = open_database(dir_.file("ilvane.db"));
    ASSERT_TRUE(opened.ok()) << opened.error();
    db_ = std::move(*opened);
  }

  sqlite3* db() const { return db_.get(); }

  void exec(const std::string& sql) {
    auto r = exec_batch(db(), sql);
    ASSERT_TRUE(r.ok()) << r.error();
  }

  // The first column of the first row, or none for NULL or no row.
  std::optional<int64_t> scalar(const std::string& sql) {
    auto st = Stmt::prepare(db(), sql);
    EXPECT_TRUE(st.ok()) << st.error();
    if (!st) return std::nullopt;
    auto row = st->step();
    if (!row || !*row) return std::nullopt;
    return st->opt_int64(0);
  }

  std::optional<std::string> text(const std::string& sql) {
    auto st = Stmt::prepare(db(), sql);
    EXPECT_TRUE(st.ok()) << st.error();
    if (!st) return std::nullopt;
    auto row = st->step();
    if (!row || !*row) return std::nullopt;
    return st->opt_text(0);
  }

  TempDir dir_;
  Database db_;
};

}  // namespace ilvane::testing
