#include "db/columns.h"

#include "util/json_read.h"

namespace ilvane {

std::vector<std::string> read_text_list(std::string_view text) {
  auto v = json::parse(text);
  if (!v || !v->is_array()) return {};
  std::vector<std::string> out;
  for (const auto& e : *v) {
    if (!e.is_string()) return {};
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::vector<uint8_t> read_byte_list(std::string_view text) {
  auto v = json::parse(text);
  if (!v || !v->is_array()) return {};
  std::vector<uint8_t> out;
  for (const auto& e : *v) {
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
