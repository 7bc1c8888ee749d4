/*
 * Turns the JSON text of a list column into a vector of strings or of bytes. Each reader first
 * tries a strict scanner that accepts only the compact form, and hands the text to the JSON parser
 * when the scanner gives up. An empty optional from a scanner therefore means "not plain", not
 * "invalid".
 */
#include "db/columns.h"

#include <optional>

#include "util/json_read.h"

namespace ilvane {

namespace {

// The lists as this program writes them, read without building a JSON document: every
// listing reads two per reminder. Anything else (spaces, escapes, other characters,
// numbers out of range) is left to the full reader, which gives the same values for
// these and judges the rest.
std::optional<std::vector<std::string>> plain_text_list(std::string_view text) {
  // The size check keeps a lone bracket from being taken for both ends; "[]" passes, skips the
  // loop and gives an empty list.
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  std::vector<std::string> out;
  size_t i = 1;
  const size_t end = text.size() - 1;
  while (i < end) {
    if (!out.empty()) {
      if (text[i] != ',') return std::nullopt;
      ++i;
    }
    if (i >= end || text[i] != '"') return std::nullopt;
    const size_t first = ++i;
    while (i < end && text[i] != '"') {
      // Bytes above 0x7e are refused whether char is signed or not: where it is signed they are
      // negative and fail the first test.
      if (text[i] < 0x20 || text[i] > 0x7e || text[i] == '\\') return std::nullopt;
      ++i;
    }
    if (i >= end) return std::nullopt;
    out.emplace_back(text.substr(first, i - first));
    ++i;
  }
  return out;
}

std::optional<std::vector<uint8_t>> plain_byte_list(std::string_view text) {
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  std::vector<uint8_t> out;
  size_t i = 1;
  const size_t end = text.size() - 1;
  bool first = true;
  while (i < end) {
    if (!first) {
      if (text[i] != ',') return std::nullopt;
      ++i;
    }
    first = false;
    const size_t from = i;
    // Three digits at most keep value under 1000, so it cannot overflow. In "[1000]" the scan
    // stops after 100, and the next 0 is refused where a comma must stand.
    int value = 0;
    while (i < end && text[i] >= '0' && text[i] <= '9' && i - from < 3) value = value * 10 + (text[i++] - '0');
    const size_t digits = i - from;
    if (digits == 0 || (digits > 1 && text[from] == '0') || value > 255) return std::nullopt;
    out.push_back(static_cast<uint8_t>(value));
  }
  return out;
}

}  // namespace

std::vector<std::string> read_text_list(std::string_view text) {
  if (auto plain = plain_text_list(text)) return std::move(*plain);
  auto v = json::parse(text);
  if (!v || !v->is_array()) return {};
  std::vector<std::string> out;
  for (const auto& e : *v) {
    // One element of another kind empties the whole result instead of being skipped.
    if (!e.is_string()) return {};
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::vector<uint8_t> read_byte_list(std::string_view text) {
  if (auto plain = plain_byte_list(text)) return std::move(*plain);
  auto v = json::parse(text);
  if (!v || !v->is_array()) return {};
  std::vector<uint8_t> out;
  for (const auto& e : *v) {
    // Tested first because is_number_integer is also true for unsigned numbers.
    if (e.is_number_unsigned()) {
      if (e.get<uint64_t>() > 255) return {};
      out.push_back(static_cast<uint8_t>(e.get<uint64_t>()));
    } else if (e.is_number_integer()) {
      const int64_t d = e.get<int64_t>();
      if (d < 0 || d > 255) return {};
      out.push_back(static_cast<uint8_t>(d));
    } else {
      return {};
    }
  }
  return out;
}

}  // namespace ilvane
