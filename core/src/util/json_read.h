#pragma once
// One strict reader for every record: a table of fields (key, member, what an absent key
// means) read from a parsed JSON object, or positionally from an array. Nothing is converted
// between JSON kinds; the first problem refuses the whole record.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/result.h"

namespace ilvane::json {

enum class Absent { Required, None, Default };

std::string kind_text(const nlohmann::json& v);
std::string invalid_type(const nlohmann::json& v, std::string_view expected);
std::string invalid_value(const nlohmann::json& v, std::string_view expected);

// Reading one value of a type; returns an error text or nothing.
std::optional<std::string> read(const nlohmann::json& v, int64_t& out);
std::optional<std::string> read(const nlohmann::json& v, uint8_t& out);
std::optional<std::string> read(const nlohmann::json& v, bool& out);
std::optional<std::string> read(const nlohmann::json& v, std::string& out);
std::optional<std::string> read(const nlohmann::json& v, double& out);

template <class T>
std::optional<std::string> read(const nlohmann::json& v, std::vector<T>& out) {
  if (!v.is_array()) return invalid_type(v, "a sequence");
  std::vector<T> list;
  list.reserve(v.size());
  for (const auto& e : v) {
    T item{};
    if (auto e2 = read(e, item)) return e2;
    list.push_back(std::move(item));
  }
  out = std::move(list);
  return std::nullopt;
}

template <class T>
std::optional<std::string> read(const nlohmann::json& v, std::optional<T>& out) {
  if (v.is_null()) {
    out.reset();
    return std::nullopt;
  }
  T item{};
  if (auto e = read(v, item)) return e;
  out = std::move(item);
  return std::nullopt;
}

template <class R>
struct Field {
  std::string_view key;
  Absent absent;
  std::function<std::optional<std::string>(const nlohmann::json&, R&)> read;
};

template <class R, class T>
Field<R> field(std::string_view key, T R::*member, Absent absent) {
  return Field<R>{key, absent, [member](const nlohmann::json& v, R& r) { return json::read(v, r.*member); }};
}

// Reads a record from an object (unknown keys skipped, absent keys settled by the table)
// or from an array (fields in declaration order; only defaulted fields may be left off at
// the end). `name` is the record's name as the error texts show it ("Reminder").
template <class R>
Result<R> read_record(const nlohmann::json& v, std::string_view name, const std::vector<Field<R>>& fields,
                      R start = R{}) {
  R r = std::move(start);
  if (v.is_object()) {
    for (const auto& f : fields) {
      auto it = v.find(std::string(f.key));
      if (it == v.end()) {
        if (f.absent == Absent::Required) return err("missing field `" + std::string(f.key) + "`");
        continue;
      }
      if (auto e = f.read(*it, r)) return err(*e);
    }
    return r;
  }
  if (v.is_array()) {
    if (v.size() > fields.size())
      return err("invalid length " + std::to_string(v.size()) + ", expected fewer elements in array");
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i < v.size()) {
        if (auto e = fields[i].read(v[i], r)) return err(*e);
      } else if (fields[i].absent != Absent::Default) {
        return err("invalid length " + std::to_string(v.size()) + ", expected struct " + std::string(name) + " with " +
                   std::to_string(fields.size()) + " elements");
      }
    }
    return r;
  }
  return err(invalid_type(v, "struct " + std::string(name)));
}

// Reads an array of records; the first failing element refuses the list.
template <class R, class F>
Result<std::vector<R>> read_list(const nlohmann::json& v, F&& read_one) {
  if (!v.is_array()) return err(invalid_type(v, "a sequence"));
  std::vector<R> out;
  out.reserve(v.size());
  for (const auto& e : v) {
    auto r = read_one(e);
    if (!r) return std::move(r).take_error();
    out.push_back(std::move(*r));
  }
  return out;
}

// Parses JSON text; surrounding white space is allowed, anything else after the value is not.
// A key repeated in an object keeps its last value.
std::optional<nlohmann::json> parse(std::string_view text);

// Whether no container of a JSON text is nested deeper than `limit`, counted without
// parsing it, so a text nested thousands deep is refused before it costs memory.
bool nesting_within(std::string_view text, int limit);
Result<nlohmann::json> parse_or_error(std::string_view text);

}  // namespace ilvane::json
