/*
 * Turns single parsed JSON values into C++ values and words the refusal when one does not fit.
 * Each `read` overload returns an error text and leaves `out` untouched, or sets `out` and returns
 * nothing. A wrong kind gives an "invalid type" text, a number out of range an "invalid value"
 * one, and both describe the value through kind_text. nesting_within works on raw text, so it can
 * run ahead of either parse function.
 */
#include "util/json_read.h"

namespace ilvane::json {

std::string kind_text(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_integer:
      return "integer `" + std::to_string(v.get<int64_t>()) + "`";
    case nlohmann::json::value_t::number_unsigned:
      return "integer `" + std::to_string(v.get<uint64_t>()) + "`";
    case nlohmann::json::value_t::number_float:
      return "floating point `" + v.dump() + "`";
    case nlohmann::json::value_t::string:
      return "string " + v.dump();
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

std::string invalid_type(const nlohmann::json& v, std::string_view expected) {
  return "invalid type: " + kind_text(v) + ", expected " + std::string(expected);
}

std::string invalid_value(const nlohmann::json& v, std::string_view expected) {
  return "invalid value: " + kind_text(v) + ", expected " + std::string(expected);
}

std::optional<std::string> read(const nlohmann::json& v, int64_t& out) {
  // is_number_integer is true for unsigned numbers as well, so this case must be tested first;
  // otherwise 9223372036854775808 would skip the range check.
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return invalid_value(v, "i64");
    out = static_cast<int64_t>(u);
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    out = v.get<int64_t>();
    return std::nullopt;
  }
  return invalid_type(v, "i64");
}

// 300 is refused as an invalid value, but 3.0 as an invalid type, since it is parsed as floating
// point.
std::optional<std::string> read(const nlohmann::json& v, uint8_t& out) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > 255) return invalid_value(v, "u8");
    out = static_cast<uint8_t>(u);
    return std::nullopt;
  }
  if (v.is_number_integer()) {  // values built in memory are signed
    const auto i = v.get<int64_t>();
    if (i < 0 || i > 255) return invalid_value(v, "u8");
    out = static_cast<uint8_t>(i);
    return std::nullopt;
  }
  return invalid_type(v, "u8");
}

std::optional<std::string> read(const nlohmann::json& v, bool& out) {
  if (!v.is_boolean()) return invalid_type(v, "a boolean");
  out = v.get<bool>();
  return std::nullopt;
}

std::optional<std::string> read(const nlohmann::json& v, std::string& out) {
  if (!v.is_string()) return invalid_type(v, "a string");
  out = v.get<std::string>();
  return std::nullopt;
}

std::optional<std::string> read(const nlohmann::json& v, double& out) {
  // Integers pass this test too, so 3 reads as 3.0.
  if (!v.is_number()) return invalid_type(v, "f64");
  out = v.get<double>();
  return std::nullopt;
}

bool nesting_within(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char ch : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        in_string = false;
      continue;
    }
    if (ch == '"') {
      in_string = true;
    } else if (ch == '{' || ch == '[') {
      // The limit itself is allowed: "[[]]" passes with limit 2 and fails with 1. Whether brackets
      // match is left to the parser.
      if (++depth > limit) return false;
    } else if (ch == '}' || ch == ']') {
      --depth;
    }
  }
  return true;
}

std::optional<nlohmann::json> parse(std::string_view text) {
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  // parse_or_error leaves them on to get the message.
  auto v = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (v.is_discarded()) return std::nullopt;
  return v;
}

Result<nlohmann::json> parse_or_error(std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    return err(e.what());
  }
}

}  // namespace ilvane::json
