#pragma once
// Compact JSON text: our string escaping and shortest round-trip reals (whole values keep
// ".0", exponent form from 1e16 up and below 1e-5), shared by every writer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ilvane::json {

void append_string(std::string& out, std::string_view s);
// Decimal digits of an integer, as std::to_chars writes them.
void append_int(std::string& out, int64_t v);
void append_real(std::string& out, double v);  // non-finite values are written as null
std::string real_text(double v);

// Writes any in-memory value compactly, reals in our form, objects in their stored order.
void append_value(std::string& out, const nlohmann::json& v);
std::string dump(const nlohmann::json& v);

// Builds an object or array member by member; commas are placed automatically.
class Writer {
 public:
  Writer& begin_object();
  Writer& end_object();
  Writer& begin_array();
  Writer& end_array();
  Writer& key(std::string_view k);
  Writer& value(std::string_view s);
  Writer& value(const std::string& s) { return value(std::string_view(s)); }
  Writer& value(const char* s) { return value(std::string_view(s)); }
  Writer& value(int64_t v);
  Writer& value(int v) { return value(static_cast<int64_t>(v)); }
  Writer& value(uint8_t v) { return value(static_cast<int64_t>(v)); }
  Writer& value(bool v);
  Writer& real(double v);
  Writer& null();
  Writer& raw(std::string_view json_text);  // an already written value
  template <class T>
  Writer& value(const std::optional<T>& v) {
    return v ? value(*v) : null();
  }
  Writer& real(const std::optional<double>& v) { return v ? real(*v) : null(); }
  template <class T>
  Writer& value(const std::vector<T>& list) {
    begin_array();
    for (const auto& e : list) value(e);
    return end_array();
  }
  template <class T>
  Writer& field(std::string_view k, const T& v) {
    key(k);
    return value(v);
  }

  // Room for this many bytes, for writers that know their output is large.
  void reserve(size_t bytes) { out_.reserve(bytes); }

  const std::string& str() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void sep();
  std::string out_;
  bool need_comma_ = false;
};

}  // namespace ilvane::json
