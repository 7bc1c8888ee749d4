#pragma once
// A record's JSON form as one table: each member's key, where it lives and what an absent
// key means when reading. The one table reads the record strictly, writes it compactly
// (members in table order, an empty optional as null) and builds the in-memory value a
// backup holds, so no key is spelt twice.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/json_read.h"
#include "util/json_write.h"

namespace ilvane::json {

template <class R, class T>
struct Member {
  std::string_view key;
  T R::*ptr;
  Absent absent;
};

template <class R, class T>
constexpr Member<R, T> member(std::string_view key, T R::*ptr, Absent absent) {
  return {key, ptr, absent};
}

// One value in the compact text; reals keep their own form.
template <class T>
void write_member(Writer& w, const T& v) {
  w.value(v);
}
inline void write_member(Writer& w, double v) { w.real(v); }
inline void write_member(Writer& w, const std::optional<double>& v) { w.real(v); }

// One value in memory. Small numbers are kept signed, as values read from text are.
inline nlohmann::json member_value(uint8_t v) { return nlohmann::json(static_cast<int64_t>(v)); }
inline nlohmann::json member_value(const std::optional<double>& v) {
  return v && std::isfinite(*v) ? nlohmann::json(*v) : nlohmann::json(nullptr);
}
template <class T>
nlohmann::json member_value(const T& v) {
  return nlohmann::json(v);
}
template <class T>
nlohmann::json member_value(const std::optional<T>& v) {
  return v ? member_value(*v) : nlohmann::json(nullptr);
}
template <class T>
nlohmann::json member_value(const std::vector<T>& list) {
  nlohmann::json::array_t a;
  a.reserve(list.size());
  for (const auto& x : list) a.push_back(member_value(x));
  return nlohmann::json(std::move(a));
}

// The strict reader's view of the table.
template <class R, class... T>
std::vector<Field<R>> read_fields(const std::tuple<Member<R, T>...>& table) {
  return std::apply([](const auto&... m) { return std::vector<Field<R>>{field(m.key, m.ptr, m.absent)...}; }, table);
}

template <class R, class... T>
void write_object(Writer& w, const R& r, const std::tuple<Member<R, T>...>& table) {
  w.begin_object();
  std::apply([&](const auto&... m) { (write_member(w.key(m.key), r.*m.ptr), ...); }, table);
  w.end_object();
}

// Members end up in byte order of their keys, whatever the table's order.
template <class R, class... T>
nlohmann::json object_value(const R& r, const std::tuple<Member<R, T>...>& table) {
  nlohmann::json o = nlohmann::json::object();
  std::apply([&](const auto&... m) { ((o[std::string(m.key)] = member_value(r.*m.ptr)), ...); }, table);
  return o;
}

}  // namespace ilvane::json
