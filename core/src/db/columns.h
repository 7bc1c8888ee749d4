#pragma once
// A record's columns as one table: each column's name and the member it fills. The table
// gives the select list, reads a result row into the record and binds the record to an
// insert, so a column a migration adds is named once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "db/database.h"
#include "db/row.h"
#include "util/json_write.h"

namespace ilvane {

// `input` is the member of an editor's input that writes the column, where there is one;
// `computed` is a select expression standing in for a value the table does not store.
template <class R, class T, class In = R>
struct Column {
  std::string_view name;
  T R::*ptr;
  T In::*input = nullptr;
  std::string_view computed = {};

  constexpr bool stored() const { return computed.empty(); }
};

template <class R, class T>
constexpr Column<R, T> column(std::string_view name, T R::*ptr) {
  return {name, ptr};
}

// Statement text put together while compiling, so a select list can be a constant; a
// list longer than the room here stops the build.
struct SqlText {
  char chars[512]{};
  std::size_t size = 0;

  constexpr void append(std::string_view s) {
    for (char c : s) chars[size++] = c;
  }
  constexpr std::string_view view() const { return {chars, size}; }
};

// The columns in table order, each stored one as `prefix` and its name, a computed one
// as its expression or as `computed_as` when that is given.
template <class Table>
constexpr SqlText select_list(const Table& table, std::string_view prefix, std::string_view computed_as = {}) {
  SqlText out;
  auto one = [&](const auto& c) {
    if (out.size) out.append(", ");
    if (c.stored()) {
      out.append(prefix);
      out.append(c.name);
    } else {
      out.append(computed_as.empty() ? c.computed : computed_as);
    }
  };
  std::apply([&](const auto&... c) { (one(c), ...); }, table);
  return out;
}

// Lists are stored as compact JSON text; one that does not read as a list of the right
// kind reads as an empty list.
std::vector<std::string> read_text_list(std::string_view text);
std::vector<uint8_t> read_byte_list(std::string_view text);

template <class T>
std::string list_text(const std::vector<T>& list) {
  json::Writer w;
  w.value(list);
  return w.take();
}

inline void read_column(RowReader& r, int col, int64_t& out) { out = r.integer(col); }
inline void read_column(RowReader& r, int col, std::optional<int64_t>& out) { out = r.opt_integer(col); }
inline void read_column(RowReader& r, int col, bool& out) { out = r.flag(col); }
inline void read_column(RowReader& r, int col, std::string& out) { out = r.text(col); }
inline void read_column(RowReader& r, int col, std::optional<std::string>& out) { out = r.opt_text(col); }
inline void read_column(RowReader& r, int col, std::vector<std::string>& out) {
  out = read_text_list(r.text_view(col));
}
inline void read_column(RowReader& r, int col, std::vector<uint8_t>& out) { out = read_byte_list(r.text_view(col)); }

namespace detail {
template <class R, class Table, std::size_t... I>
void read_columns(RowReader& r, R& out, const Table& table, std::index_sequence<I...>) {
  (read_column(r, static_cast<int>(I), out.*std::get<I>(table).ptr), ...);
}
}  // namespace detail

// A row of a query selecting `table`'s columns in order; the first column holding
// another kind than its member needs refuses the row.
template <class R, class Table>
Result<R> read_row(const Stmt& st, const Table& table) {
  RowReader r(st);
  R out;
  detail::read_columns(r, out, table, std::make_index_sequence<std::tuple_size_v<Table>>{});
  if (r.failed()) return r.error();
  return out;
}

template <class T>
void bind_column(Stmt& st, int i, const T& v) {
  st.bind(i, v);
}
template <class T>
void bind_column(Stmt& st, int i, const std::vector<T>& list) {
  st.bind(i, list_text(list));
}

// Whether an insert writes the record's id or leaves the numbering to the database.
enum class RowId { Written, Assigned };

// "<head> (<stored columns>[, <extra>]) VALUES (?1,...,?n)", `extra` naming one more
// column that the caller binds after the record's own.
template <class Table>
std::string insert_sql(std::string_view head, const Table& table, std::string_view extra = {}) {
  std::string names;
  int count = 0;
  auto one = [&](const auto& c) {
    if (!c.stored()) return;
    if (count++) names += ", ";
    names += c.name;
  };
  std::apply([&](const auto&... c) { (one(c), ...); }, table);
  if (!extra.empty()) {
    names += ", ";
    names += extra;
    ++count;
  }
  std::string sql(head);
  sql.append(" (").append(names).append(") VALUES (");
  for (int i = 1; i <= count; ++i) sql.append(i > 1 ? ",?" : "?").append(std::to_string(i));
  return sql.append(")");
}

// Binds the record's stored columns as ?1, ?2, ... in table order and returns the next
// free parameter number. With RowId::Assigned the id is bound as NULL.
template <class R, class Table>
int bind_row(Stmt& st, const R& r, const Table& table, RowId id = RowId::Written) {
  int i = 1;
  auto one = [&](const auto& c) {
    if (!c.stored()) return;
    if (id == RowId::Assigned && c.name == "id")
      st.bind_null(i);
    else
      bind_column(st, i, r.*c.ptr);
    ++i;
  };
  std::apply([&](const auto&... c) { (one(c), ...); }, table);
  return i;
}

}  // namespace ilvane
